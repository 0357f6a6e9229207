// A help page's HTML as the viewer shows it: the text with its paragraph ends, the spans of
// its styles, the paragraphs indented as lists and tables are, its links and where each leads.
#include "win/help_page/help_page.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace win::help_page {
// Read in a failure's message.
inline void PrintTo(const LinkTarget& t, std::ostream* os) {
    // Indexed by the enum's value, so the names must keep the order in which the kinds are
    // declared. A kind added without a name here would read past the array.
    const char* kinds[] = {"Web", "SamePage", "Page", "Outside"};
    *os << kinds[static_cast<int>(t.kind)] << " page \"" << t.page << "\" anchor \"" << t.anchor
        << "\"";
}
}  // namespace win::help_page

namespace {

using namespace win::help_page;

// Fields not named keep their defaults, so each of these styles differs from plain body text in
// one field only.
constexpr Style kBold{.bold = true};
constexpr Style kItalic{.italic = true};
constexpr Style kMono{.mono = true};
constexpr Style kTitle{.heading = 1};
// The index is the link's place in the page's list of links, counted from 0.
constexpr Style Link(int index) {
    return Style{.link = index};
}

// A styled span or an indented paragraph, by the text it covers.
struct Styled {
    // Holding the covered text instead of positions lets a case be written without counting
    // characters.
    std::wstring text;
    Style style;
    bool operator==(const Styled&) const = default;
};
// The indent moves the whole paragraph; the offset moves its lines after the first further in, so
// that wrapped text lines up behind a bullet or under a table cell.
struct Indented {
    std::wstring text;
    long indent = 0;
    long offset = 0;
    bool operator==(const Indented&) const = default;
};

// GoogleTest finds PrintTo through the argument's namespace, so each overload must stay in the
// namespace of its type.
void PrintTo(const Styled& s, std::ostream* os) {
    *os << ::testing::PrintToString(s.text) << " bold " << s.style.bold << " italic "
        << s.style.italic << " mono " << s.style.mono << " heading " << s.style.heading << " link "
        << s.style.link;
}
void PrintTo(const Indented& p, std::ostream* os) {
    *os << ::testing::PrintToString(p.text) << " indent " << p.indent << " offset " << p.offset;
}

// Every field after the name is compared, so an empty list states that the page must yield none of
// that kind.
struct Case {
    const char* name;
    std::wstring html;
    // A paragraph ends in a single \r, a blank line between blocks adds a second, and the last
    // paragraph has none.
    std::wstring text;
    std::vector<Styled> styled;  // the spans of any style but plain body text
    // Paragraphs with neither indent nor offset are not listed, as the headings case shows.
    std::vector<Indented> paragraphs;
    std::vector<std::string> links;
    std::vector<LinkTarget> targets;  // of each link
    // From an element's id to the position in the text where it starts: the h1 that opens a page
    // gives 0.
    std::map<std::string, long> anchors;
};

using Kind = LinkTarget::Kind;

// A table row's offset is one tab stop for each cell before its last, so three cells give 2 *
// kTabStop. An unknown entity and a lone ampersand stay as written. A parent folder, a backslash
// or a drive letter makes a link Outside, with page and anchor left empty.
const Case kCases[] = {
    {"EntitiesAndWhiteSpace",
     L"<head><title>Not shown</title></head><!-- nor this -->\n<p>Tom   &amp;\n Jerry &lt;b&gt;, "
     L"caf&#233; &#x263A; &bogus; & alone</p>",
     L"Tom & Jerry <b>, caf\u00E9 \u263A &bogus; & alone",
     {},
     {},
     {},
     {},
     {}},
    {"Lists",
     L"<ul><li>One</li><li><b>Two</b> more</li></ul>",
     L"\u2022  One\r\u2022  Two more",
     {{L"Two", kBold}},
     {{L"\u2022  One\r", kListIndent, kBulletWidth},
      {L"\u2022  Two more", kListIndent, kBulletWidth}},
     {},
     {},
     {}},
    {"TablesOnTabStops",
     L"<table><tr><th>Key</th><td>Does</td></tr>\n"
     L"<tr><td>F1</td><td><i>Help</i></td><td>x</td></tr></table>",
     L"Key\tDoes\rF1\tHelp\tx",
     {{L"Key", kBold}, {L"Help", kItalic}},
     // A row's lines after the first go on under its last cell.
     {{L"Key\tDoes\r", 0, kTabStop}, {L"F1\tHelp\tx", 0, 2 * kTabStop}},
     {},
     {},
     {}},
    {"HeadingsCodeAndPre",
     L"<h1 id=\"top\">Title</h1><p><code>F1</code> opens help</p><pre>a  b\nc</pre>",
     L"Title\r\rF1 opens help\r\ra  b\rc",
     {{L"Title", kTitle}, {L"F1", kMono}, {L"a  b\rc", kMono}},
     {},
     {},
     {},
     {{"top", 0}}},
    {"LinksInTheFolderOnThePageAndOnTheWeb",
     L"<p>See <a href='keys.html#f1'>keys</a>, <a href=#top>the top</a> or "
     L"<a href=\"https://example.com/\">the web</a>.</p>",
     L"See keys, the top or the web.",
     {{L"keys", Link(0)}, {L"the top", Link(1)}, {L"the web", Link(2)}},
     {},
     {"keys.html#f1", "#top", "https://example.com/"},
     {{Kind::Page, "keys.html", "f1"}, {Kind::SamePage, "", "top"}, {Kind::Web, "", ""}},
     {}},
    {"LinksOutsideTheHelpFolder",
     L"<p><a href=\"../secret.html\">up</a> <a href=\"sub\\page.html\">down</a> "
     L"<a href=\"C:page.html#x\">drive</a></p>",
     L"up down drive",
     {{L"up", Link(0)}, {L"down", Link(1)}, {L"drive", Link(2)}},
     {},
     {"../secret.html", "sub\\page.html", "C:page.html#x"},
     {{Kind::Outside, "", ""}, {Kind::Outside, "", ""}, {Kind::Outside, "", ""}},
     {}},
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class HelpPage : public ::testing::TestWithParam<Case> {};

TEST_P(HelpPage, RendersAsTheViewerShowsIt) {
    const Case& c = GetParam();
    const Rendered page = Render(c.html);
    EXPECT_EQ(page.text, c.text);

    // The spans cover the text, each character once, in order.
    long at = 0;
    std::vector<Styled> styled;
    for (const Span& s : page.spans) {
        // A gap or an overlap between spans fails here. In Lists, "Two" covers 10 to 13, so the
        // span before it must end at 10 and the one after it must start at 13.
        EXPECT_EQ(s.start, at);
        EXPECT_LT(s.start, s.end);
        at = s.end;
        if (s.style != Style{})
            styled.push_back({page.text.substr(s.start, s.end - s.start), s.style});
    }
    // Spans that stop short of the text's end would pass the loop, so the last end is checked too.
    EXPECT_EQ(at, static_cast<long>(page.text.size()));
    EXPECT_EQ(styled, c.styled);

    std::vector<Indented> paragraphs;
    // The end is exclusive but takes in the closing \r, which is why the first bullet's expected
    // text carries one and the last bullet's does not.
    for (const Paragraph& p : page.paragraphs)
        paragraphs.push_back({page.text.substr(p.start, p.end - p.start), p.indent, p.offset});
    EXPECT_EQ(paragraphs, c.paragraphs);

    EXPECT_EQ(page.links, c.links);
    std::vector<LinkTarget> targets;
    // The target is worked out from the link as written in the page: keys.html#f1 splits at the #
    // into page and anchor, while #top leaves the page empty.
    for (const std::string& link : page.links) targets.push_back(TargetOf(link));
    EXPECT_EQ(targets, c.targets);
    EXPECT_EQ(page.anchors, c.anchors);
}

INSTANTIATE_TEST_SUITE_P(Cases, HelpPage, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& c) {
                             // GoogleTest accepts only letters, digits and underscores in this
                             // name and needs it to be unique, which limits what a case can be
                             // called.
                             return std::string(c.param.name);
                         });

}  // namespace
