/*
 * Runs the calculator, sum and total forms of the command line on temporary streams and compares
 * the output, the error text and the exit status. Calc and Sum wrap the common calls, and RunForm
 * is used directly where a test passes file names, which it first writes into a TempDir. TapeLines
 * splits tape bytes with tape::SplitTapeFile, giving the tests a second reading to hold the tapes
 * written by Sum and the totals found by cli::Total against. Refusals and a final "Overflow" both
 * go with status 1, but the overflow is printed as output, not as an error.
 */
#include "cli/forms.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "cli/lines.h"
#include "cli_helpers.h"
#include "support/temp_dir.h"
#include "tape_text/file_lines.h"

namespace {

using cli_test::Calc;
using cli_test::Result;
using cli_test::RunForm;
using cli_test::Sum;

void WriteFile(const std::string& path, const std::string& bytes) {
    // Binary mode keeps CR LF, lone line feeds and NUL bytes as the test spells them. The stream
    // is a temporary, so the file is flushed and closed by the end of this statement, before a
    // form opens it.
    std::ofstream(path, std::ios::binary) << bytes;
}

struct CalcCase {
    const char* keys;
    const char* shown;
    int status;
};

class CalcForm : public ::testing::TestWithParam<CalcCase> {};

TEST_P(CalcForm, PrintsWhatTheDisplayShows) {
    const Result r = Calc(GetParam().keys);
    EXPECT_EQ(r.out, std::string(GetParam().shown) + "\n");
    // The error stream stays empty even for the rows that end in "Overflow"; there only the status
    // tells of the failure.
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, GetParam().status);
}

// A time divided by a time is a plain number: 3600 / 1800 shows 2, not :02. Units can overflow
// without an operator, as 27777h47m is 99997200 + 2820 = 100000020 seconds. The status follows the
// final display, so the last row, which overflows and then computes 5+5, ends with 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, CalcForm,
    ::testing::Values(CalcCase{"1:30+45=", ":02:15", 0}, CalcCase{"1h30m=", "1:30:00", 0},
                      CalcCase{"1:00:00/30:00=", "2", 0}, CalcCase{"10/3=", ":03.33", 0},
                      CalcCase{"5-10=", ":-5", 0}, CalcCase{"1H30M+h", "1.500000", 0},
                      CalcCase{"1;30+", ":01:30", 0}, CalcCase{"", "0", 0}, CalcCase{"12", "12", 0},
                      // While building, the Display reads 0 after a
                      // refused colon; DisplayText keeps 2:00:00.
                      CalcCase{"2h:", "0", 0}, CalcCase{"99999999*2=", "Overflow", 1},
                      CalcCase{"27777h47m", "Overflow", 1}, CalcCase{"99999999*2=5+5=", ":10", 0}));

TEST(CalcForm, RefusesWhatIsNoKeyBeforeTypingAnything) {
    // Positions count from 1, so the blank in the first row is character 5. The keys are
    // std::string because one row holds a NUL, which would end a C string early.
    for (const auto& [keys, message] : std::vector<std::pair<std::string, std::string>>{
             {"1:30 + 45", "hourmill: --calc:5: not a calculator key: ' '\n"},
             {"5x", "hourmill: --calc:2: not a calculator key: 'x'\n"},
             {std::string("1\0", 2), "hourmill: --calc:2: not a calculator key: '\\x00'\n"},
             {"1\b", "hourmill: --calc:2: not a calculator key: '\\x08'\n"},
             {"1\r", "hourmill: --calc:2: not a calculator key: '\\x0d'\n"},
             {"\x1b", "hourmill: --calc:1: not a calculator key: '\\x1b'\n"},
         }) {
        const Result r = Calc(keys);
        EXPECT_EQ(r.status, 1) << keys;
        // No output at all is expected, even where valid keys come before the bad one.
        EXPECT_EQ(r.out, "") << keys;
        EXPECT_EQ(r.err, message) << keys;
    }
}

struct SumCase {
    const char* name;
    std::string input;
    std::string out;
    // Empty when the input is accepted; otherwise the whole message, with the output then empty.
    std::string err;
};

class SumForm : public ::testing::TestWithParam<SumCase> {};

TEST_P(SumForm, AddsItsLinesOrRefusesTheFirstBadOne) {
    const Result r = Sum(GetParam().input);
    EXPECT_EQ(r.out, GetParam().out);
    EXPECT_EQ(r.err, GetParam().err);
    // The status is derived from the other two fields: 0 only when no error is expected and the
    // sum does not overflow.
    EXPECT_EQ(r.status, GetParam().err.empty() && GetParam().out != "Overflow\n" ? 0 : 1);
}

// Blank lines and # lines add nothing but still count in line numbers. In UnitsAndFractions the
// sum is 5400 + 9000 + 45 + 0.25 + 5415.5 = 19860.75 seconds, or 5:31:00.75. The Nul row splits
// its literal after \0 so that the following 5 is not taken into the octal escape, and passes the
// length 9 because the NUL would otherwise end the string.
INSTANTIATE_TEST_SUITE_P(
    Cases, SumForm,
    ::testing::Values(
        SumCase{"Plain", "1:30\n45\n", ":02:15\n", ""},
        SumCase{"UnitsAndFractions", "1h30m\n2.5h\n45s\n.25\n1:30:15.5\n", "5:31:00.75\n", ""},
        SumCase{"CrLfAndNoLastLineEnd", "1:30\r\n45\r\n1:00", ":03:15\n", ""},
        SumCase{"BlanksAndComments", "\n  \t\n# week 1\n  # 9:00\n  1:30  \n\r\n45\n", ":02:15\n",
                ""},
        SumCase{"Nothing", "", ":00\n", ""},
        SumCase{"ZeroHoursThenMinutes", "0h30m\n", ":30:00\n", ""},
        SumCase{"NotATime", "1:30\n45\nabc\n5\n", "", "hourmill: -:3: not a time: 'abc'\n"},
        SumCase{"Negative", "-5\n", "", "hourmill: -:1: not a time: '-5'\n"},
        SumCase{"Operator", "1+2\n", "", "hourmill: -:1: not a time: '1+2'\n"},
        SumCase{"BlankInside", "1 30\n", "", "hourmill: -:1: not a time: '1 30'\n"},
        SumCase{"TwoPoints", "1.2.3\n", "", "hourmill: -:1: not a time: '1.2.3'\n"},
        SumCase{"FourPieces", "1:2:3:4\n", "", "hourmill: -:1: not a time: '1:2:3:4'\n"},
        SumCase{"NumberAfterUnits", "1h30\n", "", "hourmill: -:1: not a time: '1h30'\n"},
        SumCase{"ColonWhileBuilding", "1h30:00\n", "", "hourmill: -:1: not a time: '1h30:00'\n"},
        SumCase{"UnitAlone", "h\n", "", "hourmill: -:1: not a time: 'h'\n"},
        SumCase{"LongerThanTyping", "12345678901234567\n", "",
                "hourmill: -:1: not a time: '12345678901234567'\n"},
        SumCase{"Nul",
                std::string("1:30\n4\0"
                            "5\n",
                            9),
                "", "hourmill: -:2: not a time: '4\\x005'\n"},
        SumCase{"CrInside", "1\r5\n", "", "hourmill: -:1: not a time: '1\\x0d5'\n"},
        SumCase{"Overflow", "27777:00:00\n27777:00:00\n1\n", "Overflow\n", ""}),
    [](const auto& param) { return param.param.name; });

TEST(SumForm, TakesFilesInTurnAndDashForTheInput) {
    test_support::TempDir dir;
    WriteFile(dir.At("a.txt"), "1:00\n");
    WriteFile(dir.At("b.txt"), "2:00\n");
    const Result r = RunForm(
        [&](const cli::Streams& io) {
            // The dash takes the 30 seconds that RunForm puts on the input stream, between the two
            // files: 60 + 30 + 120 = 210 seconds.
            return cli::Sum({dir.At("a.txt"), "-", dir.At("b.txt")}, false, io);
        },
        "30\n");
    EXPECT_EQ(r.out, ":03:30\n");
    EXPECT_EQ(r.status, 0);
}

TEST(SumForm, NamesTheFileAndLineOfABadLine) {
    test_support::TempDir dir;
    WriteFile(dir.At("a.txt"), "1:00\n");
    WriteFile(dir.At("b.txt"), "2:00\n\n2;00x\n");
    const Result r = RunForm([&](const cli::Streams& io) {
        return cli::Sum({dir.At("a.txt"), dir.At("b.txt")}, true, io);
    });
    EXPECT_EQ(r.out, "");
    // Line numbers start again with each file and include the empty line, hence 3. The text is
    // quoted as it was written, with its semicolon.
    EXPECT_EQ(r.err, "hourmill: " + dir.At("b.txt") + ":3: not a time: '2;00x'\n");
    EXPECT_EQ(r.status, 1);
}

TEST(SumForm, AFileThatCannotBeReadGetsTheSystemsReason) {
    test_support::TempDir dir;
    WriteFile(dir.At("a.txt"), "1:00\n");
    const std::string missing = dir.At("missing.txt");
    const Result r = RunForm([&](const cli::Streams& io) {
        return cli::Sum({dir.At("a.txt"), missing}, false, io);
    });
    EXPECT_EQ(r.out, "");
    // The reason is taken from strerror rather than spelled out, since its wording depends on the
    // platform's C library.
    EXPECT_EQ(r.err, "hourmill: " + missing + ": " + std::strerror(ENOENT) + "\n");
    EXPECT_EQ(r.status, 1);
}

// A line of 10 MB is kept only in part: a time with 10 MB of blanks after it is still a time,
// and 10 MB of digits are none, quoted in part.
TEST(SumForm, ALineOfTenMegabytesIsReadInPart) {
    const std::string blanks(10'000'000, ' ');
    EXPECT_EQ(Sum("1:30" + blanks + "\n45\n").out, ":02:15\n");
    const Result r = Sum("45\n" + std::string(10'000'000, '7') + "\n");
    EXPECT_EQ(r.out, "");
    // The quotation is cut to 60 characters and marked with dots, so a huge line cannot flood the
    // error stream.
    EXPECT_EQ(r.err, "hourmill: -:2: not a time: '" + std::string(60, '7') + "...'\n");
}

// The lines as the Tape reads a file: what --tape writes and what the window would open.
std::vector<std::string> TapeLines(std::string bytes) {
    std::vector<std::string> lines;
    tape::SplitTapeFile(bytes.data(), bytes.size(), static_cast<std::size_t>(-1),
                        [&](char* text, std::size_t length) {
                            lines.emplace_back(text, length);
                            return true;
                        });
    return lines;
}

TEST(TapeForm, WritesANewTapeAndTheStepsRightAligned) {
    const Result r = Sum("1:30\n45\n", true);
    EXPECT_EQ(r.status, 0);
    // A new tape opens with fourteen lines of one blank each, followed by its title.
    std::vector<std::string> expected(14, " ");
    expected.push_back("UNTITLED");
    for (const char* line : {"1:30 +", "45 +", ":02:15 =", ":02:15 T", "     "}) {
        const std::string text(line);
        // Pads to 22 columns, so "1:30 +" gets 16 blanks. A text longer than 22 would wrap the
        // unsigned subtraction, so entries in this list must stay within that width.
        expected.push_back(std::string(22 - text.size(), ' ') + text);
    }
    EXPECT_EQ(TapeLines(r.out), expected);
    // One line feed after each line, none before it.
    EXPECT_EQ(r.out.back(), '\n');
    EXPECT_EQ(r.out.find('\r'), std::string::npos);
}

TEST(TapeForm, ItsTotalReadsBackWithTotal) {
    test_support::TempDir dir;
    const std::string times = "1:30\n45\n1h\n2.25m\n";
    const std::string total = Sum(times).out;
    // Pins the total to a known text first, so that the comparison below cannot pass with two
    // equally wrong results: 90 + 45 + 3600 + 135 = 3870 seconds.
    ASSERT_EQ(total, "1:04:30\n");
    WriteFile(dir.At("WEEK.TAP"), Sum(times, true).out);
    const Result r =
        RunForm([&](const cli::Streams& io) { return cli::Total(dir.At("WEEK.TAP"), io); });
    EXPECT_EQ(r.out, total);
    EXPECT_EQ(r.status, 0);
}

TEST(TapeForm, BadInputOrOverflowWritesNoTape) {
    // The bad line comes after two good ones, so nothing may be written until the whole input has
    // been accepted.
    Result r = Sum("1:30\n45\nx\n", true);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, 1);
    r = Sum("27777:00:00\n27777:00:00\n", true);
    EXPECT_EQ(r.out, "Overflow\n");
    EXPECT_EQ(r.status, 1);
}

// The last total, read the Tape's way however the file's lines fall across what is read at
// once: a line far longer than that, pieces of 49 characters ending at it, CR LF after them.
TEST(TotalForm, FindsTheLastTotalLineAsTheTapeReadsIt) {
    test_support::TempDir dir;
    struct Case {
        std::string bytes;
        std::string out;
    };
    // A run of a's whose length is a multiple of 49 leaves the text after it as a line of its own.
    // The last two rows aim at byte 100352, which is 49 * 2048. In the first of them 11 + 100303 +
    // 38 bytes come before the digits, so the total starts exactly there; in the second the a's
    // end there and the CR LF follows.
    const std::vector<Case> cases = {
        {"  1:30 +\n  :02:15 T\n    \n", ":02:15\n"},
        {"  :02:15 T\r\n  :03:00 T\r\n  x +\r\n", ":03:00\n"},
        {"  :02:15 T\n  :09:00 T", ":09:00\n"},
        {std::string("  :01:00 T\n \0 :02:00 T\n", 23), ":02:00\n"},
        // A long line's pieces: the last of them a total only when it is one.
        {std::string(49 * 5000, 'a') + "   :04:00 T\n", ":04:00\n"},
        {"  :01:00 T\n" + std::string(49 * 3000, 'a') + "\r\n  7 +\n", ":01:00\n"},
        {"  :01:00 T\n" + std::string(49 * 2047, 'a') + std::string(38, ' ') + ":05:00 T\r\n",
         ":05:00\n"},
        {"  :01:00 T\n" + std::string(49 * 2048 - 11, 'a') + "\r\n   :06:00 T\n", ":06:00\n"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        WriteFile(dir.At("t.tap"), cases[i].bytes);
        const Result r =
            RunForm([&](const cli::Streams& io) { return cli::Total(dir.At("t.tap"), io); });
        EXPECT_EQ(r.out, cases[i].out) << "case " << i;
        // The same as the Tape's reading of the whole file at once.
        std::string expected;
        for (const std::string& line : TapeLines(cases[i].bytes)) {
            // The letters x and a mark the filler in these rows, so a line containing either is
            // not counted as a total. Later matches overwrite earlier ones, which leaves the last
            // total.
            if (line.size() > 2 && line.substr(line.size() - 2) == " T" &&
                line.find('x') == std::string::npos && line.find('a') == std::string::npos) {
                expected = line.substr(line.find_first_not_of(' '));
                // Drops the trailing blank and T, so that "  :02:15 T" becomes ":02:15".
                expected.resize(expected.size() - 2);
            }
        }
        // Checks the table itself against the splitter, so a row with a wrong expectation fails
        // here even if cli::Total agrees with it.
        EXPECT_EQ(expected + "\n", cases[i].out) << "case " << i;
    }
}

TEST(TotalForm, SaysWhenThereIsNone) {
    test_support::TempDir dir;
    WriteFile(dir.At("t.tap"), " \nUNTITLED\n   1:30 +\n");
    Result r = RunForm([&](const cli::Streams& io) { return cli::Total(dir.At("t.tap"), io); });
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "hourmill: " + dir.At("t.tap") + ": no total line\n");
    EXPECT_EQ(r.status, 1);
    // A file that cannot be opened is reported with the system's reason, distinct from a readable
    // file that has no total, though both end with status 1.
    r = RunForm([&](const cli::Streams& io) { return cli::Total(dir.At("none.tap"), io); });
    EXPECT_EQ(r.err, "hourmill: " + dir.At("none.tap") + ": " + std::strerror(ENOENT) + "\n");
    EXPECT_EQ(r.status, 1);
}

}  // namespace
