#include "actions/service_check.h"
#include "fakes/fake_services.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>

using namespace vandrel;

namespace
{
std::vector<std::string> outcomes(const std::vector<CheckLine>& lines)
{
    std::vector<std::string> out;
    for (const auto& l : lines)
        out.push_back(l.service + " " + l.name + ": " + l.outcome);
    return out;
}
} // namespace

TEST(CheckServices, OneLinePerShapeAndIdentity)
{
    fake::Translator translator; // gtx blocked
    fake::VideoSite site;
    ServiceSettings settings = fake::settings_for(&translator, &site);
    settings.transcript.check_video_id = "TokenOnly01"; // the VISIONOS client needs a token
    settings.transcript.clients[2].version = "1.0";     // refused
    const auto lines = check_services(settings);
    EXPECT_EQ(outcomes(lines), (std::vector<std::string>{
                                   "translate single dict-chrome-ex: works",
                                   "translate single at: works",
                                   "translate single gtx: blocked",
                                   "translate t dict-chrome-ex: works",
                                   "transcript VISIONOS 1.02: token needed",
                                   "transcript ANDROID 21.26.364: works",
                                   "transcript IOS 1.0: refused version",
                                   "transcript visitor data: from sw.js_data",
                                   "transcript watch page: when-needed",
                                   "network proxy: none (the environment's, if any)",
                                   "transcript cookies file: none",
                               }));
    std::ostringstream out;
    EXPECT_TRUE(report_checks(lines, out));
    EXPECT_NE(out.str().find("single gtx"), std::string::npos);
    EXPECT_NE(out.str().find(" ms\n"), std::string::npos);

    // Exactly one request per shape, whatever the run's memory of blocked shapes.
    translator.server.clear_requests();
    check_services(settings);
    EXPECT_EQ(translator.server.requests().size(), 4u);

    // No visitor data from sw.js_data: the site's own request gives it, for each identity.
    site.sw_js = fake::VideoSite::SwJs::Missing;
    const auto no_visitor = outcomes(check_services(settings));
    EXPECT_NE(
        std::find(no_visitor.begin(), no_visitor.end(), "transcript visitor data: from visitor_id"),
        no_visitor.end());

    // The proxy without its password; the cookies said to be in use, never shown.
    settings.network.proxy = "http://me:s3cret@127.0.0.1:1";
    settings.transcript.cookie_lines = {"127.0.0.1\tFALSE\t/\tFALSE\t0\tSID\tx"};
    settings.translate.chain.clear();
    settings.transcript.clients.clear();
    EXPECT_EQ(outcomes(check_services(settings)),
              (std::vector<std::string>{
                  "transcript visitor data: none", "transcript watch page: when-needed",
                  "network proxy: http://127.0.0.1:1", "transcript cookies file: in use"}));
}

TEST(CheckServices, NothingWorksWhenOfflineOrBlocked)
{
    const auto offline = check_services(fake::settings_for(nullptr, nullptr));
    for (const auto& l : offline)
        if (l.name != "proxy" && l.name != "cookies file" && l.name != "watch page")
        {
            EXPECT_EQ(l.outcome, l.name == "visitor data" ? "none" : "offline") << l.name;
        }
    std::ostringstream out;
    EXPECT_FALSE(report_checks(offline, out));

    fake::Translator translator;
    translator.mode = fake::Translator::Mode::BlockedBoth;
    fake::VideoSite site;
    ServiceSettings settings = fake::settings_for(&translator, &site);
    settings.transcript.check_video_id = "BotCheck123";
    const auto blocked = check_services(settings);
    for (const auto& l : blocked)
        if (l.name != "proxy" && l.name != "cookies file" && l.name != "watch page")
        {
            EXPECT_EQ(l.outcome, l.name == "visitor data" ? "from sw.js_data" : "blocked")
                << l.name;
        }
    EXPECT_FALSE(report_checks(blocked, out));
}
