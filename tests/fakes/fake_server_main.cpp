// The fake services as a process of their own, for tests of the real program: writes
// settings files that point at them (online.json, blocked.json, offline.json) into the
// folder given, then serves until its standard input closes. A line "count" on standard
// input prints how many requests reached the services so far; "unblock" lifts the block of
// the playlist PLblocksat003.

#include "fakes/fake_services.h"
#include "services/service_settings_file.h"

#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: fake_server FOLDER\n";
        return 2;
    }
    fake::Translator translator;
    fake::Translator blocked;
    blocked.mode = fake::Translator::Mode::BlockedBoth;
    fake::VideoSite site;
    const std::string folder = argv[1];
    const auto write = [&](const std::string& name, const vandrel::ServiceSettings& s)
    { std::ofstream(folder + "/" + name) << vandrel::service_settings_to_json(s).dump(2); };
    write("online.json", fake::settings_for(&translator, &site));
    write("blocked.json", fake::settings_for(&blocked, &site));
    write("offline.json", fake::settings_for(nullptr, nullptr));
    std::cout << "ready" << std::endl;
    for (std::string line; std::getline(std::cin, line);)
        if (line == "unblock")
            site.list_block = false;
        else if (line == "count")
            std::cout << "requests "
                      << (translator.server.requests().size() + blocked.server.requests().size() +
                          site.server.requests().size())
                      << std::endl;
    return 0;
}
