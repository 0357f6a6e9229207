/*
 * Checks how a tape's lines become printed pages: how many lines fit a page, how one line is
 * padded, and how lines are split into pages. The tests are table-driven, so a new case is usually
 * one more row in a table. Each row of the page table runs twice, once against the function that
 * builds all the pages and once against a pager stepped line by line, which holds the two to the
 * same page breaks. The helpers build tape lines and the pages expected from them, and hold no
 * state between tests.
 */
#include "tape/print_layout.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/case_name.h"

namespace {

using Lines = std::vector<std::string>;
using Pages = std::vector<Lines>;

std::string Blanks(std::size_t n) {
    return std::string(n, ' ');
}

// A new Tape with one step written, as the list box holds it.
const Lines kNewTapeWithOneLine = [] {
    // Fourteen one-blank lines plus the two below make sixteen, the count that the page sizes of
    // 16 and 59 are chosen around.
    Lines lines(14, " ");
    lines.push_back("UNTITLED");
    lines.push_back(Blanks(30) + "1:30 +");
    return lines;
}();

// The three leading blanks have to be stripped before alignment, so these lines also exercise the
// padding. A count of zero gives an empty tape.
Lines Numbered(int count) {
    Lines lines;
    for (int i = 1; i <= count; ++i) lines.push_back("   " + std::to_string(i) + " +");
    return lines;
}

// ---- Lines per page --------------------------------------------------------------------------

struct PerPageCase {
    const char* name;
    int vertRes;
    int lineHeight;
    int expected;
    // GoogleTest finds this friend through the argument's type and prints the row's name instead
    // of its raw bytes.
    friend void PrintTo(const PerPageCase& row, std::ostream* os) { *os << row.name; }
};

class PrintLinesPerPage : public ::testing::TestWithParam<PerPageCase> {};

TEST_P(PrintLinesPerPage, LeavesNineLinesOfMargin) {
    EXPECT_EQ(tape::PrintLinesPerPage(GetParam().vertRes, GetParam().lineHeight),
              GetParam().expected);
}

// For the first row, 13699 / 194 truncates to 70, and 70 - 9 gives 61. The result never drops
// below 1 in these rows, even with a zero or negative line height, so a zero height must not reach
// the division.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintLinesPerPage,
    ::testing::Values(PerPageCase{"A4DejaVuMono10At1200Dpi", 13699, 194, 61},
                      // The quotient truncates before the margin is taken off.
                      PerPageCase{"Truncates", 1199, 100, 2}, PerPageCase{"TenLines", 1000, 100, 1},
                      // Ten lines or fewer: every line ends a page, none is lost.
                      PerPageCase{"NineLines", 999, 100, 1}, PerPageCase{"NoHeight", 0, 100, 1},
                      PerPageCase{"FontWithoutHeight", 6814, 0, 1},
                      PerPageCase{"NegativeHeight", 6814, -100, 1}),
    test_support::PrintedName());

// ---- The printed line ------------------------------------------------------------------------

struct LineCase {
    const char* name;
    std::string tapeLine;
    std::string expected;
    friend void PrintTo(const LineCase& row, std::ostream* os) { *os << row.name; }
};

class PrintedTapeLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(PrintedTapeLine, RightAlignsInTwentyTwoCharacters) {
    EXPECT_EQ(tape::PrintedTapeLine(GetParam().tapeLine), GetParam().expected);
}

// Padding counts what is left after the leading blanks go: "  a b  " keeps five characters and
// gets 17 blanks, making 22. A line of 22 or more gets no padding and is not cut, so 47 characters
// stay 47.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintedTapeLine,
    ::testing::Values(
        LineCase{"LeadIn", " ", Blanks(22)}, LineCase{"Empty", "", Blanks(22)},
        LineCase{"Separator", Blanks(38) + "      ", Blanks(22)},
        LineCase{"Title", "UNTITLED", Blanks(14) + "UNTITLED"},
        LineCase{"WrittenLine", Blanks(30) + "1:30 +", Blanks(16) + "1:30 +"},
        // Only leading blanks go; those inside and at the end are the line's own.
        LineCase{"InnerBlanks", "  a b  ", Blanks(17) + "a b  "},
        LineCase{"TwentyOne", Blanks(3) + std::string(21, 'x'), " " + std::string(21, 'x')},
        LineCase{"TwentyTwo", Blanks(3) + std::string(22, 'x'), std::string(22, 'x')},
        LineCase{"TwentyThree", std::string(23, 'x'), std::string(23, 'x')},
        LineCase{"FullTapeLine", Blanks(2) + std::string(47, 'x'), std::string(47, 'x')}),
    test_support::PrintedName());

// ---- Pages -----------------------------------------------------------------------------------

struct PagesCase {
    const char* name;
    Lines tapeLines;
    // Zero or negative values are allowed and must act as one line per page.
    int linesPerPage;
    Pages expected;
    friend void PrintTo(const PagesCase& row, std::ostream* os) { *os << row.name; }
};

class LayoutPrintedPages : public ::testing::TestWithParam<PagesCase> {};

TEST_P(LayoutPrintedPages, FillsEachPageToItsLastLine) {
    const PagesCase& c = GetParam();
    EXPECT_EQ(tape::LayoutPrintedPages(c.tapeLines, c.linesPerPage), c.expected);
}

// The printing loop's own walk: rows from 1, a page end after each full page, and a last page
// left to end only when something stands on it.
TEST_P(LayoutPrintedPages, PagerEndsEveryPageOnce) {
    const PagesCase& c = GetParam();
    tape::PrintPager pager(c.linesPerPage);
    int pageEnds = 0;
    for (const Lines& page : c.expected) {
        for (std::size_t i = 0; i < page.size(); ++i) {
            // The row is read before LineDrawn, which moves the pager on. After a page end it must
            // be back at 1, since i restarts with each expected page.
            EXPECT_EQ(pager.Row(), static_cast<int>(i) + 1) << "page " << pageEnds + 1;
            if (pager.LineDrawn()) ++pageEnds;
        }
    }
    // With 17 lines at 8 per page, two ends are counted and the open third page adds one. With 16
    // lines nothing is left open, so the total stays 2. An empty tape must leave a new pager with
    // no open page.
    const int pages = pageEnds + (pager.PageOpen() ? 1 : 0);
    EXPECT_EQ(pages, static_cast<int>(c.expected.size()));
}

// The text comes from the function tested above, so this case checks only the division into pages.
Pages OneLinePerPage(const Lines& tapeLines) {
    Pages pages;
    for (const std::string& line : tapeLines) pages.push_back({tape::PrintedTapeLine(line)});
    return pages;
}

// perPage must not be zero because it is a divisor, so the cases with 0 and -8 lines per page pass
// 1 here.
Pages NumberedPages(int count, int perPage) {
    Pages pages;
    for (int i = 1; i <= count; ++i) {
        if ((i - 1) % perPage == 0) pages.emplace_back();
        // Both widths come to 22: 19 blanks with "1 +", or 18 with "10 +". This holds for counts
        // up to 99.
        pages.back().push_back(Blanks(i < 10 ? 19 : 18) + std::to_string(i) + " +");
    }
    return pages;
}

// The outer braces make the sixteen lines a single page.
const Pages kNewTapeWithOneLinePrinted = {[] {
    Lines page(14, Blanks(22));
    page.push_back(Blanks(14) + "UNTITLED");
    page.push_back(Blanks(16) + "1:30 +");
    return page;
}()};

INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutPrintedPages,
    ::testing::Values(
        PagesCase{"NewTapeOnOnePage", kNewTapeWithOneLine, 59, kNewTapeWithOneLinePrinted},
        // Sixteen lines on pages of sixteen, or of eight: no empty page after the last.
        PagesCase{"NewTapeFillsThePage", kNewTapeWithOneLine, 16, kNewTapeWithOneLinePrinted},
        PagesCase{"ExactMultiple", Numbered(16), 8, NumberedPages(16, 8)},
        PagesCase{"OneOver", Numbered(17), 8, NumberedPages(17, 8)},
        PagesCase{"OneShort", Numbered(15), 8, NumberedPages(15, 8)},
        PagesCase{"OneLinePerPage", kNewTapeWithOneLine, 1, OneLinePerPage(kNewTapeWithOneLine)},
        PagesCase{"NoLinesPerPage", Numbered(3), 0, NumberedPages(3, 1)},
        PagesCase{"NegativeLinesPerPage", Numbered(3), -8, NumberedPages(3, 1)},
        PagesCase{"LongLine",
                  {std::string(30, 'x'), "1 +"},
                  59,
                  {{std::string(30, 'x'), Blanks(19) + "1 +"}}},
        PagesCase{"EmptyTape", {}, 59, {}}),
    test_support::PrintedName());

}  // namespace
