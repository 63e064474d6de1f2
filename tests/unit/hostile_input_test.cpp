// Inputs made to freeze the program or eat its memory: each ends at once with its failure.

#include "common/bounded_json.h"
#include "common/text_file.h"
#include "formats/file_text.h"
#include "formats/language_lists.h"
#include "services/transcript_parse.h"
#include "services/translate_error.h"
#include "services/translate_reply.h"
#include "test_files.h"

#include "failure_kind.h"
#include "hostile_inputs.h"
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace vandrel;
namespace fs = std::filesystem;

namespace
{
using test::repeat;

// Depth opening brackets followed by as many closing ones, e.g. nested(2) is "[[]]".
std::string nested(std::size_t depth)
{
    return repeat("[", depth) + repeat("]", depth);
}
} // namespace

TEST(HostileInput, JsonNestingIsBounded)
{
    // Exactly kMaxJsonDepth levels still parse; one level more is discarded.
    EXPECT_FALSE(parse_json_bounded(nested(kMaxJsonDepth)).is_discarded());
    EXPECT_TRUE(parse_json_bounded(nested(kMaxJsonDepth + 1)).is_discarded());
    // Deep replies within the size caps end as bad replies, without a tree to build.
    EXPECT_EQ(
        failure_kind<TranslateFailure>([] { parse_single_reply(repeat("[", 16'000'000), false); }),
        TranslateFailure::BadReply);
    // 3,200,000 copies of the five bytes {"a": make 16,000,000 bytes, as large as the "[" case
    // above, and none of the objects is ever closed.
    EXPECT_EQ(failure_kind<TranscriptFailure>(
                  [] { parse_player_reply(repeat("{\"a\":", 3'200'000), "x"); }),
              TranscriptFailure::BadReply);
    EXPECT_EQ(failure_kind<TranslateFailure>([] { parse_t_reply(nested(300)); }),
              TranslateFailure::BadReply);
}

TEST(HostileInput, TagStrippingIsLinear)
{
    // A million '<' with no '>' must come back unchanged and within the test's run time, which a
    // rescan from each '<' would not give.
    const std::string lone(1'000'000, '<');
    EXPECT_EQ(strip_tags(lone), lone);
    EXPECT_EQ(strip_tags(repeat("<b>x", 500'000) + repeat("<", 500'000)),
              repeat("x", 500'000) + repeat("<", 500'000));
    // The track is expected to give a first entry whose text has 1,000,000 characters.
    EXPECT_EQ(parse_track_xml(test::track_of_escaped_lt(1'000'000)).at(0).text.size(), 1'000'000u);
}

TEST(HostileInput, ListReaderIsLinearAndBounded)
{
    // 100,000 generated members plus the repeated "dup" give 100,001 entries, with "dup" first.
    const std::string big =
        "{\"dup\": \"first\"" + test::list_members(100'000) + ",\"dup\": \"last\"}";
    const LanguageList list = parse_language_list(big);
    ASSERT_EQ(list.size(), 100'001u);
    EXPECT_EQ(list[0].name, "dup");
    EXPECT_EQ(list[0].code, "last"); // first place, last code
    EXPECT_EQ(list.back().code, "c99999");

    const test::TempDir dir("hostile_lists");
    test::write_file(dir / "big.json", big);
    // Text that parse_language_list accepts is still refused by read_language_list when the file
    // is larger than kMaxListBytes.
    ASSERT_GT(big.size(), kMaxListBytes);
    EXPECT_THROW(read_language_list(dir / "big.json"), LanguageListError);
    // In order: an array, a bare string, a nested object, an array value, a number value, and
    // trailing text after the object.
    for (const char* bad : {"[1]", "\"x\"", "{\"a\": {\"b\": \"c\"}}", "{\"a\": [\"c\"]}",
                            "{\"a\": 1}", "{\"a\": \"b\"} x"})
        EXPECT_THROW(parse_language_list(bad), LanguageListError) << bad;
}

TEST(HostileInput, OnlyRegularFilesAreRead)
{
    const test::TempDir dir("hostile_files");
    const fs::path fifo = dir / "fifo";
    // A FIFO with no writer, /dev/zero, which never ends, and a folder: every reader must reject
    // all three with its own error type.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const fs::path& p : {fifo, fs::path("/dev/zero"), dir.path})
    {
        EXPECT_THROW(read_file(p), FileError) << p;
        EXPECT_THROW(read_input_text(p), FileError) << p;
        EXPECT_THROW(read_language_list(p), LanguageListError) << p;
    }
}
