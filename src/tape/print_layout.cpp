#include "tape/print_layout.h"

#include <algorithm>

namespace tape {

namespace {

// Lines of the printer's font kept free of text on every page.
constexpr int kMarginLines = 9;

}  // namespace

int PrintLinesPerPage(int vertRes, int lineHeight) {
    // A page shorter than ten lines of the font, or a font that reports no height, still
    // carries the line just drawn: each line then gets a page of its own. Fewer than one
    // line would leave a page ending before anything stands on it, sending empty pages or
    // none at all, and a zero height cannot be divided by.
    if (lineHeight <= 0) return 1;
    return std::max(vertRes / lineHeight - kMarginLines, 1);
}

std::string PrintedTapeLine(std::string_view tapeLine) {
    const std::size_t first = tapeLine.find_first_not_of(' ');
    const std::string_view rest =
        first == std::string_view::npos ? std::string_view{} : tapeLine.substr(first);
    const std::size_t pad =
        rest.size() < kPrintedWidth ? kPrintedWidth - rest.size() : std::size_t{0};
    std::string line(pad, ' ');
    line += rest;
    return line;
}

PrintPager::PrintPager(int linesPerPage) : linesPerPage_(std::max(linesPerPage, 1)) {}

bool PrintPager::LineDrawn() {
    if (++row_ <= linesPerPage_) return false;
    row_ = 1;
    return true;
}

std::vector<std::vector<std::string>> LayoutPrintedPages(std::span<const std::string> tapeLines,
                                                         int linesPerPage) {
    std::vector<std::vector<std::string>> pages;
    PrintPager pager(linesPerPage);
    for (const std::string& line : tapeLines) {
        if (!pager.PageOpen()) pages.emplace_back();
        pages.back().push_back(PrintedTapeLine(line));
        pager.LineDrawn();
    }
    return pages;
}

}  // namespace tape
