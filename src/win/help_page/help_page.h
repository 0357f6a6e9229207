// A help page as formatted text: the subset of HTML the program's help pages are written in
// (paragraphs, headings, lists, tables on tab stops, bold, italic, code, links and element ids),
// rendered into plain text with the spans of its styles, the paragraphs whose lines are
// indented, and its links. Plain text logic, with no system behind it, so that any help viewer
// can show it.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace win::help_page {

// In twips: the columns of a table, and a list item's place and its bullet's width.
constexpr long kTabStop = 1900;
constexpr long kListIndent = 200;
constexpr long kBulletWidth = 260;

struct Style {
    bool bold = false;
    bool italic = false;
    bool mono = false;
    int heading = 0;  // 1, 2, 3; 0 for body text
    int link = -1;    // into Rendered::links
    bool operator==(const Style&) const = default;
};

struct Span {
    long start = 0;
    long end = 0;
    Style style;
    bool operator==(const Span&) const = default;
};

// A paragraph whose lines after the first are indented: a list item's lines go on beside its
// bullet, a table row's under its last cell.
struct Paragraph {
    long start = 0;
    long end = 0;
    long indent = 0;  // of every line, in twips
    long offset = 0;  // of the lines after the first, from there
    bool operator==(const Paragraph&) const = default;
};

struct Rendered {
    std::wstring text;  // paragraphs end in '\r', as a rich edit control counts them
    std::vector<Span> spans;
    std::vector<Paragraph> paragraphs;
    std::vector<std::string> links;       // as written in the page, in UTF-8
    std::map<std::string, long> anchors;  // element ids, where they start
};

Rendered Render(std::wstring_view html);

// Where a link leads: a web address (the system's browser opens it), a place on the same page,
// another page of the same folder (perhaps at an element), or outside the help folder, which a
// viewer does not follow: a link names no other folder or drive.
struct LinkTarget {
    enum class Kind { Web, SamePage, Page, Outside } kind = Kind::Outside;
    std::string page;
    std::string anchor;
    bool operator==(const LinkTarget&) const = default;
};

LinkTarget TargetOf(const std::string& href);

}  // namespace win::help_page
