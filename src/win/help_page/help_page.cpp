// The help pages' HTML, read as the program's pages use it: tags it does not know are passed
// over, the text of head, style, script and title is left out, and white space is folded as a
// browser folds it, except in pre.

#include "win/help_page/help_page.h"

#include <algorithm>
#include <cstddef>
#include <cwchar>
#include <cwctype>
#include <functional>
#include <utility>

namespace win::help_page {

namespace {

// UTF-8 of the page's UTF-16 (or, where wchar_t is wider, UTF-32); what is malformed becomes
// U+FFFD.
std::string Narrow(std::wstring_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        auto c = static_cast<char32_t>(s[i]);
        // Where wchar_t is 16 bits, a high half followed by a low half makes one character and ++i
        // consumes the low half: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
            s[i + 1] < 0xE000 && sizeof(wchar_t) == 2) {
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(s[++i]) - 0xDC00);
        }
        // A surrogate still here has no partner, or stands where wchar_t is wider and pairs have
        // no meaning. Replacing it keeps the output valid UTF-8.
        if ((c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) c = 0xFFFD;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Changes ASCII letters alone and keeps the length, so a position found in the lowered copy is
// also right in the original.
std::wstring Lower(std::wstring s) {
    for (wchar_t& c : s)
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    return s;
}

// The value of an attribute in a tag's text, empty for none.
std::wstring Attribute(std::wstring_view tag, std::wstring_view name) {
    // The name is looked for in lower case, but the value is cut from `tag` itself, so that its
    // own case is kept.
    const std::wstring lower = Lower(std::wstring(tag));
    for (std::size_t at = lower.find(name); at != std::wstring::npos;
         at = lower.find(name, at + 1)) {
        // A match must follow white space: this passes over the element's name at 0 and the tail
        // of a longer name, as href in data-href.
        if (at == 0 || !iswspace(lower[at - 1])) continue;
        std::size_t i = at + name.size();
        while (i < tag.size() && iswspace(tag[i])) ++i;
        // Without '=' the match is a longer name or an attribute with no value, and the search
        // goes on behind it.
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
        std::size_t end = i;
        while (end < tag.size() && !iswspace(tag[end])) ++end;
        return std::wstring(tag.substr(i, end - i));
    }
    return {};
}

// The character of an entity's name ("amp", "#233", "#xE9"); 0 for one it does not know.
wchar_t Entity(std::wstring_view name) {
    static const std::map<std::wstring, wchar_t, std::less<>> kNamed = {
        {L"amp", L'&'},     {L"lt", L'<'},       {L"gt", L'>'},     {L"quot", L'"'},
        {L"apos", L'\''},   {L"nbsp", 0x00A0},   {L"copy", 0x00A9}, {L"mdash", 0x2014},
        {L"ndash", 0x2013}, {L"hellip", 0x2026}, {L"rarr", 0x2192}, {L"times", 0x00D7},
    };
    // Both number forms end in the same code: "#233" is read in base 10, "#xE9" in base 16, and
    // each gives 233.
    if (name.size() > 1 && name[0] == L'#') {
        const bool hex = name[1] == L'x' || name[1] == L'X';
        const std::wstring digits(name.substr(hex ? 2 : 1));
        wchar_t* end = nullptr;
        const unsigned long code = std::wcstoul(digits.c_str(), &end, hex ? 16 : 10);
        // Digits must fill the whole name. 0 is refused because it is the answer for unknown, and
        // codes above 0xFFFF because a 16-bit wchar_t cannot hold them.
        if (digits.empty() || *end != L'\0' || code == 0 || code > 0xFFFF) return 0;
        return static_cast<wchar_t>(code);
    }
    const auto it = kNamed.find(name);
    return it == kNamed.end() ? 0 : it->second;
}

// Reads a page in one pass. Tag changes the state (current style, nesting depths, pending white
// space) and Char and Text write characters under it through Append. The spans join without gaps
// and cover the whole text, which Append and PopBack keep true together, so the text must not be
// changed around them. An object serves one page, as Render moves its result out.
class Renderer {
  public:
    Rendered Render(std::wstring_view html) {
        std::size_t i = 0;
        while (i < html.size()) {
            const wchar_t c = html[i];
            if (c == L'<') {
                // Tested before tags, since a comment may hold a '>' of its own. One that is not
                // closed takes the rest of the page.
                if (html.substr(i, 4) == L"<!--") {
                    const std::size_t end = html.find(L"-->", i + 4);
                    i = end == std::wstring_view::npos ? html.size() : end + 3;
                    continue;
                }
                const std::size_t end = html.find(L'>', i + 1);
                // A tag that is not closed ends the reading; the text before it is kept.
                if (end == std::wstring_view::npos) break;
                Tag(html.substr(i + 1, end - i - 1));
                i = end + 1;
            } else if (c == L'&') {
                const std::size_t end = html.find(L';', i + 1);
                // The limit of 10 allows names of up to 9 characters, so a bare '&' is not paired
                // with a semicolon far behind it. What is not known stays as a plain '&', and the
                // characters after it are read as text.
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
        while (!out_.text.empty() && (out_.text.back() == L'\r' || out_.text.back() == L' '))
            PopBack();
        // Paragraphs were recorded before the trimming. For "<li>a</li>" the bullet, two blanks,
        // the letter and the paragraph end make 5 characters; the trimming leaves 4, and the
        // paragraph's end follows.
        for (Paragraph& p : out_.paragraphs) p.end = std::min(p.end, Length());
        return std::move(out_);
    }

  private:
    long Length() const { return static_cast<long>(out_.text.size()); }

    void Append(wchar_t c) {
        const long at = Length();
        out_.text.push_back(c);
        // The last span grows while the style stays the same; a change of style starts a new one
        // at this character.
        if (!out_.spans.empty() && out_.spans.back().end == at && out_.spans.back().style == style_)
            ++out_.spans.back().end;
        else
            out_.spans.push_back({at, at + 1, style_});
    }

    // The last character goes, and with it the end of its span.
    void PopBack() {
        // The text must not be empty: the last span is then sure to exist and to end at the
        // character removed.
        out_.text.pop_back();
        if (--out_.spans.back().end == out_.spans.back().start) out_.spans.pop_back();
    }

    void Char(wchar_t c) {
        if (skip_ > 0) return;
        if (pre_ > 0) {
            // The source's own carriage returns are dropped, so a CR LF pair gives one paragraph
            // end.
            if (c == L'\n') {
                Append(L'\r');
            } else if (c != L'\r') {
                Append(c);
            }
            return;
        }
        if (iswspace(c)) {
            // White space is noted here and written once the next visible character comes. A run
            // of it thus becomes one blank, and none is left before a break.
            space_ = true;
            return;
        }
        if (space_ && !out_.text.empty() && out_.text.back() != L'\r' &&
            out_.text.back() != L'\t' && out_.text.back() != L' ') {
            // The space before a link is not part of it.
            const int previous = out_.spans.empty() ? -1 : out_.spans.back().style.link;
            // The blank belongs to a link when the characters on both sides do: inside "two words"
            // it keeps the link's index, between two different links it gets -1. The current link
            // is put back before the character is written.
            const int link = std::exchange(style_.link, previous == style_.link ? style_.link : -1);
            Append(L' ');
            style_.link = link;
        }
        space_ = false;
        Append(c);
    }

    // Goes around the folding in Char, so that a tab or the two blanks after a bullet stay as they
    // are. Pending white space is dropped, or it would follow them.
    void Text(std::wstring_view s) {
        for (wchar_t c : s) Append(c);
        space_ = false;
    }

    // The text so far ends in `lines` paragraph ends: 1 for a new line, 2 for a blank line.
    void Break(int lines) {
        space_ = false;
        if (out_.text.empty()) return;
        while (!out_.text.empty() && out_.text.back() == L' ') PopBack();
        if (out_.text.empty()) return;
        // Paragraph ends already there are counted, so breaks do not add up: after "</p>" has
        // written two, the next "<p>" finds them and writes none.
        int have = 0;
        for (auto it = out_.text.rbegin(); it != out_.text.rend() && *it == L'\r'; ++it) ++have;
        const Style kept = style_;
        // Paragraph ends are written in the default style, so that a link or heading does not
        // reach over them.
        style_ = Style{};
        for (; have < lines; ++have) Append(L'\r');
        style_ = kept;
    }

    void Tag(std::wstring_view tag) {
        const bool closing = !tag.empty() && tag[0] == L'/';
        if (closing) tag.remove_prefix(1);
        std::size_t n = 0;
        while (n < tag.size() && (iswalnum(tag[n]))) ++n;
        const std::wstring name = Lower(std::wstring(tag.substr(0, n)));
        // Handled before the skip_ test below, as the closing tag has to be seen while text is
        // being skipped. A stray closing tag leaves the depth at 0.
        if (name == L"head" || name == L"style" || name == L"script" || name == L"title") {
            skip_ += closing ? -1 : 1;
            skip_ = std::max(skip_, 0);
            return;
        }
        if (skip_ > 0) return;
        // Opening and closing tags both break the line. This comes before the changes of style and
        // the block's start below, which rely on standing at a new line.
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
            // Levels 4 to 6 are shown as 3, the deepest level Style knows.
            style_.heading = closing ? 0 : std::min(heading, 3);
            if (closing) Break(2);
        } else if (blank) {
            Break(blank);
        }
        if (name == L"pre") {
            pre_ = std::max(0, pre_ + (closing ? -1 : 1));
            // Either depth is enough for mono, so a "</code>" inside pre does not end it.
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
            // Links do not nest: a new "<a>" ends the one before, and one without an href, a mere
            // anchor, starts none.
            style_.link = -1;
            if (!closing) {
                const std::wstring href = Attribute(tag, L"href");
                if (!href.empty()) {
                    out_.links.push_back(Narrow(href));
                    style_.link = static_cast<int>(out_.links.size()) - 1;
                }
            }
        } else if (name == L"br" && !closing) {
            // Written directly and not through Break, so that several br in a row give as many
            // line ends.
            Append(L'\r');
            space_ = false;
        } else if (name == L"tr" || name == L"li") {
            if (!closing) {
                cell_ = 0;
                blockStart_ = Length();
            } else if (blockStart_ >= 0) {
                // The closing tag's Break has already run, so the end takes in the paragraph end.
                Paragraph p{blockStart_, Length(), 0, 0};
                if (name == L"li") {
                    p.indent = kListIndent;
                    p.offset = kBulletWidth;
                } else {
                    // Later lines begin under the last cell: three cells have two tabs between
                    // them, so 2 * 1900 = 3800 twips.
                    p.offset = kTabStop * std::max(0, cell_ - 1);
                }
                out_.paragraphs.push_back(p);
                blockStart_ = -1;
            }
        }
        if (!closing && (name == L"td" || name == L"th")) {
            // The tab goes before every cell but the row's first; cell_ also gives the row's
            // offset when it closes.
            if (cell_++ > 0) Text(L"\t");
        } else if (!closing && name == L"li") {
            Text(L"\u2022  ");
        }
        if (!closing) {
            const std::wstring id = Attribute(tag, L"id");
            // Taken last, after any break, tab or bullet, so that the anchor stands at the
            // element's own text. When an id is repeated, emplace keeps the first.
            if (!id.empty()) out_.anchors.emplace(Narrow(id), Length());
        }
    }

    Rendered out_;
    Style style_;
    int skip_ = 0, pre_ = 0, code_ = 0, bold_ = 0, italic_ = 0, cell_ = 0;
    // Where the open row or item starts, -1 when none is open; a closing tag without an opening
    // one then records no paragraph.
    long blockStart_ = -1;
    bool space_ = false;
};

}  // namespace

Rendered Render(std::wstring_view html) {
    return Renderer().Render(html);
}

LinkTarget TargetOf(const std::string& href) {
    // Must come before the search for separators, which would take the colon and slashes of a web
    // address for a place outside.
    if (href.rfind("http://", 0) == 0 || href.rfind("https://", 0) == 0)
        return {LinkTarget::Kind::Web, {}, {}};
    const std::size_t hash = href.find('#');
    const std::string page = href.substr(0, hash);
    const std::string anchor = hash == std::string::npos ? "" : href.substr(hash + 1);
    if (page.empty()) return {LinkTarget::Kind::SamePage, {}, anchor};
    // Only the part before '#' is tested: "a.htm#x/y" is the page a.htm at x/y, while "../a.htm"
    // and "mailto:x" are outside.
    if (page.find_first_of("\\/:") != std::string::npos) return {LinkTarget::Kind::Outside, {}, {}};
    return {LinkTarget::Kind::Page, page, anchor};
}

}  // namespace win::help_page
