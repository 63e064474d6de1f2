/*
 * Tests read_input_text on files written to one shared temporary folder: the 5000-character limit,
 * the byte-order mark kept with line ends normalised to LF, and FileError for content that is not
 * UTF-8, a missing path or a folder.
 */
#include "common/text_file.h"
#include "formats/file_text.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace vandrel;

namespace
{
fs::path write_temp(const std::string& name, const std::string& bytes)
{
    // Static, so every call shares one folder for the whole test run; reusing a name overwrites
    // the earlier file.
    static const test::TempDir dir("input");
    test::write_file(dir / name, bytes);
    return dir / name;
}

std::string repeat(const std::string& s, std::size_t n)
{
    std::string out;
    for (std::size_t i = 0; i < n; ++i)
        out += s;
    return out;
}
} // namespace

TEST(InputFile, FiveThousandCharacterLimit)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        bool too_long;
    };
    // The limit counts characters, not bytes: 2500 "a\r\n" is 7500 bytes but 5000 characters, and
    // one more "a" makes 5001. The byte-order mark counts as one character, so 1 + 4999 passes and
    // 1 + 5000 does not. 3 << 20 is 3,145,728 bytes of 0xFF, which are not valid UTF-8, yet the
    // case expects too_long rather than an exception.
    const Case cases[] = {
        {"5000 ASCII", std::string(5000, 'a'), false},
        {"5001 ASCII", std::string(5001, 'a'), true},
        {"5000 Arabic letters, 10000 bytes", repeat("ب", 5000), false},
        {"5001 Arabic letters", repeat("ب", 5001), true},
        {"CR LF counts once", repeat("a\r\n", 2500), false},
        {"lone CR counts once", repeat("a\r", 2500), false},
        {"CR LF over the limit", repeat("a\r\n", 2500) + "a", true},
        {"byte-order mark counts", "\xEF\xBB\xBF" + std::string(4999, 'a'), false},
        {"byte-order mark tips over", "\xEF\xBB\xBF" + std::string(5000, 'a'), true},
        {"5000 four-byte characters", repeat("\U0001F600", 5000), false},
        {"a huge file", std::string(3 << 20, '\xff'), true},
    };
    for (const auto& c : cases)
    {
        const InputText in = read_input_text(write_temp("limit", c.bytes));
        EXPECT_EQ(in.too_long, c.too_long) << c.what;
    }
}

TEST(InputFile, KeepsTheByteOrderMarkAndNormalisesLineEnds)
{
    const InputText in = read_input_text(write_temp("bom", "\xEF\xBB\xBFone\r\ntwo\rthree\n"));
    EXPECT_EQ(in.text, "\xEF\xBB\xBFone\ntwo\nthree\n");
}

TEST(InputFile, ReadFailures)
{
    EXPECT_THROW(read_input_text(write_temp("utf16", std::string("\xFF\xFEh\0i\0", 6))), FileError);
    EXPECT_THROW(read_input_text(write_temp("latin1", "caf\xE9 cr\xE8me")), FileError);
    const test::TempDir dir("input_missing");
    EXPECT_THROW(read_input_text(dir / "no_such_file"), FileError);
    EXPECT_THROW(read_input_text(dir.path), FileError); // a folder
}
