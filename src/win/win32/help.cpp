// WinHelp: a help viewer of our own on the program's HTML help pages, in a window of its own,
// so that the program can close what it opened. The page is shown as formatted text in a
// read-only rich edit control, its links underlined and followed on a click.
//
// The viewer is no window of the program's: it has no owner, so a dialog that asked for help
// leaves it usable, and it keeps its state in itself, so that it can go after the platform.

#include <algorithm>
#include <cwchar>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "resources/help.h"
#include "win/regular_file.h"
#include "win/win.h"
#include "win/win32/backend.h"

// After the system's headers, which it builds on.
#include <richedit.h>

namespace win::win32 {

namespace {

constexpr const char* kViewerClass = "HourMillHelpViewer";
// The window property under which TakeKeys leaves a control's original procedure for PartProc to
// find.
constexpr const char* kOldProcProperty = "HourMillHelpKeys";
// 16 MiB. It bounds the file that ReadPage accepts and also serves as the text limit of the rich
// edit control.
constexpr std::size_t kMaxPageBytes = std::size_t{16} << 20;
// In twips: the columns of a table, and a list item's place and its bullet's width.
constexpr LONG kTabStop = 1900;
// A twip is a twentieth of a point, so list items stand in by 10 points and their further lines by
// 13 more.
constexpr LONG kListIndent = 200;
constexpr LONG kBulletWidth = 260;

// These numbers are given to the child windows as their ids and come back in the low word of
// WM_COMMAND's wParam.
enum ControlId { kBackId = 1, kContentsId, kCloseId, kTextId };
// Posted by the text to its viewer: follow the link of that number.
constexpr UINT kFollowLink = WM_APP + 1;

// ---- The page as formatted text ------------------------------------------------------------

struct Style {
    bool bold = false;
    bool italic = false;
    bool mono = false;
    int heading = 0;  // 1, 2, 3; 0 for body text
    int link = -1;    // into Rendered::links
    // Append uses the comparison to decide whether a character continues the last span, and
    // ShowPage uses it to pass over spans of plain body text.
    bool operator==(const Style&) const = default;
};

// A run of characters in one style, with end just past the last. The spans follow each other
// without gaps and cover the whole text, because each character enters through Append and leaves
// through PopBack.
struct Span {
    LONG start = 0;
    LONG end = 0;
    Style style;
};

// A paragraph whose lines after the first are indented: a list item's lines go on beside its
// bullet, a table row's under its last cell.
struct Paragraph {
    LONG start = 0;
    LONG end = 0;
    LONG indent = 0;  // of every line, in twips
    LONG offset = 0;  // of the lines after the first, from there
};

// What Renderer makes of a page and what the viewer keeps while showing it. Every position counts
// characters of text and is handed to the control as it is, so a paragraph end must stay a single
// character.
struct Rendered {
    std::wstring text;  // paragraphs end in '\r', as the rich edit control counts them
    std::vector<Span> spans;
    std::vector<Paragraph> paragraphs;
    std::vector<std::string> links;
    std::map<std::string, LONG> anchors;  // element ids, where they start
};

std::string Narrow(std::wstring_view s) {
    return Utf8FromWide(s);
}

// Only the letters A to Z change, and the length never does, so an offset found in the lowered
// copy fits the original too. Attribute depends on that.
std::wstring Lower(std::wstring s) {
    for (wchar_t& c : s)
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    return s;
}

// The value of an attribute in a tag's text, empty for none.
std::wstring Attribute(std::wstring_view tag, std::wstring_view name) {
    // The search runs on a lowered copy, while the value is cut from the original tag and so keeps
    // its case.
    const std::wstring lower = Lower(std::wstring(tag));
    for (std::size_t at = lower.find(name); at != std::wstring::npos;
         at = lower.find(name, at + 1)) {
        // The name must follow white space: a search for "id" passes over "data-id", where a
        // hyphen stands before it.
        if (at == 0 || !iswspace(lower[at - 1])) continue;
        std::size_t i = at + name.size();
        while (i < tag.size() && iswspace(tag[i])) ++i;
        // No equals sign means an attribute without a value or a longer name such as "idx", so the
        // search goes on.
        if (i >= tag.size() || tag[i] != L'=') continue;
        ++i;
        while (i < tag.size() && iswspace(tag[i])) ++i;
        if (i >= tag.size()) return {};
        const wchar_t quote = tag[i];
        if (quote == L'"' || quote == L'\'') {
            // Without a closing quote the value runs to the end of the tag.
            const std::size_t close = tag.find(quote, i + 1);
            return std::wstring(tag.substr(
                i + 1, close == std::wstring::npos ? std::wstring::npos : close - i - 1));
        }
        // An unquoted value ends at the next white space.
        std::size_t end = i;
        while (end < tag.size() && !iswspace(tag[end])) ++end;
        return std::wstring(tag.substr(i, end - i));
    }
    return {};
}

// The character of an entity's name ("amp", "#233", "#xE9"); 0 for one it does not know.
wchar_t Entity(std::wstring_view name) {
    // The transparent comparison lets a string_view be looked up without building a string. Names
    // are matched with their case, so "AMP" is unknown.
    static const std::map<std::wstring, wchar_t, std::less<>> kNamed = {
        {L"amp", L'&'},     {L"lt", L'<'},       {L"gt", L'>'},     {L"quot", L'"'},
        {L"apos", L'\''},   {L"nbsp", 0x00A0},   {L"copy", 0x00A9}, {L"mdash", 0x2014},
        {L"ndash", 0x2013}, {L"hellip", 0x2026}, {L"rarr", 0x2192}, {L"times", 0x00D7},
    };
    if (name.size() > 1 && name[0] == L'#') {
        // "#xE9" leaves the digits "E9", read in base 16 as 233; "#233" gives the same character
        // in base 10.
        const bool hex = name[1] == L'x' || name[1] == L'X';
        const std::wstring digits(name.substr(hex ? 2 : 1));
        wchar_t* end = nullptr;
        const unsigned long code = std::wcstoul(digits.c_str(), &end, hex ? 16 : 10);
        // Refuses "#x" with no digits, "#12z" with something left over, zero, which would read as
        // "unknown", and codes above 0xFFFF, which do not fit one wchar_t.
        if (digits.empty() || *end != L'\0' || code == 0 || code > 0xFFFF) return 0;
        return static_cast<wchar_t>(code);
    }
    const auto it = kNamed.find(name);
    return it == kNamed.end() ? 0 : it->second;
}

// Turns HTML into a Rendered in one pass. Render splits the input into tags and characters: Tag
// updates the current style and the paragraph state, and Char folds white space and appends in
// that style. Render moves the result out at its end, so a Renderer serves for one page.
class Renderer {
  public:
    Rendered Render(std::wstring_view html) {
        std::size_t i = 0;
        while (i < html.size()) {
            const wchar_t c = html[i];
            if (c == L'<') {
                if (html.substr(i, 4) == L"<!--") {
                    const std::size_t end = html.find(L"-->", i + 4);
                    // A comment that is never closed takes the rest of the page with it.
                    i = end == std::wstring_view::npos ? html.size() : end + 3;
                    continue;
                }
                const std::size_t end = html.find(L'>', i + 1);
                // A tag without its closing bracket ends the page here; the text gathered so far
                // is kept.
                if (end == std::wstring_view::npos) break;
                Tag(html.substr(i + 1, end - i - 1));
                i = end + 1;
            } else if (c == L'&') {
                const std::size_t end = html.find(L';', i + 1);
                // The semicolon must stand within ten characters of the ampersand, so a lone "&"
                // in running text does not reach for one far away. Whatever Entity does not know
                // is shown as written, starting with the ampersand itself.
                const wchar_t e = end != std::wstring_view::npos && end - i <= 10
                                      ? Entity(html.substr(i + 1, end - i - 1))
                                      : 0;
                if (e) {
                    Char(e);
                    i = end + 1;
                } else {
                    Char(c);
                    ++i;
                }
            } else {
                Char(c);
                ++i;
            }
        }
        // Closing tags leave blank lines after the last paragraph; they are taken off so that the
        // page does not scroll past its text.
        while (!out_.text.empty() && (out_.text.back() == L'\r' || out_.text.back() == L' '))
            PopBack();
        // A last list item or row was recorded with the paragraph end just removed, so its end is
        // drawn back to the text that remains.
        for (Paragraph& p : out_.paragraphs) p.end = std::min(p.end, Length());
        return std::move(out_);
    }

  private:
    LONG Length() const { return static_cast<LONG>(out_.text.size()); }

    // The single way into the text. It lengthens the last span when the style is unchanged and
    // otherwise opens a new one, which keeps the spans in order and without gaps.
    void Append(wchar_t c) {
        const LONG at = Length();
        out_.text.push_back(c);
        if (!out_.spans.empty() && out_.spans.back().end == at && out_.spans.back().style == style_)
            ++out_.spans.back().end;
        else
            out_.spans.push_back({at, at + 1, style_});
    }

    // The last character goes, and with it the end of its span.
    void PopBack() {
        out_.text.pop_back();
        // A span left empty is removed, so the last span always ends where the text does.
        if (--out_.spans.back().end == out_.spans.back().start) out_.spans.pop_back();
    }

    // Adds a character of the page's text. Outside preformatted text, a run of white space only
    // sets space_, and the single space it stands for is written when the next visible character
    // comes. White space before a paragraph end therefore never reaches the text.
    void Char(wchar_t c) {
        if (skip_ > 0) return;
        if (pre_ > 0) {
            // In preformatted text line feeds become paragraph ends and carriage returns are
            // dropped, so a CR LF pair makes one line end, not two.
            if (c == L'\n') {
                Append(L'\r');
            } else if (c != L'\r') {
                Append(c);
            }
            return;
        }
        if (iswspace(c)) {
            space_ = true;
            return;
        }
        // No space is written at the start of the page or of a line, after a tab, or after another
        // space.
        if (space_ && !out_.text.empty() && out_.text.back() != L'\r' &&
            out_.text.back() != L'\t' && out_.text.back() != L' ') {
            // The space before a link is not part of it.
            const int previous = out_.spans.empty() ? -1 : out_.spans.back().style.link;
            // The space keeps the link only when the character before it belongs to the same one.
            // In "see <a>the page</a>" the space after "see" is plain and the one after "the" is
            // underlined; the current link is put back once the space is written.
            const int link = std::exchange(style_.link, previous == style_.link ? style_.link : -1);
            Append(L' ');
            style_.link = link;
        }
        space_ = false;
        Append(c);
    }

    // Writes a tab or a bullet as it stands. Going through Char would fold its white space, and
    // clearing space_ keeps the page's own spacing from adding to it.
    void Text(std::wstring_view s) {
        for (wchar_t c : s) Append(c);
        space_ = false;
    }

    // The text so far ends in `lines` paragraph ends: 1 for a new line, 2 for a blank line.
    void Break(int lines) {
        space_ = false;
        // Nothing is added at the start, so a page never opens with blank lines.
        if (out_.text.empty()) return;
        while (!out_.text.empty() && out_.text.back() == L' ') PopBack();
        if (out_.text.empty()) return;
        int have = 0;
        // Ends already there count towards the number asked for. After "abc", a closing p adds
        // two, and the p that opens next finds two and adds none.
        for (auto it = out_.text.rbegin(); it != out_.text.rend() && *it == L'\r'; ++it) ++have;
        const Style kept = style_;
        // Paragraph ends are written in the plain style, so an open link or heading does not
        // spread over blank lines.
        style_ = Style{};
        for (; have < lines; ++have) Append(L'\r');
        style_ = kept;
    }

    // Takes a tag's text without its brackets. The order matters: line breaks come first, then the
    // change of style, then the bullet or tab, and last the element's id, so that each step sees
    // the position the earlier ones left.
    void Tag(std::wstring_view tag) {
        const bool closing = !tag.empty() && tag[0] == L'/';
        if (closing) tag.remove_prefix(1);
        std::size_t n = 0;
        while (n < tag.size() && (iswalnum(tag[n]))) ++n;
        const std::wstring name = Lower(std::wstring(tag.substr(0, n)));
        if (name == L"head" || name == L"style" || name == L"script" || name == L"title") {
            // The depth is counted because these elements nest: a title inside head raises it to
            // 2, and text shows again only when head closes too. A stray closing tag cannot take
            // it below 0.
            skip_ += closing ? -1 : 1;
            skip_ = std::max(skip_, 0);
            return;
        }
        if (skip_ > 0) return;
        const int blank = name == L"p" || name == L"ul" || name == L"ol" || name == L"table" ||
                                  name == L"pre" || name == L"div" || name == L"blockquote"
                              ? 2
                          : name == L"li" || name == L"tr" || name == L"dt" || name == L"dd" ? 1
                                                                                             : 0;
        const int heading =
            name.size() == 2 && name[0] == L'h' && name[1] >= L'1' && name[1] <= L'6'
                ? name[1] - L'0'
                : 0;
        if (heading) {
            Break(2);
            // Levels 4 to 6 look like level 3; SetFormat's table of sizes has no entry beyond it.
            style_.heading = closing ? 0 : std::min(heading, 3);
            // The text already ends in two paragraph ends by now unless it is empty, so this
            // second call leaves it as it is.
            if (closing) Break(2);
        } else if (blank) {
            Break(blank);
        }
        if (name == L"pre") {
            pre_ = std::max(0, pre_ + (closing ? -1 : 1));
            // Both depths are asked, so that in a code element inside pre the closing code tag
            // leaves the fixed-width face on until pre closes as well.
            style_.mono = pre_ > 0 || code_ > 0;
        } else if (name == L"code" || name == L"tt" || name == L"kbd") {
            code_ = std::max(0, code_ + (closing ? -1 : 1));
            style_.mono = pre_ > 0 || code_ > 0;
        } else if (name == L"b" || name == L"strong" || name == L"th") {
            bold_ = std::max(0, bold_ + (closing ? -1 : 1));
            style_.bold = bold_ > 0;
        } else if (name == L"i" || name == L"em") {
            italic_ = std::max(0, italic_ + (closing ? -1 : 1));
            style_.italic = italic_ > 0;
        } else if (name == L"a") {
            // Links do not nest: any a tag, opening or closing, ends the one before. One with only
            // an id starts no link but is still recorded as an anchor below.
            style_.link = -1;
            if (!closing) {
                const std::wstring href = Attribute(tag, L"href");
                if (!href.empty()) {
                    out_.links.push_back(Narrow(href));
                    // The number is the link's index in links; it travels through the span and the
                    // kFollowLink message back to that entry.
                    style_.link = static_cast<int>(out_.links.size()) - 1;
                }
            }
        } else if (name == L"br" && !closing) {
            // Appended directly and not through Break, so several br tags in a row each add a
            // line.
            Append(L'\r');
            space_ = false;
        } else if (name == L"tr" || name == L"li") {
            if (!closing) {
                // The break for this tag is already written, so blockStart_ is the first character
                // of the new item or row.
                cell_ = 0;
                blockStart_ = Length();
            } else if (blockStart_ >= 0) {
                Paragraph p{blockStart_, Length(), 0, 0};
                if (name == L"li") {
                    p.indent = kListIndent;
                    p.offset = kBulletWidth;
                } else {
                    // Later lines begin under the last cell: a row of three cells has two tabs
                    // before it, so the offset is 2 × 1900 = 3800 twips. A single cell gives 0.
                    p.offset = kTabStop * std::max(0, cell_ - 1);
                }
                out_.paragraphs.push_back(p);
                blockStart_ = -1;
            }
        }
        if (!closing && (name == L"td" || name == L"th")) {
            // A tab goes between cells, so the first cell of a row gets none.
            if (cell_++ > 0) Text(L"\t");
        } else if (!closing && name == L"li") {
            Text(L"\u2022  ");
        }
        if (!closing) {
            const std::wstring id = Attribute(tag, L"id");
            // The position lies after any break, bullet or tab of this element. When an id occurs
            // twice, emplace keeps the first.
            if (!id.empty()) out_.anchors.emplace(Narrow(id), Length());
        }
    }

    Rendered out_;
    Style style_;
    // Depths of open elements, except cell_, which counts the cells begun in the current row.
    int skip_ = 0, pre_ = 0, code_ = 0, bold_ = 0, italic_ = 0, cell_ = 0;
    // Start of the open item or row, -1 when there is none.
    LONG blockStart_ = -1;
    // White space was read but its single space is not written yet.
    bool space_ = false;
};

// ---- The viewer window ---------------------------------------------------------------------

struct Viewer {
    ::HWND* owner = nullptr;  // the platform's note of the open viewer
    ::HWND back = nullptr, contents = nullptr, close = nullptr, text = nullptr;
    ::HFONT font = nullptr;
    // Names in page, contentsPage and history carry no path; ShowPage looks them up in this
    // folder.
    std::string folder;
    std::string contentsPage;
    std::string page;
    std::vector<std::string> history;  // pages to go back to, the latest last
    // The page now in the control. Clicks and anchors are resolved against it, so it must always
    // match the control's text.
    Rendered shown;
    int pressedLink = -1;  // the link the mouse button went down on
};

// The state is attached in WM_NCCREATE and detached in WM_NCDESTROY. Outside that span the answer
// is null, which the window procedures check for.
Viewer* ViewerOf(::HWND hwnd) {
    return reinterpret_cast<Viewer*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

bool ReadPage(const std::string& path, std::wstring& html) {
    std::string bytes;
    // A file that cannot be read, or is beyond the limit, leaves html as it was.
    if (ReadRegularFile(path, kMaxPageBytes, bytes) != ReadStatus::Ok) return false;
    html = WideFromUtf8(bytes);
    return true;
}

// Formats a range by selecting it first, since the control applies SCF_SELECTION to its current
// selection. A range of 0 to -1 is the whole text. The selection stays there until the next call
// moves it.
void SetFormat(::HWND text, LONG start, LONG end, const Style& style) {
    CHARFORMAT2W format{};
    format.cbSize = sizeof format;
    format.dwMask =
        CFM_BOLD | CFM_ITALIC | CFM_FACE | CFM_SIZE | CFM_LINK | CFM_UNDERLINE | CFM_COLOR;
    format.dwEffects = (style.bold || style.heading ? CFE_BOLD : 0) |
                       (style.italic ? CFE_ITALIC : 0) |
                       (style.link >= 0 ? CFE_LINK | CFE_UNDERLINE : 0);
    format.crTextColor = style.link >= 0 ? RGB(0, 0, 160) : ::GetSysColor(COLOR_WINDOWTEXT);
    std::wcscpy(format.szFaceName, style.mono ? L"Courier New" : L"Tahoma");
    // In twips: 9 points of body text, headings larger.
    const int points[] = {9, 15, 12, 10};
    // A twentieth of a point is the unit: body text gets 9 × 20 = 180, and the largest heading 15
    // × 20 = 300.
    format.yHeight = points[style.heading] * 20;
    CHARRANGE range{start, end};
    ::SendMessageW(text, EM_EXSETSEL, 0, reinterpret_cast<::LPARAM>(&range));
    ::SendMessageW(text, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<::LPARAM>(&format));
}

// Table cells line up on tab stops wide enough for a command's name.
void SetTabStops(::HWND text) {
    PARAFORMAT2 para{};
    para.cbSize = sizeof para;
    para.dwMask = PFM_TABSTOPS;
    para.cTabCount = 8;
    // Eight stops, from 1900 to 15200 twips; Tag computes a row's offset from the same distance.
    for (int i = 0; i < para.cTabCount; ++i) para.rgxTabs[i] = kTabStop * (i + 1);
    CHARRANGE all{0, -1};
    ::SendMessageW(text, EM_EXSETSEL, 0, reinterpret_cast<::LPARAM>(&all));
    ::SendMessageW(text, EM_SETPARAFORMAT, 0, reinterpret_cast<::LPARAM>(&para));
}

void SetIndent(::HWND text, const Paragraph& p) {
    PARAFORMAT2 para{};
    para.cbSize = sizeof para;
    para.dwMask = PFM_STARTINDENT | PFM_OFFSET;
    para.dxStartIndent = p.indent;
    para.dxOffset = p.offset;
    CHARRANGE range{p.start, p.end};
    ::SendMessageW(text, EM_EXSETSEL, 0, reinterpret_cast<::LPARAM>(&range));
    ::SendMessageW(text, EM_SETPARAFORMAT, 0, reinterpret_cast<::LPARAM>(&para));
}

void ScrollTo(::HWND text, LONG at) {
    CHARRANGE range{at, at};
    ::SendMessageW(text, EM_EXSETSEL, 0, reinterpret_cast<::LPARAM>(&range));
    const LRESULT line = ::SendMessageW(text, EM_EXLINEFROMCHAR, 0, at);
    const LRESULT first = ::SendMessageW(text, EM_GETFIRSTVISIBLELINE, 0, 0);
    ::SendMessageW(text, EM_LINESCROLL, 0, line - first);
}

// Shows the page of the viewer's folder; false when it cannot be read.
bool ShowPage(Viewer& v, const std::string& page, const std::string& anchor) {
    std::wstring html;
    // The file is read before anything changes, so on failure the page on show and its state stay
    // as they were.
    if (!ReadPage(v.folder + "\\" + page, html)) return false;
    v.shown = Renderer().Render(html);
    v.page = page;
    ::SendMessageW(v.text, WM_SETREDRAW, FALSE, 0);
    ::SetWindowTextW(v.text, v.shown.text.c_str());
    // Order matters: the plain style covers the whole text first, and the spans then override
    // their parts of it. Redrawing is off meanwhile, as each step moves the selection. ScrollTo
    // comes last, which also leaves nothing selected.
    SetFormat(v.text, 0, -1, Style{});
    SetTabStops(v.text);
    for (const Span& s : v.shown.spans)
        if (s.style != Style{}) SetFormat(v.text, s.start, s.end, s.style);
    for (const Paragraph& p : v.shown.paragraphs) SetIndent(v.text, p);
    // An anchor the page lacks, or an empty one, shows the page from its top.
    const auto it = v.shown.anchors.find(anchor);
    ScrollTo(v.text, it == v.shown.anchors.end() ? 0 : it->second);
    ::SendMessageW(v.text, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(v.text, nullptr, TRUE);
    ::EnableWindow(v.back, !v.history.empty());
    return true;
}

// A link of a page: another page of the same folder (perhaps at an element), a place on this
// page, or a web address, which the system's browser opens.
void Follow(::HWND hwnd, Viewer& v, const std::string& href) {
    if (href.rfind("http://", 0) == 0 || href.rfind("https://", 0) == 0) {
        ::ShellExecuteA(hwnd, "open", href.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        return;
    }
    // "keys.html#quit" splits into the page "keys.html" and the anchor "quit". Both are copies,
    // which matters because href may be a string inside v.shown, and ShowPage replaces that.
    const std::size_t hash = href.find('#');
    const std::string page = href.substr(0, hash);
    const std::string anchor = hash == std::string::npos ? "" : href.substr(hash + 1);
    if (page.empty()) {
        const auto it = v.shown.anchors.find(anchor);
        // An anchor this page does not have leaves the view where it is. Moves within a page add
        // nothing to the history.
        if (it != v.shown.anchors.end()) ScrollTo(v.text, it->second);
        return;
    }
    // Only pages beside this one: a link names no other folder or drive.
    if (page.find_first_of("\\/:") != std::string::npos) return;
    const std::string from = v.page;
    // Pushed before the page is shown, because ShowPage enables the Back button by whether the
    // history is empty. When the page cannot be read the entry is taken off again.
    v.history.push_back(from);
    if (!ShowPage(v, page, anchor)) {
        v.history.pop_back();
        ::MessageBeep(MB_ICONEXCLAMATION);
    }
}

void GoBack(Viewer& v) {
    if (v.history.empty()) return;
    // Copied before the entry is popped, and popped before ShowPage, which looks at what is left
    // to decide on the Back button.
    const std::string page = v.history.back();
    v.history.pop_back();
    ShowPage(v, page, "");
}

// Escape and Ctrl+W close the viewer, Alt+Left goes back, whichever part has the keyboard.
bool ViewerKey(::HWND viewer, UINT msg, ::WPARAM key) {
    Viewer* v = ViewerOf(viewer);
    if (!v) return false;
    const bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
    const bool alt = ::GetKeyState(VK_MENU) < 0;
    // Ctrl with Alt is left alone, as AltGr on many keyboards reports both.
    if (msg == WM_KEYDOWN && ((key == VK_ESCAPE && !ctrl) || (key == 'W' && ctrl && !alt))) {
        ::DestroyWindow(viewer);
        return true;
    }
    // With Alt held the system sends WM_SYSKEYDOWN instead of WM_KEYDOWN.
    if (msg == WM_SYSKEYDOWN && key == VK_LEFT && alt) {
        GoBack(*v);
        return true;
    }
    return false;
}

// The link under a point of the text, or -1.
int LinkAt(const Viewer& v, ::POINT at) {
    ::POINTL point{at.x, at.y};
    // The control answers with the nearest character even for a point in empty space, so the point
    // is then compared with where that character and the next one stand.
    const auto c = static_cast<LONG>(
        ::SendMessageW(v.text, EM_CHARFROMPOS, 0, reinterpret_cast<::LPARAM>(&point)));
    // The character nearest the point: a click beyond it is on no link.
    ::POINTL from{}, to{};
    ::SendMessageW(v.text, EM_POSFROMCHAR, reinterpret_cast<::WPARAM>(&from), c);
    ::SendMessageW(v.text, EM_POSFROMCHAR, reinterpret_cast<::WPARAM>(&to), c + 1);
    // Left of the character is a miss, and so is right of where the next one begins, if that is on
    // the same line. At a line's end the next character is lower down and its x says nothing.
    if (at.x < from.x || (to.y == from.y && at.x > to.x)) return -1;
    for (const Span& s : v.shown.spans)
        if (s.style.link >= 0 && c >= s.start && c < s.end) return s.style.link;
    return -1;
}

int LinkUnderMouse(const Viewer& v) {
    ::POINT at;
    ::GetCursorPos(&at);
    ::ScreenToClient(v.text, &at);
    return LinkAt(v, at);
}

// Clicks on links are the viewer's own: a press and release on the same link, with no text
// selected in between, follows it.
bool TextMouse(::HWND text, UINT msg, ::LPARAM lParam) {
    Viewer* v = ViewerOf(::GetParent(text));
    // The buttons share PartProc, so their messages come here too and are passed on.
    if (!v || text != v->text) return false;
    // The coordinates are signed: while the control holds the mouse the point may lie left of it
    // or above it, and 0xFFFB must read as -5.
    const ::POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    switch (msg) {
        case WM_SETCURSOR:
            // This message carries no position, so the cursor is asked for its own.
            if (LinkUnderMouse(*v) < 0) return false;
            ::SetCursor(::LoadCursorA(nullptr, IDC_HAND));
            return true;
        case WM_LBUTTONDOWN:
            v->pressedLink = LinkAt(*v, at);
            // The control still gets the press, to start a selection with it.
            return false;
        case WM_LBUTTONUP: {
            // Cleared on every release, so a press on one link never pairs with a later release.
            const int link = std::exchange(v->pressedLink, -1);
            CHARRANGE selected{};
            ::SendMessageW(text, EM_EXGETSEL, 0, reinterpret_cast<::LPARAM>(&selected));
            if (link < 0 || link != LinkAt(*v, at) || selected.cpMin != selected.cpMax)
                return false;
            // The release goes to the control first, so that it lets the mouse go.
            ::PostMessageA(::GetParent(text), kFollowLink, static_cast<::WPARAM>(link), 0);
            return false;
        }
        default:
            return false;
    }
}

::LRESULT CALLBACK PartProc(::HWND hwnd, UINT msg, ::WPARAM wParam, ::LPARAM lParam) {
    // Read first, since the property is removed below on WM_NCDESTROY while the old procedure must
    // still receive that message.
    const auto old = reinterpret_cast<::WNDPROC>(::GetPropA(hwnd, kOldProcProperty));
    // Returns at once: the key may have destroyed the viewer, and this control with it.
    if ((msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) && ViewerKey(::GetParent(hwnd), msg, wParam))
        return 0;
    // Escape reaches the edit control as a character too, which it would beep at.
    if (msg == WM_CHAR && wParam == 0x1B) return 0;
    if ((msg == WM_SETCURSOR || msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP) &&
        TextMouse(hwnd, msg, lParam))
        return TRUE;
    if (msg == WM_NCDESTROY) {
        ::RemovePropA(hwnd, kOldProcProperty);
        ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
    }
    return old ? ::CallWindowProcW(old, hwnd, msg, wParam, lParam)
               : ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

void TakeKeys(::HWND part) {
    // Until the property is set, PartProc finds no old procedure and falls back to the system's
    // default.
    const LONG_PTR old =
        ::SetWindowLongPtrW(part, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PartProc));
    ::SetPropA(part, kOldProcProperty, reinterpret_cast<::HANDLE>(old));
}

void Layout(::HWND hwnd, Viewer& v) {
    ::RECT client;
    ::GetClientRect(hwnd, &client);
    // The height of the system font sets the size of the buttons. At 16 they are 28 high and
    // max(75, 80) = 80 wide, and the text begins at 12 + 28 = 40.
    const int base = HIWORD(::GetDialogBaseUnits());
    const int margin = 6;
    const int height = base * 7 / 4;
    const int width = std::max(75, base * 5);
    ::MoveWindow(v.back, margin, margin, width, height, TRUE);
    ::MoveWindow(v.contents, margin * 2 + width, margin, width, height, TRUE);
    ::MoveWindow(v.close, std::max<int>(margin * 3 + width * 2, client.right - margin - width),
                 margin, width, height, TRUE);
    const int top = margin * 2 + height;
    ::MoveWindow(v.text, 0, top, client.right, std::max<int>(0, client.bottom - top), TRUE);
    // The page keeps a margin from the control's edges.
    ::RECT page;
    ::GetClientRect(v.text, &page);
    ::InflateRect(&page, -10, -6);
    ::SendMessageW(v.text, EM_SETRECT, 0, reinterpret_cast<::LPARAM>(&page));
}

::HWND Button(::HWND parent, const char* text, int id, ::HFONT font) {
    ::HWND b = ::CreateWindowExA(0, "BUTTON", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 0, 0,
                                 parent, reinterpret_cast<::HMENU>(static_cast<INT_PTR>(id)),
                                 ::GetModuleHandleA(nullptr), nullptr);
    ::SendMessageA(b, WM_SETFONT, reinterpret_cast<::WPARAM>(font), FALSE);
    // Gives the button the viewer's keys, so Escape works while a button has the focus.
    TakeKeys(b);
    return b;
}

// Makes the parts when the viewer's window is created. A false answer makes ViewerProc refuse
// WM_CREATE, which destroys the window and frees its state.
bool Create(::HWND hwnd, Viewer& v) {
    // The rich edit control lives in a library of its own; without it there is no viewer.
    static const ::HMODULE rich = ::LoadLibraryA("riched20.dll");
    if (!rich) return false;
    v.font = static_cast<::HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    v.back = Button(hwnd, "&Back", kBackId, v.font);
    v.contents = Button(hwnd, "&Contents", kContentsId, v.font);
    v.close = Button(hwnd, "C&lose", kCloseId, v.font);
    v.text = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"RichEdit20W", L"",
                               WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE |
                                   ES_READONLY | ES_AUTOVSCROLL | ES_NOHIDESEL,
                               0, 0, 0, 0, hwnd,
                               reinterpret_cast<::HMENU>(static_cast<INT_PTR>(kTextId)),
                               ::GetModuleHandleA(nullptr), nullptr);
    if (!v.text) return false;
    ::SendMessageW(v.text, EM_SETBKGNDCOLOR, 0, ::GetSysColor(COLOR_WINDOW));
    ::SendMessageW(v.text, EM_EXLIMITTEXT, 0, static_cast<::LPARAM>(kMaxPageBytes));
    TakeKeys(v.text);
    // The parts were made without a size; this gives them their first one.
    Layout(hwnd, v);
    return true;
}

::LRESULT CALLBACK ViewerProc(::HWND hwnd, UINT msg, ::WPARAM wParam, ::LPARAM lParam) {
    Viewer* v = ViewerOf(hwnd);
    switch (msg) {
        case WM_NCCREATE: {
            // CreateWindowExA's last argument arrives here, and from now on the window owns the
            // Viewer.
            const auto* create = reinterpret_cast<const ::CREATESTRUCTA*>(lParam);
            ::SetWindowLongPtrA(hwnd, GWLP_USERDATA,
                                reinterpret_cast<LONG_PTR>(create->lpCreateParams));
            break;
        }
        case WM_CREATE:
            // An answer of -1 makes the system destroy the window, and CreateWindowExA returns
            // null.
            return v && Create(hwnd, *v) ? 0 : -1;
        case WM_SIZE:
            // A size that arrives before the text control exists has nothing to lay out.
            if (v && v->text) Layout(hwnd, *v);
            return 0;
        case WM_SETFOCUS:
            if (v && v->text) ::SetFocus(v->text);
            return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (ViewerKey(hwnd, msg, wParam)) return 0;
            break;
        case WM_COMMAND:
            if (!v) break;
            switch (LOWORD(wParam)) {
                case kBackId:
                    // The click put the keyboard on the button, which ShowPage may disable; the
                    // text takes the focus afterwards so that keys still reach the viewer.
                    GoBack(*v);
                    ::SetFocus(v->text);
                    return 0;
                case kContentsId:
                    if (v->page != v->contentsPage) Follow(hwnd, *v, v->contentsPage);
                    ::SetFocus(v->text);
                    return 0;
                case kCloseId:
                    ::DestroyWindow(hwnd);
                    return 0;

                default:
                    break;
            }
            break;
        case kFollowLink:
            // The message was posted, so another page may be on show by now; a number past its
            // links is ignored.
            if (v && wParam < v->shown.links.size()) Follow(hwnd, *v, v->shown.links[wParam]);
            return 0;
        case WM_NCDESTROY:
            if (v) {
                // The platform's note is cleared only if it names this window. While a creation is
                // failing, the note has not received the handle yet.
                if (v->owner && *v->owner == hwnd) *v->owner = nullptr;
                delete v;
                ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
            }
            break;
        default:
            break;
    }
    return ::DefWindowProcA(hwnd, msg, wParam, lParam);
}

bool RegisterViewer() {
    // The class is registered on the first call only, and a failure is remembered for the rest of
    // the run.
    static const bool registered = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = ViewerProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.hIcon = ::LoadIconA(wc.hInstance, "HOURMILL");
        wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<::HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = kViewerClass;
        return ::RegisterClassA(&wc) != 0;
    }();
    return registered;
}

// ---- Finding the pages ---------------------------------------------------------------------

std::vector<std::string> Folders() {
    // Folders that were set replace the default entirely; otherwise the pages are sought in "help"
    // beside the program.
    const std::vector<std::string>& chosen = P().help.folders;
    if (!chosen.empty()) return chosen;
    return {ProgramFolder() + "\\help"};
}

// The folder holding the page, or "" when none does.
std::string FolderOf(const char* page) {
    for (const std::string& folder : Folders()) {
        const DWORD attributes = ::GetFileAttributesA((folder + "\\" + page).c_str());
        // A directory of the page's name does not count. The first folder holding the page wins.
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            return folder;
    }
    return {};
}

const char* ContentsPage() {
    int count = 0;
    const resources::HelpTopic* topics = resources::HelpTopics(&count);
    // The first topic of the table is the contents page; an empty table falls back to a fixed
    // name.
    return count > 0 ? topics[0].file : "index.html";
}

const char* PageOf(UINT command, const char* keyword) {
    const char* page = nullptr;
    if (command == HELP_HELPONHELP) page = resources::FindHelpPage("Using Help");
    if (command == HELP_KEY && keyword) page = resources::FindHelpPage(keyword);
    // A keyword without a page, and the plain index command, lead to the contents page.
    return page ? page : ContentsPage();
}

void CloseViewer() {
    ::HWND& viewer = P().help.viewer;
    if (viewer && ::IsWindow(viewer)) ::DestroyWindow(viewer);
    // Destroying the window has already cleared the note through WM_NCDESTROY; this also drops a
    // handle whose window was gone before.
    viewer = nullptr;
}

// Carries out a help command: notes it, finds the page and its folder, opens the viewer or reuses
// the open one, and shows the page before bringing the window up. Answers FALSE for commands it
// does not handle and, after a message, when the page cannot be shown.
BOOL RunHelp(HWND hwnd, UINT command, const char* keyword) {
    Platform& p = P();
    // Noted before anything is decided, so refused commands are in the list too. The keyword is
    // kept only with HELP_KEY.
    p.help.asked.push_back({command, command == HELP_KEY && keyword ? keyword : ""});
    if (command == HELP_QUIT) {
        CloseViewer();
        return TRUE;
    }
    if (command != HELP_INDEX && command != HELP_HELPONHELP && command != HELP_KEY) return FALSE;
    const char* page = PageOf(command, keyword);
    const std::string folder = FolderOf(page);
    const auto missing = [&] {
        const std::string text = std::string("Help is not installed: cannot find ") + page + ".";
        MessageBox(hwnd, text.c_str(), "HourMill Help", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    };
    if (folder.empty() || !RegisterViewer()) return missing();
    ::HWND& viewer = p.help.viewer;
    if (!viewer || !::IsWindow(viewer)) {
        auto* v = new Viewer;
        // The window clears this note itself when the user closes it, so the next request makes a
        // new one.
        v->owner = &viewer;
        viewer = ::CreateWindowExA(0, kViewerClass, "HourMill Help", WS_OVERLAPPEDWINDOW,
                                   CW_USEDEFAULT, CW_USEDEFAULT, 560, 480, nullptr, nullptr,
                                   ::GetModuleHandleA(nullptr), v);
        // A window that failed to be made has freed its state as it went.
        if (!viewer) return missing();
    }
    Viewer& v = *ViewerOf(viewer);
    const std::string before = v.page;
    const std::string beforeFolder = v.folder;
    v.folder = folder;
    // When the contents page is not in the same folder, the Contents button leads to the page
    // asked for instead.
    v.contentsPage = FolderOf(ContentsPage()) == folder ? ContentsPage() : page;
    // A new viewer has no page yet and adds nothing; nor does asking again for the page on show.
    if (!before.empty() && (before != page || beforeFolder != folder)) v.history.push_back(before);
    if (!ShowPage(v, page, "")) {
        // A viewer made just now has nothing to show and is closed again, while one that already
        // had a page stays open.
        if (before.empty()) CloseViewer();
        return missing();
    }
    ::ShowWindow(viewer, SW_SHOWNORMAL);
    ::SetForegroundWindow(viewer);
    ::SetFocus(v.text);
    return TRUE;
}

}  // namespace

HelpState::~HelpState() {
    // DestroyWindow sends WM_NCDESTROY before it returns, and the viewer then writes through its
    // pointer to this member, which is still alive in the destructor's body.
    if (viewer && ::IsWindow(viewer)) ::DestroyWindow(viewer);
}

bool InHelpViewer(::HWND real) {
    const ::HWND viewer = P().help.viewer;
    // True for the viewer itself and for windows inside it at any depth; a null window is never in
    // it.
    return viewer && real && (real == viewer || ::IsChild(viewer, real));
}

std::string HelpViewerPage() {
    const ::HWND viewer = P().help.viewer;
    // An empty answer also covers a viewer that is made but not yet shown.
    if (!viewer || !::IsWindow(viewer) || !::IsWindowVisible(viewer)) return {};
    const Viewer* v = ViewerOf(viewer);
    return v ? v->page : std::string();
}

}  // namespace win::win32

namespace win {

// The help file and the numeric data are not used. Without a keyword, HELP_KEY through this
// overload shows the contents page.
BOOL WinHelp(HWND hwnd, const char*, UINT command, DWORD) {
    return win32::RunHelp(hwnd, command, nullptr);
}

BOOL WinHelp(HWND hwnd, const char*, UINT command, const char* keyword) {
    return win32::RunHelp(hwnd, command, keyword);
}

}  // namespace win
