/*
 * Tests link parsing and list fetching against a fake video site. list_link turns an address into
 * a ListLink or nothing, and ListClient, built from the fake site's settings, walks a list's pages
 * and returns its ids, its request count and warnings. Each case clears the fake server's record
 * first, so the count the client reports can be checked against the requests the server saw.
 * Failures are checked by their TranscriptFailure kind.
 */
#include "fakes/fake_services.h"
#include "net/list_client.h"

#include "failure_kind.h"
#include <gtest/gtest.h>

using namespace vandrel;

namespace
{
// Parses the link and lists it through a fresh ListClient. A link that list_link rejects throws,
// so a case with a wrong link fails loudly instead of listing nothing. A max of 0 takes the whole
// list in the cases below, while a mix stops after one page.
ListedVideos listed(const fake::VideoSite& site, const std::string& link, std::size_t max = 0)
{
    const std::optional<ListLink> l = list_link(link);
    if (!l)
        throw std::runtime_error("not a list: " + link);
    return ListClient(site.settings()).list(*l, max);
}

// Builds an id from the prefix and n padded with zeros to nine digits, e.g. video("Pn", 7) gives
// "Pn000000007" and video("Pn", 249) gives "Pn000000249".
std::string video(const char* prefix, int n)
{
    const std::string digits = std::to_string(n);
    return prefix + std::string(9 - digits.size(), '0') + digits;
}
} // namespace

TEST(ListLinks, WhatNamesAList)
{
    const auto l = list_link("https://m.youtube.com/@fakechannel/shorts");
    ASSERT_TRUE(l);
    // The mobile host and the tab path are dropped from the address to resolve, and the tab is
    // kept apart in its own field.
    EXPECT_EQ(l->resolve, "https://www.youtube.com/@fakechannel");
    EXPECT_EQ(l->tab, ChannelTab::Shorts);
    // A percent-encoded handle resolves to the same characters written out, as the expected string
    // shows.
    EXPECT_EQ(list_link("youtube.com/@%D9%82%D9%86%D8%A7%D8%A9")->resolve,
              "https://www.youtube.com/@\u0642\u0646\u0627\u0629");
    EXPECT_EQ(
        list_link("https://www.youtube.com/channel/UCfakechannel00000000001/streams")->channel,
        "UCfakechannel00000000001");
    // A mix link yields the video id that follows its RD prefix.
    EXPECT_EQ(list_link("https://www.youtube.com/watch?list=RDGoodVideo01")->video, "GoodVideo01");
    EXPECT_EQ(list_link("https://www.youtube.com/playlist?list=OLAK5uy_abcdefghij")->kind,
              ListKind::Playlist);
    // WL is still taken as a list and only marked as needing an account; listing it fails as
    // unreadable in the failure test below.
    EXPECT_TRUE(list_link("https://www.youtube.com/playlist?list=WL")->needs_account);
    // One video, another site, the site's own pages, a tab that holds no videos.
    for (const char* not_a_list :
         {"https://www.youtube.com/watch?v=GoodVideo01&list=PLnew250videos",
          "https://www.youtube.com/watch?list=PLnew250videos&v=GoodVideo01", "GoodVideo01",
          "https://youtu.be/GoodVideo01", "https://example.com/playlist?list=PLnew250videos",
          "https://www.youtube.com/results?search_query=x", "https://www.youtube.com/live",
          "https://www.youtube.com/@fakechannel/community", "https://www.youtube.com/@ab",
          "https://www.youtube.com/playlist?list=PLshort"})
        EXPECT_FALSE(list_link(not_a_list)) << not_a_list;
}

TEST(ListClient, EveryKindOfListWholeAndInOrder)
{
    fake::VideoSite site;
    struct Case
    {
        const char* link;
        std::size_t max;
        std::size_t count;
        std::string first, last;
        // An upper bound on page requests, e.g. 250 videos at 100 a page take 3. The exact count
        // must also equal what the server recorded.
        int most_requests;
    } cases[] = {
        // The 2026 view models, 100 a page, the token in a continuationItemViewModel.
        {"https://www.youtube.com/playlist?list=PLnew250videos", 0, 250, video("Pn", 0),
         video("Pn", 249), 3},
        // The renderers of before, with a deleted video kept at its place.
        {"https://www.youtube.com/playlist?list=PLold120videos", 0, 120, video("Po", 0),
         video("Po", 119), 2},
        {"https://www.youtube.com/playlist?list=PL1000videos01", 0, 1000, video("Pk", 0),
         video("Pk", 999), 11},
        {"https://www.youtube.com/playlist?list=PLnew250videos", 10, 10, video("Pn", 0),
         video("Pn", 9), 1},
        // A handle resolved, the Videos tab 30 a page; Shorts 48 a page; an empty Live tab.
        {"https://www.youtube.com/@fakechannel", 0, 75, video("Cv", 0), video("Cv", 74), 4},
        {"https://www.youtube.com/@fakechannel/shorts", 0, 60, video("Cs", 0), video("Cs", 59), 3},
        {"https://www.youtube.com/@fakechannel/streams", 0, 0, "", "", 2},
        {"https://www.youtube.com/c/legacyname/videos", 0, 75, video("Cv", 0), video("Cv", 74), 5},
        {"https://www.youtube.com/@%D9%82%D9%86%D8%A7%D8%A9", 0, 75, video("Cv", 0),
         video("Cv", 74), 4},
        {"https://www.youtube.com/channel/UCfakechannel00000000001/videos", 0, 75, video("Cv", 0),
         video("Cv", 74), 3},
        // A mix never ends: one page of 25, or --max of them.
        {"https://www.youtube.com/watch?list=RDGoodVideo01", 0, 25, video("Mx", 0), video("Mx", 24),
         1},
        {"https://www.youtube.com/watch?list=RDGoodVideo01", 60, 60, video("Mx", 0),
         video("Mx", 59), 3},
    };
    for (const auto& c : cases)
    {
        // Clearing first leaves only this case's requests in the server's record, which the
        // equality check below relies on.
        site.server.clear_requests();
        const ListedVideos got = listed(site, c.link, c.max);
        ASSERT_EQ(got.ids.size(), c.count) << c.link;
        if (c.count)
        {
            EXPECT_EQ(got.ids.front(), c.first) << c.link;
            EXPECT_EQ(got.ids.back(), c.last) << c.link;
        }
        EXPECT_LE(got.requests, c.most_requests) << c.link;
        EXPECT_EQ(got.requests, static_cast<int>(site.server.requests().size())) << c.link;
        // Neighbouring ids must differ, so no page is appended twice where one page continues into
        // the next.
        for (std::size_t i = 1; i < got.ids.size(); ++i)
            EXPECT_NE(got.ids[i], got.ids[i - 1]) << c.link;
    }
    // The deleted video keeps its index under a placeholder id rather than being dropped.
    EXPECT_EQ(listed(site, "https://www.youtube.com/playlist?list=PLold120videos").ids.at(4),
              "Unavailabl1");
    // A mix is cut off at a page boundary, and the listing reports that as a warning.
    EXPECT_FALSE(listed(site, "https://www.youtube.com/watch?list=RDGoodVideo01").warnings.empty());

    // The requests as the site's web client sends them, its visitor data passed on.
    site.server.clear_requests();
    listed(site, "https://www.youtube.com/playlist?list=PLnew250videos");
    const auto requests = site.server.requests();
    const auto body = nlohmann::json::parse(requests.at(0).body);
    // The playlist's browse id is its list id prefixed with VL.
    EXPECT_EQ(body["browseId"], "VLPLnew250videos");
    EXPECT_EQ(body["params"], "wgYCCAA=");
    EXPECT_EQ(body["context"]["client"]["clientName"], "WEB");
    // The first request carries no visitor id. Later ones pass on the site's own, so the first
    // reply must be read before the next request goes out.
    EXPECT_EQ(requests.at(0).headers.count("x-goog-visitor-id"), 0u);
    EXPECT_EQ(requests.at(1).headers.at("x-goog-visitor-id"), fake::VideoSite::kSwVisitor);
    EXPECT_NE(requests.at(1).headers.at("cookie").find("SOCS=CAI"), std::string::npos);
}

TEST(ListClient, AListsOwnFailuresByName)
{
    fake::VideoSite site;
    const std::pair<const char*, TranscriptFailure> cases[] = {
        {"https://www.youtube.com/@nobody", TranscriptFailure::ListNotFound},
        {"https://www.youtube.com/playlist?list=PLmissinglist", TranscriptFailure::ListNotFound},
        {"https://www.youtube.com/playlist?list=PLprivatelist", TranscriptFailure::PrivateList},
        {"https://www.youtube.com/playlist?list=PLunknownlist", TranscriptFailure::ListUnreadable},
        {"https://www.youtube.com/playlist?list=WL", TranscriptFailure::ListUnreadable},
        {"https://www.youtube.com/watchlater0", TranscriptFailure::ListUnreadable},
    };
    for (const auto& [link, kind] : cases)
        EXPECT_EQ(failure_kind<TranscriptFailure>([&] { listed(site, link); }), kind) << link;
    // A missing list counts as bad input, not as a service fault.
    EXPECT_EQ(failure_class(TranscriptFailure::ListNotFound), FailureClass::BadInput);
}
