// What Print Tape puts on paper, as plain values: how many lines a page holds, the printed
// form of a Tape line (its leading blanks dropped, right-aligned in 22 characters) and where
// the pages end. Knows nothing of printers; the printing loop draws what these give it.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tape {

// Width of the printed column: a line shorter than this is right-aligned in it.
constexpr std::size_t kPrintedWidth = 22;

// L: lines on a page that is `vertRes` device units tall, in a font whose lines are
// `lineHeight` apart (tmHeight + tmExternalLeading); nine lines' worth is left as margin.
// Never less than 1.
int PrintLinesPerPage(int vertRes, int lineHeight);

// A Tape line as printed: without its leading blanks, with blanks before it up to 22
// characters; 22 characters or more stand as they are.
std::string PrintedTapeLine(std::string_view tapeLine);

// Walks the printed lines down the pages. Row() is where the next line goes (1 is one line
// height below the top of the page, so y = Row() * H); after drawing it, LineDrawn() says
// whether that line filled the page, which must then be ended. PageOpen() says whether the
// current page holds lines not yet sent with a page end, so that the last page is ended only
// when something stands on it.
class PrintPager {
  public:
    explicit PrintPager(int linesPerPage);
    int Row() const { return row_; }
    bool LineDrawn();
    bool PageOpen() const { return row_ > 1; }

  private:
    int linesPerPage_;
    int row_ = 1;
};

// Every page of a Tape as printed, each a list of its printed lines from row 1; no page is
// empty, and an empty Tape gives no page.
std::vector<std::vector<std::string>> LayoutPrintedPages(std::span<const std::string> tapeLines,
                                                         int linesPerPage);

}  // namespace tape
