/*
 * Checks the way from the bytes of a zone list to the offset of a chosen entry: cutting the bytes
 * into entries, reading the number in an entry, and settling a stored index on an entry that
 * exists. Tables of rows give the input and the expected result for each step. The reader pulls
 * its bytes from a function that fills a buffer and returns how much it put there, 0 meaning the
 * end, so the tests can feed it from memory in small portions, from a generator or from a source
 * that breaks off. Such a function keeps its own place and serves a single pass.
 */
#include "zones/zone_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "support/case_name.h"

namespace zones {
namespace {

using Entries = std::vector<std::string>;

// A source that hands out at most `chunk` bytes a call, as a slow pipe or a small read would.
ByteSource ChunkedSource(std::string_view bytes, std::size_t chunk) {
    // The lambda's own view shrinks by what was handed out, hence mutable; once it is empty, every
    // call returns 0. The bytes are not copied, so the string behind the view must outlive the
    // source.
    return [bytes, chunk](char* buffer, std::size_t size) mutable {
        const std::size_t n = std::min({size, chunk, bytes.size()});
        std::memcpy(buffer, bytes.data(), n);
        bytes.remove_prefix(n);
        return n;
    };
}

// Drains the source through one reader until Next returns false, so the result can be compared as
// a whole.
Entries ReadAll(ByteSource source) {
    Entries entries;
    ZoneLineReader reader(std::move(source));
    for (std::string entry; reader.Next(entry);) entries.push_back(entry);
    return entries;
}

// `bytes` is a std::string rather than a C string because some rows hold NUL bytes. PrintTo makes
// a failure show the row's name instead of its contents.
struct ReadRow {
    const char* name;
    std::string bytes;
    Entries entries;
    friend void PrintTo(const ReadRow& row, std::ostream* os) { *os << row.name; }
};

class ZoneLineReaderTest : public testing::TestWithParam<ReadRow> {};

TEST_P(ZoneLineReaderTest, YieldsEntries) {
    const ReadRow& row = GetParam();
    EXPECT_EQ(ReadZoneEntries(row.bytes), row.entries);
    // How the bytes arrive changes nothing.
    EXPECT_EQ(ReadAll(ChunkedSource(row.bytes, 1)), row.entries);
    // With one byte a call a break falls at every position, between CR and LF too. Seven at most a
    // call cut the 15 bytes of ThreeLines into 7, 7 and 1, with the first break inside "B +2".
    EXPECT_EQ(ReadAll(ChunkedSource(row.bytes, 7)), row.entries);
}

// As long as the longest piece in the rows below.
const std::string k99(99, 'a');

// A line is cut into pieces of 99 bytes: 150 gives 99 and 51, 250 gives 99, 99 and 52. CR counts
// towards the piece, so in OnePieceWithCr 98 letters and the CR fill one and the LF left over
// yields no entry. A CR or NUL ends the entry and the rest of its piece is dropped. Rows with a
// NUL inside give their length, 14 and 7, as the string would otherwise end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    zones, ZoneLineReaderTest,
    testing::Values(
        ReadRow{"ThreeLines", "A +1\nB +2\nC +3\n", {"A +1", "B +2", "C +3"}},
        ReadRow{"NoLineEndAtLast", "A +1\nB +2\nC +3", {"A +1", "B +2", "C +3"}},
        ReadRow{"CrLf", "A +1\r\nB +2\r\nC +3\r\n", {"A +1", "B +2", "C +3"}},
        ReadRow{"BlankLinesTakeNoIndex", "\nA +1\n\n\r\n\nB +2\n\n", {"A +1", "B +2"}},
        ReadRow{"Empty", "", {}}, ReadRow{"OnlyLineEnds", "\n\r\n\n", {}},
        ReadRow{"LongLineInPieces",
                std::string(150, 'x') + "\nB\n",
                {std::string(99, 'x'), std::string(51, 'x'), "B"}},
        ReadRow{"ThreePieces",
                std::string(250, 'y'),
                {std::string(99, 'y'), std::string(99, 'y'), std::string(52, 'y')}},
        // The line feed after exactly one piece is a piece of its own, and an empty one.
        ReadRow{"ExactlyOnePiece", k99 + "\nB\n", {k99, "B"}},
        ReadRow{"OnePieceWithCr", k99.substr(1) + "\r\nB\n", {k99.substr(1), "B"}},
        ReadRow{"CrInsideLine", "A\rlost\nB +2\n", {"A", "B +2"}},
        ReadRow{"NulCutsEntry", std::string("Ab\0cd +1\nB +2\n", 14), {"Ab", "B +2"}},
        ReadRow{"NulFirstGivesNothing", std::string("\0xyz\nB\n", 7), {"B"}},
        ReadRow{"NulsOnly", std::string(300, '\0'), {}},
        // Control bytes other than CR, LF and NUL belong to the entry, wherever they fall.
        ReadRow{"ControlBytesKept",
                "\tA\x01" + std::string(20, 'c') + "\x0B\x0C +5\r\nB\t\x0E\x0D\tlost\n\x01\n",
                {"\tA\x01" + std::string(20, 'c') + "\x0B\x0C +5", "B\t\x0E", "\x01"}},
        ReadRow{"EightBitKept", "\xC9t\xE9 +2\n\xFF\n", {"\xC9t\xE9 +2", "\xFF"}}),
    test_support::PrintedName());

// Generates `lines` copies of `line` without holding them.
ByteSource RepeatSource(std::string line, std::size_t lines) {
    // `at` counts over all the copies and its remainder picks the byte, so a call may stop in the
    // middle of a line and the next goes on from there. With the 9 bytes of "Zone +1\r\n",
    // position 9 is 'Z' again.
    return [line = std::move(line), lines, at = std::size_t{0}](char* buffer,
                                                                std::size_t size) mutable {
        std::size_t n = 0;
        const std::size_t total = line.size() * lines;
        while (n < size && at < total) buffer[n++] = line[at++ % line.size()];
        return n;
    };
}

TEST(ZoneLineReader, TenMegabyteLineGivesPieces) {
    constexpr std::size_t kLength = 10'000'000;
    ZoneLineReader reader(RepeatSource(std::string(kLength, 'z') + "\n", 1));
    std::size_t count = 0;
    std::size_t letters = 0;
    for (std::string entry; reader.Next(entry); ++count) {
        ASSERT_LE(entry.size(), kPieceSize);
        letters += entry.size();
    }
    // Division rounded up: with pieces of 99 letters there are 101,010 full ones and a last one of
    // 10, which makes 101,011.
    EXPECT_EQ(count, (kLength + kPieceSize - 1) / kPieceSize);
    // The sum shows that no letter is lost or doubled where pieces meet.
    EXPECT_EQ(letters, kLength);
}

TEST(ZoneLineReader, MillionLines) {
    ZoneLineReader reader(RepeatSource("Zone +1\r\n", 1'000'000));
    std::size_t count = 0;
    std::string last;
    for (std::string entry; reader.Next(entry); ++count) last = entry;
    EXPECT_EQ(count, 1'000'000u);
    // The last entry has lost its CR like the others and is not a stray remainder of the input.
    EXPECT_EQ(last, "Zone +1");
}

TEST(ZoneLineReader, ReadErrorKeepsWhatWasRead) {
    // A source that fails after its first call: its zero ends the file.
    int calls = 0;
    ZoneLineReader reader([&calls](char* buffer, std::size_t) -> std::size_t {
        if (calls++ > 0) return 0;
        // Eight bytes are "A +1", its line feed and "B +", so the source breaks off in the middle
        // of the second line.
        std::memcpy(buffer, "A +1\nB +", 8);
        return 8;
    });
    std::string entry;
    ASSERT_TRUE(reader.Next(entry));
    EXPECT_EQ(entry, "A +1");
    ASSERT_TRUE(reader.Next(entry));
    EXPECT_EQ(entry, "B +");
    EXPECT_FALSE(reader.Next(entry));
    EXPECT_FALSE(reader.Next(entry));
    // One call for the bytes and one for the zero: the reader remembers the end, and a further
    // Next does not ask the source again.
    EXPECT_EQ(calls, 2);
}

// `hours` is the number as read, while `minutes` is cut to whole minutes and held within 16 bits,
// so the two can differ by far more than the factor of 60.
struct OffsetRow {
    const char* name;
    std::string text;
    float hours;
    std::int16_t minutes;
    friend void PrintTo(const OffsetRow& row, std::ostream* os) { *os << row.name; }
};

class ZoneOffsetTest : public testing::TestWithParam<OffsetRow> {};

TEST_P(ZoneOffsetTest, ReadsOffset) {
    const OffsetRow& row = GetParam();
    EXPECT_FLOAT_EQ(ZoneOffsetHours(row.text), row.hours);
    EXPECT_EQ(ZoneMinutes(row.text), row.minutes);
}

// The search starts after the first character, so "-8 Pacific" loses its sign and "10 Sydney"
// reads as 0. The first number that is not zero wins: "Zone 0.0 +2" gives 2, and "0x10" passes the
// 0 and gives 10. Minutes are cut towards zero, so -0.99 hours, -59.4 minutes, gives -59. They are
// then held within 16 bits: 546.2 hours would be 32772 and gives 32767. Hours beyond a float's
// range are held at FLT_MAX or its negative.
INSTANTIATE_TEST_SUITE_P(
    zones, ZoneOffsetTest,
    testing::Values(
        OffsetRow{"India", "India +5.5", 5.5f, 330},
        OffsetRow{"Pacific", "Pacific Time -8", -8.0f, -480},
        OffsetRow{"Newfoundland", "Newfoundland -3.5", -3.5f, -210},
        OffsetRow{"Chatham", "Chatham +12.75", 12.75f, 765},
        OffsetRow{"Nepal", "Nepal +5.75", 5.75f, 345}, OffsetRow{"London", "London 0", 0.0f, 0},
        OffsetRow{"NoNumber", "Universal Time", 0.0f, 0},
        OffsetRow{"ColonEndsNumber", "Nepal +5:45", 5.0f, 300},
        OffsetRow{"NumberAtStartLosesSign", "-8 Pacific", 8.0f, 480},
        OffsetRow{"NumberAtStartLosesDigit", "10 Sydney", 0.0f, 0},
        OffsetRow{"EarlierDigitWins", "Zone 9 -5", 9.0f, 540},
        OffsetRow{"ZeroThenOffset", "Zone 0.0 +2", 2.0f, 120},
        OffsetRow{"LeadingPoint", "Zone -.5", -0.5f, -30},
        OffsetRow{"TrailingPoint", "Zone 5.", 5.0f, 300},
        OffsetRow{"LeadingZeros", "Zone 00012", 12.0f, 720},
        OffsetRow{"ExponentE", "Zone 1e2", 100.0f, 6000},
        OffsetRow{"ExponentD", "Zone 1D2", 100.0f, 6000},
        OffsetRow{"NegativeExponent", "Zone 25d-1", 2.5f, 150},
        OffsetRow{"LetterWithoutExponent", "Zone +5.5e", 5.5f, 330},
        OffsetRow{"SignWithoutDigits", "Zone + 4", 4.0f, 240},
        OffsetRow{"NanInsideWord", "Banana -2", -2.0f, -120},
        OffsetRow{"InfIsNoNumber", "Infinity +3", 3.0f, 180},
        OffsetRow{"HexIsNoNumber", "Zone 0x10", 10.0f, 600},
        OffsetRow{"TruncatesTowardZero", "West -0.99", -0.99f, -59},
        OffsetRow{"TooSmallForAMinute", "Zone 1e-2", 0.01f, 0},
        OffsetRow{"HeldAtSixteenBits", "Zone 546.2", 546.2f, 32767},
        OffsetRow{"HugeHeldAtTop", "Zone 1e9", 1e9f, 32767},
        OffsetRow{"HugeHeldAtBottom", "Zone -1e9", -1e9f, -32768},
        OffsetRow{"BeyondFloat", "Zone 1e39", FLT_MAX, 32767},
        OffsetRow{"EndlessExponent", "Zone -1e99999999999999999999999", -FLT_MAX, -32768},
        OffsetRow{"EndlessDigits", "Zone " + std::string(90, '9'), FLT_MAX, 32767},
        OffsetRow{"TinyIsZero", "Zone 1e-99999999999999", 0.0f, 0}, OffsetRow{"Empty", "", 0.0f, 0},
        // Long runs of blanks and zeros are passed over once, not once per position.
        OffsetRow{"LongRuns",
                  "Z" + std::string(4'000'000, ' ') + std::string(4'000'000, '0') + " +3", 3.0f,
                  180}),
    test_support::PrintedName());

// 330 + 60 makes 390 and -480 + 60 makes -420. The last sum, 32827, is more than 16 signed bits
// hold, so the result needs a wider type than the held offset.
TEST(ZoneMinutesWithDaylight, AddsOneHourWhileChecked) {
    EXPECT_EQ(ZoneMinutesWithDaylight("India +5.5", true), 390);
    EXPECT_EQ(ZoneMinutesWithDaylight("India +5.5", false), 330);
    EXPECT_EQ(ZoneMinutesWithDaylight("Pacific Time -8", true), -420);
    // The hour goes on top of the held offset rather than wrapping it.
    EXPECT_EQ(ZoneMinutesWithDaylight("Zone 1e9", true), 32767 + 60);
}

// `stored` is wider than the other numbers so that a value such as 99999999999 arrives whole;
// `chosen` is -1 when there is no entry to name.
struct IndexRow {
    const char* name;
    long long stored;
    int count;
    int defaultIndex;
    int chosen;
    friend void PrintTo(const IndexRow& row, std::ostream* os) { *os << row.name; }
};

class ResolveZoneIndexTest : public testing::TestWithParam<IndexRow> {};

TEST_P(ResolveZoneIndexTest, NamesAnEntryOrNone) {
    const IndexRow& row = GetParam();
    EXPECT_EQ(ResolveZoneIndex(row.stored, row.count, row.defaultIndex), row.chosen);
}

// A stored index from 0 to count - 1 is taken as it is; any other gives way to the default, so 7
// of 3 with default 1 gives 1. Where the default lies past the end too, as 1 does in a list of one
// entry, the first entry is taken. An empty list gives -1 whatever was stored, so callers must
// check for that before using the result as an index.
INSTANTIATE_TEST_SUITE_P(zones, ResolveZoneIndexTest,
                         testing::Values(IndexRow{"StoredFirst", 0, 3, 0, 0},
                                         IndexRow{"StoredLast", 2, 3, 0, 2},
                                         IndexRow{"PastEndZone1", 3, 3, 0, 0},
                                         IndexRow{"PastEndZone2", 7, 3, 1, 1},
                                         IndexRow{"NegativeZone1", -1, 3, 0, 0},
                                         IndexRow{"HugeZone2", 99999999999, 3, 1, 1},
                                         IndexRow{"Zone2OfOneEntry", 5, 1, 1, 0},
                                         IndexRow{"Zone2StoredOfTwo", 1, 2, 1, 1},
                                         IndexRow{"EmptyListZone1", 0, 0, 0, -1},
                                         IndexRow{"EmptyListZone2", 1, 0, 1, -1}),
                         test_support::PrintedName());

}  // namespace
}  // namespace zones
