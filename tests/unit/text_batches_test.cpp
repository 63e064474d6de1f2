#include "common/text_batches.h"
#include "common/utf8.h"

#include <gtest/gtest.h>

using namespace vandrel;

namespace
{
std::vector<std::string> texts(const std::vector<TextPiece>& pieces)
{
    std::vector<std::string> out;
    for (const auto& p : pieces)
        out.push_back(p.text);
    return out;
}

std::string joined(const std::vector<TextPiece>& pieces)
{
    std::vector<std::string> same;
    for (const auto& p : pieces)
        same.push_back(p.text);
    return join_translations(pieces, same);
}

std::string repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}
} // namespace

TEST(TextBatches, CutAtLineEndsThenSentencesThenBlanksThenAnywhere)
{
    using Texts = std::vector<std::string>;
    struct Case
    {
        std::string text;
        std::size_t max;
        Texts pieces;
    };
    const Case cases[] = {
        {"", 10, {""}},
        {"short", 10, {"short"}},
        {"one\ntwo\nthree", 8, {"one\ntwo", "three"}}, // whole lines, as many as fit
        {"one\n\n\ntwo\n", 5, {"one", "two"}},         // a run of breaks separates
        {"First one. Second one! Third?", 12, {"First one.", "Second one!", "Third?"}},
        {"مرحبا بكم؟ كيف الحال", 12, {"مرحبا بكم؟", "كيف الحال"}}, // counted in characters
        {"a long sentence with no end", 10, {"a long", "sentence", "with no", "end"}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"ببببب", 2, {"بب", "بب", "ب"}}, // never inside a character
    };
    for (const auto& c : cases)
    {
        const auto pieces = split_for_requests(c.text, c.max);
        EXPECT_EQ(texts(pieces), c.pieces) << c.text;
        EXPECT_EQ(joined(pieces), c.text) << c.text;
    }
}

TEST(TextBatches, LongTextsStayUnderTheLimitAndComeBackWhole)
{
    // 900 KB of lines, then one line of 12,000 characters of sentences.
    const std::string lines = repeat("A line of some forty characters or so.\n", 23000);
    const std::string paragraph = repeat("Another sentence of Arabic: مرحبا بالعالم. ", 300);
    for (const std::string& text : {lines, paragraph, lines + paragraph})
    {
        const auto pieces = split_for_requests(text);
        EXPECT_GT(pieces.size(), 1u);
        for (const auto& p : pieces)
        {
            EXPECT_LE(utf8::count(p.text), kMaxRequestChars);
            EXPECT_TRUE(utf8::is_valid(p.text));
        }
        EXPECT_EQ(joined(pieces), text);
    }
    EXPECT_LE(split_for_requests(lines).size(), lines.size() / 4900 + 1);
}
