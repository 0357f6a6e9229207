#include "win/charset.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/case_name.h"

namespace {

using win::charset::FromUtf8;
using win::charset::ToUtf8;

struct Pair {
    // Strings rather than char pointers, because one case has a zero byte in the middle, where a
    // pointer's text would end.
    std::string windows;
    std::string utf8;
};

void PrintTo(const Pair& p, std::ostream* os) {
    *os << testing::PrintToString(p.utf8);
}

class CharsetPairTest : public testing::TestWithParam<Pair> {};

TEST_P(CharsetPairTest, ConvertsBothWays) {
    EXPECT_EQ(ToUtf8(GetParam().windows), GetParam().utf8);
    EXPECT_EQ(FromUtf8(GetParam().utf8), GetParam().windows);
}

INSTANTIATE_TEST_SUITE_P(Characters, CharsetPairTest,
                         testing::Values(Pair{"1:30:15.5", "1:30:15.5"},
                                         Pair{std::string("a\0b", 3), std::string("a\0b", 3)},
                                         Pair{"caf\xE9", "caf\u00E9"},  // Latin-1 range
                                         Pair{"\x80", "\u20AC"},        // euro sign
                                         Pair{"\x82\x8E\x99\x9F", "\u201A\u017D\u2122\u0178"},
                                         Pair{"\x81\x8D\x8F\x90\x9D",
                                              "\u0081\u008D\u008F\u0090\u009D"},
                                         Pair{"\xA0\xFF", "\u00A0\u00FF"}),
                         test_support::PrintedName());

TEST(Charset, EveryByteSurvivesARoundTrip) {
    std::set<std::string> seen;
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::string utf8 = ToUtf8(byte);
        // The insertion fails when an earlier byte already gave the same text, which would make
        // the way back ambiguous.
        EXPECT_TRUE(seen.insert(utf8).second) << "byte " << b << " shares its character";
        EXPECT_EQ(FromUtf8(utf8), byte) << "byte " << b;
    }
}

TEST(Charset, CharactersOutsideTheWindowsSetBecomeQuestionMarks) {
    // One question mark stands for a character, not a byte: these two characters take six bytes in
    // UTF-8, and the single one in the next check takes four.
    EXPECT_EQ(FromUtf8("\u65E5\u672C 1:30"), "?? 1:30");  // CJK
    EXPECT_EQ(FromUtf8("\U0001F600!"), "?!");             // beyond the BMP, one character
    EXPECT_EQ(FromUtf8("\u0080\u0100"), "??");  // a C1 control 1252 uses for the euro; L-macron
}

TEST(Charset, MalformedUtf8BecomesQuestionMarksWithoutEatingNeighbours) {
    // A sequence cut short must not swallow the character after it.
    EXPECT_EQ(FromUtf8("a\xC3"), "a?");
    EXPECT_EQ(FromUtf8("a\xC3z"), "a?z");
    // The first two bytes begin a three-byte sequence. Cut short, they count as one bad sequence,
    // and reading resumes at the z.
    EXPECT_EQ(FromUtf8("\xE2\x82z"), "?z");
    EXPECT_EQ(FromUtf8("x\x80y\xFFz"), "x?y?z");
    // Overlong forms and surrogates are not characters: an overlong '/' must not become '/'.
    for (const char* bad : {"\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80"}) {
        const std::string out = FromUtf8(bad);
        EXPECT_FALSE(out.empty()) << "dropped";
        // How many question marks come out is left open; an empty result or any other character
        // fails.
        EXPECT_EQ(out.find_first_not_of('?'), std::string::npos) << out;
    }
}

// A file's name as the program shows and writes it: on Windows the system's bytes are already
// the program's; elsewhere UTF-8, where bytes that no UTF-8 sequence holds stand for
// themselves (a name written in Latin-1 or the Windows set), never a question mark.
TEST(Charset, FileNamesReadAsTheSystemSpellsThem) {
    struct Case {
        std::string name;
        std::string shown;
    };
#ifdef _WIN32
    const Case cases[] = {
        {"caf\xE9.TAP", "caf\xE9.TAP"},
        {"caf\xC3\xA9.TAP", "caf\xC3\xA9.TAP"},
        {"\x80\x81", "\x80\x81"},
    };
#else
    const Case cases[] = {
        {"SUMS.TAP", "SUMS.TAP"},
        {"caf\xC3\xA9.TAP", "caf\xE9.TAP"},  // UTF-8
        {"caf\xE9.TAP", "caf\xE9.TAP"},      // Latin-1: no UTF-8 at all
        {"\xE2\x82\xAC\x80.TAP", "\x80\x80.TAP"},
        {"\xE6\x97\xA5.TAP", "?.TAP"},         // a character the Windows set lacks
        {"a\xE2\x82z\xC3", "a\xE2\x82z\xC3"},  // cut short: the bytes, nothing swallowed
        {"\xC0\xAF", "\xC0\xAF"},              // an overlong '/' stays two bytes
    };
#endif
    for (const Case& c : cases) {
        EXPECT_EQ(win::charset::FromFileName(c.name), c.shown) << testing::PrintToString(c.name);
    }
}

}  // namespace
