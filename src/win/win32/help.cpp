// WinHelp: a help viewer of our own on the program's HTML help pages, in a window of its own,
// so that the program can close what it opened. The page is shown as formatted text in a
// read-only rich edit control, its links underlined and followed on a click; the page's HTML
// is read by win/help_page/help_page.h.
//
// The viewer is no window of the program's: it has no owner, so a dialog that asked for help
// leaves it usable, and it keeps its state in itself, so that it can go after the platform.

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "win/help_page/help_page.h"
#include "win/regular_file.h"
#include "win/win.h"
#include "win/win32/backend.h"

// After the system's headers, which it builds on.
#include <richedit.h>

namespace win::win32 {

namespace {

constexpr const char* kViewerClass = "HourMillHelpViewer";
constexpr const char* kOldProcProperty = "HourMillHelpKeys";
constexpr std::size_t kMaxPageBytes = std::size_t{16} << 20;

// These numbers are given to the child windows as their ids and come back in the low word of
// WM_COMMAND's wParam.
enum ControlId { kBackId = 1, kContentsId, kCloseId, kTextId };
// Posted by the text to its viewer: follow the link of that number.
constexpr UINT kFollowLink = WM_APP + 1;

using help_page::kTabStop;
using help_page::Paragraph;
using help_page::Rendered;
using help_page::Span;
using help_page::Style;

// ---- The viewer window ---------------------------------------------------------------------

struct Viewer {
    ::HWND* owner = nullptr;  // the platform's note of the open viewer
    ::HWND back = nullptr, contents = nullptr, close = nullptr, text = nullptr;
    ::HFONT font = nullptr;
    std::wstring fixedPitch;  // the face of code and Tape lines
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

BOOL CALLBACK NoteFace(const ::LOGFONTW*, const ::TEXTMETRICW*, ::DWORD, ::LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return FALSE;
}

// The bit is set for a variable pitch.
BOOL CALLBACK NoteFixedPitch(const ::LOGFONTW* font, const ::TEXTMETRICW* metrics, ::DWORD,
                             ::LPARAM found) {
    if ((metrics->tmPitchAndFamily & TMPF_FIXED_PITCH) != 0 || font->lfFaceName[0] == L'@')
        return TRUE;
    *reinterpret_cast<std::wstring*>(found) = font->lfFaceName;
    return FALSE;
}

// The pages' code and the Tape's lines they show line up only in a fixed pitch: the first of
// these faces the system has, or else any fixed-pitch face it has. The system's own mapping of
// a missing face takes a proportional one.
std::wstring FixedPitchFace() {
    static const wchar_t* const kFaces[] = {
        L"Courier New",    L"Liberation Mono", L"Cousine",  L"DejaVu Sans Mono",
        L"Noto Sans Mono", L"Nimbus Mono PS",  L"FreeMono", L"Courier"};
    ::HDC dc = ::GetDC(nullptr);
    std::wstring face;
    for (const wchar_t* candidate : kFaces) {
        ::LOGFONTW wanted{};
        wanted.lfCharSet = DEFAULT_CHARSET;
        std::wcscpy(wanted.lfFaceName, candidate);
        bool found = false;
        ::EnumFontFamiliesExW(dc, &wanted, NoteFace, reinterpret_cast<::LPARAM>(&found), 0);
        if (found) {
            face = candidate;
            break;
        }
    }
    if (face.empty()) {
        ::LOGFONTW any{};
        any.lfCharSet = DEFAULT_CHARSET;
        ::EnumFontFamiliesExW(dc, &any, NoteFixedPitch, reinterpret_cast<::LPARAM>(&face), 0);
    }
    ::ReleaseDC(nullptr, dc);
    return face.empty() ? L"Courier New" : face;
}

void SetFormat(::HWND text, LONG start, LONG end, const Style& style,
               const std::wstring& fixedPitch) {
    CHARFORMAT2W format{};
    format.cbSize = sizeof format;
    format.dwMask =
        CFM_BOLD | CFM_ITALIC | CFM_FACE | CFM_SIZE | CFM_LINK | CFM_UNDERLINE | CFM_COLOR;
    format.dwEffects = (style.bold || style.heading ? CFE_BOLD : 0) |
                       (style.italic ? CFE_ITALIC : 0) |
                       (style.link >= 0 ? CFE_LINK | CFE_UNDERLINE : 0);
    format.crTextColor = style.link >= 0 ? RGB(0, 0, 160) : ::GetSysColor(COLOR_WINDOWTEXT);
    const std::wstring face = style.mono ? fixedPitch : L"Tahoma";
    face.copy(format.szFaceName, std::size(format.szFaceName) - 1);
    format.bPitchAndFamily = style.mono ? FIXED_PITCH | FF_MODERN : VARIABLE_PITCH | FF_SWISS;
    // In twips: 9 points of body text, headings larger.
    const int points[] = {9, 15, 12, 10};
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
    if (!ReadPage(v.folder + "\\" + page, html)) return false;
    v.shown = help_page::Render(html);
    v.page = page;
    ::SendMessageW(v.text, WM_SETREDRAW, FALSE, 0);
    ::SetWindowTextW(v.text, v.shown.text.c_str());
    SetFormat(v.text, 0, -1, Style{}, v.fixedPitch);
    SetTabStops(v.text);
    for (const Span& s : v.shown.spans)
        if (s.style != Style{}) SetFormat(v.text, s.start, s.end, s.style, v.fixedPitch);
    for (const Paragraph& p : v.shown.paragraphs) SetIndent(v.text, p);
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
    const help_page::LinkTarget target = help_page::TargetOf(href);
    switch (target.kind) {
        case help_page::LinkTarget::Kind::Web:
            ::ShellExecuteA(hwnd, "open", href.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
            return;
        case help_page::LinkTarget::Kind::SamePage: {
            const auto it = v.shown.anchors.find(target.anchor);
            if (it != v.shown.anchors.end()) ScrollTo(v.text, it->second);
            return;
        }
        case help_page::LinkTarget::Kind::Outside:
            return;
        case help_page::LinkTarget::Kind::Page:
            break;
    }
    const std::string from = v.page;
    v.history.push_back(from);
    if (!ShowPage(v, target.page, target.anchor)) {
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
    // In the program's pixels, as the screen's at the viewer's DPI.
    const UINT dpi = DpiOf(hwnd);
    const int base = HIWORD(BaseUnitsAt(dpi));
    const int margin = ToDevice(6, dpi);
    const int height = ToDevice(base * 7 / 4, dpi);
    const int width = ToDevice(std::max(75, base * 5), dpi);
    ::MoveWindow(v.back, margin, margin, width, height, TRUE);
    ::MoveWindow(v.contents, margin * 2 + width, margin, width, height, TRUE);
    ::MoveWindow(v.close, std::max<int>(margin * 3 + width * 2, client.right - margin - width),
                 margin, width, height, TRUE);
    const int top = margin * 2 + height;
    ::MoveWindow(v.text, 0, top, client.right, std::max<int>(0, client.bottom - top), TRUE);
    // The page keeps a margin from the control's edges.
    ::RECT page;
    ::GetClientRect(v.text, &page);
    ::InflateRect(&page, -ToDevice(10, dpi), -ToDevice(6, dpi));
    ::SendMessageW(v.text, EM_SETRECT, 0, reinterpret_cast<::LPARAM>(&page));
}

// The viewer's words from the program's table, in its language; English where it has none.
std::string ViewerText(UINT id, const char* english) {
    const char* text = P().resources.FindString(id);
    return text ? text : english;
}
std::string TitleText() {
    return ViewerText(kStrHelpViewerTitle, "HourMill Help");
}
std::string MissingPageText(const char* page) {
    const std::string format =
        ViewerText(kStrHelpViewerMissing, "Help is not installed: cannot find %s.");
    char text[512];
    std::snprintf(text, sizeof text, format.c_str(), page);
    return text;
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

bool Create(::HWND hwnd, Viewer& v) {
    // The rich edit control lives in a library of its own; without it there is no viewer.
    static const ::HMODULE rich = ::LoadLibraryA("riched20.dll");
    if (!rich) return false;
    v.font = static_cast<::HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    v.fixedPitch = FixedPitchFace();
    v.back = Button(hwnd, ViewerText(kStrHelpViewerBack, "&Back").c_str(), kBackId, v.font);
    v.contents =
        Button(hwnd, ViewerText(kStrHelpViewerContents, "&Contents").c_str(), kContentsId, v.font);
    v.close = Button(hwnd, ViewerText(kStrHelpViewerClose, "C&lose").c_str(), kCloseId, v.font);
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
    Layout(hwnd, v);
    return true;
}

::LRESULT CALLBACK ViewerProc(::HWND hwnd, UINT msg, ::WPARAM wParam, ::LPARAM lParam) {
    Viewer* v = ViewerOf(hwnd);
    switch (msg) {
        case WM_NCCREATE: {
            const auto* create = reinterpret_cast<const ::CREATESTRUCTA*>(lParam);
            ::SetWindowLongPtrA(hwnd, GWLP_USERDATA,
                                reinterpret_cast<LONG_PTR>(create->lpCreateParams));
            break;
        }
        case WM_CREATE:
            return v && Create(hwnd, *v) ? 0 : -1;
        case WM_SIZE:
            if (v && v->text) Layout(hwnd, *v);
            return 0;
        // On a screen of another DPI, the place the system suggests, laid out again as it sizes.
        case WM_DPICHANGED: {
            const auto* r = reinterpret_cast<const ::RECT*>(lParam);
            ::SetWindowPos(hwnd, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                           SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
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
            if (v && wParam < v->shown.links.size()) Follow(hwnd, *v, v->shown.links[wParam]);
            return 0;
        case WM_NCDESTROY:
            if (v) {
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
    const auto& topics = P().resources.helpTopics;
    return topics.empty() ? "index.html" : topics.front().file;
}

const char* PageOf(UINT command, const char* keyword) {
    const char* page = nullptr;
    if (command == HELP_HELPONHELP) page = P().resources.FindHelpPage("Using Help");
    if (command == HELP_KEY && keyword) page = P().resources.FindHelpPage(keyword);
    return page ? page : ContentsPage();
}

void CloseViewer() {
    ::HWND& viewer = P().help.viewer;
    if (viewer && ::IsWindow(viewer)) ::DestroyWindow(viewer);
    // Destroying the window has already cleared the note through WM_NCDESTROY; this also drops a
    // handle whose window was gone before.
    viewer = nullptr;
}

BOOL RunHelp(HWND hwnd, UINT command, const char* keyword) {
    Platform& p = P();
    if (seam::StandIn* standIn = p.standIn())
        standIn->HelpAsked({command, command == HELP_KEY && keyword ? keyword : ""});
    if (command == HELP_QUIT) {
        CloseViewer();
        return TRUE;
    }
    if (command != HELP_INDEX && command != HELP_HELPONHELP && command != HELP_KEY) return FALSE;
    const char* page = PageOf(command, keyword);
    const std::string folder = FolderOf(page);
    const auto missing = [&] {
        const std::string text = MissingPageText(page);
        MessageBox(hwnd, text.c_str(), TitleText().c_str(), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    };
    if (folder.empty() || !RegisterViewer()) return missing();
    ::HWND& viewer = p.help.viewer;
    if (!viewer || !::IsWindow(viewer)) {
        auto* v = new Viewer;
        v->owner = &viewer;
        // Centred on the screen the program is on, where the program's own windows open.
        ::MONITORINFO screen{};
        screen.cbSize = sizeof screen;
        ::GetMonitorInfoA(::MonitorFromWindow(RealWindow(hwnd), MONITOR_DEFAULTTOPRIMARY), &screen);
        const ::RECT& s = screen.rcMonitor;
        const UINT dpi = DpiOf(RealWindow(hwnd));
        const int width = ToDevice(560, dpi);
        const int height = ToDevice(480, dpi);
        viewer = ::CreateWindowExA(0, kViewerClass, TitleText().c_str(), WS_OVERLAPPEDWINDOW,
                                   (s.left + s.right - width) / 2, (s.top + s.bottom - height) / 2,
                                   width, height, nullptr, nullptr, ::GetModuleHandleA(nullptr), v);
        // A window that failed to be made has freed its state as it went.
        if (!viewer) return missing();
    }
    Viewer& v = *ViewerOf(viewer);
    const std::string before = v.page;
    const std::string beforeFolder = v.folder;
    v.folder = folder;
    v.contentsPage = FolderOf(ContentsPage()) == folder ? ContentsPage() : page;
    if (!before.empty() && (before != page || beforeFolder != folder)) v.history.push_back(before);
    if (!ShowPage(v, page, "")) {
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

int HelpViewerTextEnd(const std::string& text) {
    const ::HWND viewer = P().help.viewer;
    if (!viewer || !::IsWindow(viewer) || !::IsWindowVisible(viewer)) return -1;
    const Viewer* v = ViewerOf(viewer);
    const std::wstring wanted = WideFromUtf8(text);
    const std::size_t at = v ? v->shown.text.find(wanted) : std::wstring::npos;
    if (wanted.empty() || at == std::wstring::npos) return -1;
    // Where the character after it starts: the text's end, or its line's.
    ::POINTL end{};
    ::SendMessageW(v->text, EM_POSFROMCHAR, reinterpret_cast<::WPARAM>(&end),
                   static_cast<::LPARAM>(at + wanted.size()));
    return end.x;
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
