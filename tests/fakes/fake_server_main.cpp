// The fake services as a process of their own, for tests of the real program: writes
// settings files that point at them (online.json, blocked.json, offline.json, and
// engines.json and refusing.json with other translation engines after Google) into the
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
    fake::Engines engines;
    const std::string folder = argv[1];
    // The program never writes a key back: the test's files get theirs here.
    const auto write = [&](const std::string& name, const vandrel::ServiceSettings& s)
    {
        auto json = vandrel::service_settings_to_json(s);
        for (std::size_t i = 0; i < s.translate.engines.size(); ++i)
            if (!s.translate.engines[i].key.empty())
                json["translate"]["engines"][i]["key"] = s.translate.engines[i].key;
        std::ofstream(folder + "/" + name) << json.dump(2);
    };
    write("online.json", fake::settings_for(&translator, &site));
    write("blocked.json", fake::settings_for(&blocked, &site));
    write("offline.json", fake::settings_for(nullptr, nullptr));
    // Google refused, then DeepL and LibreTranslate; then every engine refusing.
    vandrel::ServiceSettings others = fake::settings_for(&blocked, &site);
    others.translate.engines = {vandrel::EngineSettings{}, engines.deepl("good-key-0001:fx"),
                                engines.libretranslate()};
    write("engines.json", others);
    others.translate.engines = {vandrel::EngineSettings{}, engines.deepl("quota-key-0003"),
                                engines.libretranslate("wrong-key-01"),
                                engines.ollama("missing-model")};
    write("refusing.json", others);
    std::cout << "ready" << std::endl;
    for (std::string line; std::getline(std::cin, line);)
        if (line == "unblock")
            site.list_block = false;
        else if (line == "count")
            std::cout << "requests "
                      << (translator.server.requests().size() + blocked.server.requests().size() +
                          site.server.requests().size() + engines.server.requests().size())
                      << std::endl;
    return 0;
}
