/*
 * Covers conversion between UTF-8 and CP932, fixed-size fields, and the change between half-width
 * and full-width characters. CP932 uses one or two bytes for a character, and many cases check
 * that a cut or a search does not land between the two. Expected values are written as readable
 * UTF-8 and passed through Sj, so both sides are compared as CP932 bytes. The last test reads
 * strings by number through a buffer shared by the calls.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/text.h"
#include "support/test_env.h"

TEST(Text, Cp932RoundTripAndFields)
{
    const std::string sj = Sj("料理食品.DBF");
    // Four characters of two bytes plus the four of ".DBF" make 12.
    EXPECT_EQ(12u, sj.size());
    EXPECT_EQ("料理食品.DBF", Cp932ToUtf8(sj));
    EXPECT_EQ(std::string("\x81\x60", 2), Sj("～")); // the wave dash of the Windows code page

    char field[7];
    // One of the 7 bytes is kept for the terminator, so three whole characters fit.
    ToCp932Field(QStringLiteral("あいうえ"), field, sizeof field); // 8 bytes do not fit in 6
    EXPECT_EQ(Sj("あいう"), std::string(field));
    EXPECT_EQ(QStringLiteral("あいう"), FromCp932Field(field, sizeof field));
    // The padded form fills all 7 bytes with spaces and has no terminator, hence the comparison by
    // memory.
    ToCp932PaddedField(QStringLiteral("ab"), field, sizeof field);
    EXPECT_EQ(0, std::memcmp(field, "ab     ", 7));
    EXPECT_EQ(QStringLiteral("ab"), FromCp932Field(field, sizeof field));
}

TEST(Text, LeadBytesAndTrailingSpaces)
{
    // The lead bytes are at 1 and 3. Offset 4 holds the trail byte of 表, and 99 is past the end;
    // both give 0.
    const std::string text = Sj("aあ表b"); // 表 has '\' (0x5C) as its trail byte
    EXPECT_EQ(0, CheckKanjiStr(text, 0));
    EXPECT_EQ(1, CheckKanjiStr(text, 1));
    EXPECT_EQ(0, CheckKanjiStr(text, 2));
    EXPECT_EQ(1, CheckKanjiStr(text, 3));
    EXPECT_EQ(0, CheckKanjiStr(text, 4));
    EXPECT_EQ(0, CheckKanjiStr(text, 5));
    EXPECT_EQ(0, CheckKanjiStr(text, 99));
    // A limit of 4 would cut 表 in half, so the length drops to 3.
    EXPECT_EQ(3u, Cp932FitLength(text, 4));

    struct Case { const char *in, *out; };
    const Case cases[] = {{"abc  ", "abc"}, {"   ", ""}, {"", ""}, {"a b", "a b"}, {" a", " a"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.in << '"');
        char buffer[16];
        std::strcpy(buffer, c.in);
        CutStringSpace(buffer);
        EXPECT_STREQ(c.out, buffer);
        std::string s = c.in;
        CutStringSpace(s);
        EXPECT_EQ(c.out, s);
    }
}

TEST(Text, FullWidthForms)
{
    struct Case { const char *in; const char *out; bool ok; };
    // A kana and its sound mark merge into one character where such a character exists; otherwise
    // the mark stays separate. Text that is already full-width is refused and leaves the output
    // empty.
    const Case cases[] = {
        {"ｶﾞ", "ガ", true}, {"ﾊﾟﾝ", "パン", true}, {"ｳﾞｫ", "ヴォ", true}, {"abc 12", "ａｂｃ　１２", true},
        {"ﾐﾙｸ", "ミルク", true}, {"ｰ", "ー", true}, {"ｱﾞ", "ア゛", true}, {"ﾞ", "゛", true},
        {"", "", true}, {"あ", "", false},
    };
    for (const Case &c : cases) {
        std::string out;
        EXPECT_EQ(c.ok, ToFullWidthCp932(Sj(c.in), out)) << c.in;
        EXPECT_EQ(Sj(c.out), out) << c.in;
    }
}

TEST(Text, HalfWidthForms)
{
    struct Case { const char *in; const char *out; };
    // Hiragana and katakana give the same half-width kana. One character without a kana form, as
    // in あa, makes the whole result empty.
    const Case cases[] = {
        {"ぎゅうにゅう", "ｷﾞｭｳﾆｭｳ"}, {"パン", "ﾊﾟﾝ"}, {"ヴ", "ｳﾞ"}, {"コーヒー", "ｺｰﾋｰ"},
        {"むら", "ﾑﾗ"}, {"ムラ", "ﾑﾗ"}, {"ん", "ﾝ"}, {"ヶ", "ｹ"},
        {"牛乳", ""}, {"abc", ""}, {"あa", ""}, {"a", ""}, {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Sj(c.out), ToHalfWidthCp932(Sj(c.in))) << c.in;
}

namespace {
// Unknown numbers give an empty view. The long text has 254 + 3 = 257 bytes, so that a limited
// buffer ends inside its last character.
class Strings : public StringTable
{
public:
    std::string_view Lookup(unsigned id) const override
    {
        if (id == 1)
            return "体重";
        if (id == 2)
            return m_long;
        return {};
    }
    std::string m_long = std::string(254, 'x') + "あ";
};
} // namespace

TEST(Text, StringResourcesShareOneBuffer)
{
    Strings strings;
    const char *first = GetRS(&strings, 1);
    // This is compared before the second call, because that call overwrites the text behind the
    // same pointer. A caller who needs the text longer has to copy it.
    EXPECT_STREQ("体重", first);
    const char *second = GetRS(&strings, 2);
    EXPECT_EQ(first, second);
    EXPECT_EQ(254u, std::strlen(second)); // the cut does not split "あ"
    EXPECT_STREQ("", GetRS(&strings, 3));
    EXPECT_STREQ("", GetRS(nullptr, 1));
}
