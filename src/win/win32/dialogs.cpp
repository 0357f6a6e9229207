// Dialogs from the program's templates, built in memory as the system's dialog templates, and
// their controls by id: the system's own modal loop keeps the program's queue running.

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "win/win.h"
#include "win/win32/backend.h"

namespace win::win32 {

namespace {

// A dialog template in memory: words, aligned as the system reads them.
class TemplateWriter {
  public:
    void Word(WORD w) {
        bytes_.push_back(static_cast<unsigned char>(w & 0xFF));
        bytes_.push_back(static_cast<unsigned char>(w >> 8));
    }
    void Dword(DWORD d) {
        Word(static_cast<WORD>(d & 0xFFFF));
        Word(static_cast<WORD>(d >> 16));
    }
    // The program's text (Windows-1252) as the template's UTF-16.
    void Text(const char* text) {
        const std::string s = text ? text : "";
        if (!s.empty()) {
            const int n =
                MultiByteToWideChar(1252, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
            std::vector<wchar_t> wide(static_cast<std::size_t>(n));
            MultiByteToWideChar(1252, 0, s.data(), static_cast<int>(s.size()), wide.data(), n);
            for (wchar_t c : wide) Word(static_cast<WORD>(c));
        }
        Word(0);
    }
    void AlignDword() {
        while (bytes_.size() % 4 != 0) bytes_.push_back(0);
    }
    // Kept in DWORDs, so that the template starts aligned.
    std::vector<DWORD> Finish() {
        AlignDword();
        std::vector<DWORD> out(bytes_.size() / 4);
        std::memcpy(out.data(), bytes_.data(), bytes_.size());
        return out;
    }

  private:
    std::vector<unsigned char> bytes_;
};

struct ControlClass {
    WORD atom;
    DWORD style;
};

ControlClass ClassOf(ControlKind kind) {
    using K = ControlKind;
    switch (kind) {
        case K::Icon:
            return {0x0082, SS_ICON};
        case K::StaticCentred:
            return {0x0082, SS_CENTER | SS_NOPREFIX};
        case K::StaticLeft:
            return {0x0082, SS_LEFT | SS_NOPREFIX};
        case K::StaticRight:
            return {0x0082, SS_RIGHT | SS_NOPREFIX};
        case K::PushButton:
            return {0x0080, BS_PUSHBUTTON};
        case K::DefPushButton:
            return {0x0080, BS_DEFPUSHBUTTON};
        case K::ListBox:
            return {0x0083, LBS_NOTIFY | WS_BORDER};
        case K::ComboDropDownList:
            return {0x0085, CBS_DROPDOWNLIST};
        case K::CheckBox:
            return {0x0080, BS_AUTOCHECKBOX};
        case K::GroupBox:
            return {0x0080, BS_GROUPBOX};
        case K::Frame:
            return {0x0082, SS_BLACKFRAME};
        case K::GreyRect:
            return {0x0082, SS_GRAYRECT};
        case K::ScrollBarVert:
            return {0x0084, SBS_VERT};
    }
    return {0x0082, 0};
}

std::vector<DWORD> BuildTemplate(const DialogTemplate& t) {
    TemplateWriter w;
    DWORD style = t.style;
    if (t.font) style |= DS_SETFONT;
    w.Dword(style);
    w.Dword(0);
    w.Word(static_cast<WORD>(t.count));
    w.Word(static_cast<WORD>(t.x));
    w.Word(static_cast<WORD>(t.y));
    w.Word(static_cast<WORD>(t.cx));
    w.Word(static_cast<WORD>(t.cy));
    w.Word(0);  // no menu
    w.Word(0);  // the dialog class
    w.Text(t.caption);
    if (t.font) {
        w.Word(static_cast<WORD>(t.pointSize));
        w.Text(t.font);
    }
    for (int i = 0; i < t.count; ++i) {
        const DialogControl& c = t.controls[i];
        const ControlClass cls = ClassOf(c.kind);
        w.AlignDword();
        w.Dword(c.style | cls.style | WS_CHILD);
        w.Dword(0);
        w.Word(static_cast<WORD>(c.x));
        w.Word(static_cast<WORD>(c.y));
        w.Word(static_cast<WORD>(c.cx));
        w.Word(static_cast<WORD>(c.cy));
        w.Word(static_cast<WORD>(c.id));
        w.Word(0xFFFF);
        w.Word(cls.atom);
        w.Text(c.text);
        w.Word(0);  // no creation data
    }
    return w.Finish();
}

ModalDialog* ModalOf(::HWND dialog) {
    for (ModalDialog& m : P().modalDialogs)
        if (m.dialog == dialog) return &m;
    return nullptr;
}

// The system shows a modal dialog once its loop first finds the queue empty; a timer of the
// thread ticks until then, and once the dialog shows, runs what was to be done from inside the
// dialog's own loop.
void CALLBACK ShownTick(::HWND, UINT, UINT_PTR timer, unsigned long) {
    for (ModalDialog& modal : P().modalDialogs) {
        if (modal.shownTimer != timer) continue;
        const bool gone = modal.ended || !::IsWindow(modal.dialog);
        if (!gone && !::IsWindowVisible(modal.dialog)) return;
        ::KillTimer(nullptr, timer);
        modal.shownTimer = 0;
        seam::StandIn* standIn = P().standIn();
        if (!gone && standIn)
            standIn->Shown(seam::RealDialog::Program, OurWindow(modal.dialog), modal.dialog);
        return;
    }
    ::KillTimer(nullptr, timer);
}

// Icons the system finds in the exe's resources; the others are made from the program's own.
void ShowTemplateIcons(::HWND dialog, const DialogTemplate& t) {
    for (int i = 0; i < t.count; ++i) {
        const DialogControl& c = t.controls[i];
        if (c.kind != ControlKind::Icon || !c.text) continue;
        ::HWND control = ::GetDlgItem(dialog, static_cast<WORD>(c.id));
        if (!control || ::SendMessageA(control, STM_GETICON, 0, 0) != 0) continue;
        if (::HICON icon = P().icons.Get(static_cast<WORD>(LoadIcon(HINSTANCE{}, c.text))))
            ::SendMessageA(control, STM_SETICON, reinterpret_cast<::WPARAM>(icon), 0);
    }
}

bool IsColourMessage(UINT msg) {
    return msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC;
}

// What a dialog's part is asked as: check boxes and group boxes are buttons, a drop-down list
// is a list, whatever the system's own message for it.
WORD ColourKind(::HWND dialog, ::HWND part) {
    if (part == dialog) return CTLCOLOR_DLG;
    char name[32] = "";
    ::GetClassNameA(part, name, sizeof name);
    const std::string cls = name;
    if (_stricmp(name, "Button") == 0) return CTLCOLOR_BTN;
    if (_stricmp(name, "ListBox") == 0 || _stricmp(name, "ComboBox") == 0 ||
        _stricmp(name, "ComboLBox") == 0)
        return CTLCOLOR_LISTBOX;
    if (_stricmp(name, "ScrollBar") == 0) return CTLCOLOR_SCROLLBAR;
    if (_stricmp(name, "Edit") == 0) return CTLCOLOR_EDIT;
    return CTLCOLOR_STATIC;
}

// The procedure's colours for a part, asked on a context of the part's own.
PartColours AskColours(DialogProc proc, ::HWND dialog, ::HWND part) {
    Platform& p = P();
    PartColours colours;
    ::HDC dc = ::GetDC(part);
    const WORD dcHandle = p.dcs.Add(dc);
    colours.brush = proc(OurWindow(dialog), WM_CTLCOLOR, dcHandle,
                         static_cast<LPARAM>(WindowHandle(part)) |
                             (static_cast<LPARAM>(ColourKind(dialog, part)) << 16));
    colours.text = ::GetTextColor(dc);
    colours.background = ::GetBkColor(dc);
    colours.mode = ::GetBkMode(dc);
    p.dcs.Remove(dcHandle);
    ::ReleaseDC(part, dc);
    return colours;
}

// As the dialog starts: the dialog and each control, once, in the template's order. The
// system asks again at every painting; the first answers stand for those.
void AskDialogColours(DialogProc proc, ::HWND dialog) {
    std::vector<::HWND> parts{dialog};
    for (::HWND c = ::GetWindow(dialog, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
        parts.push_back(c);
    for (::HWND part : parts) {
        if (!::IsWindow(dialog)) return;
        const PartColours colours = AskColours(proc, dialog, part);
        if (WindowInfo* info = InfoOf(OurWindow(dialog))) info->colours[part] = colours;
    }
}

// A drop-down list tells its dialog only that a person changed its selection, once the choice
// is made: not while its list is open, and not when the choice is the entry already chosen.
bool TakesComboNotice(::WPARAM wParam, ::LPARAM lParam) {
    auto* combo = reinterpret_cast<::HWND>(lParam);
    WindowInfo* info = combo ? InfoOf(OurWindow(combo)) : nullptr;
    if (!info || info->kind != Kind::Combo) return true;
    const int notice = static_cast<std::int16_t>(HIWORD(wParam));
    if (notice == CBN_DROPDOWN) info->comboDropped = true;
    if (notice == CBN_CLOSEUP && info->comboDropped) {
        // Looked at again once the list has finished closing, with the choice made.
        info->comboDropped = false;
        ::PostMessageA(::GetParent(combo), WM_COMMAND, MAKEWPARAM(LOWORD(wParam), CBN_SELCHANGE),
                       lParam);
    }
    if (notice == CBN_ERRSPACE) return true;
    if (notice != CBN_SELCHANGE || info->comboDropped) return false;
    const auto selection = static_cast<int>(::SendMessageA(combo, CB_GETCURSEL, 0, 0));
    if (selection == info->comboSelection) return false;
    info->comboSelection = selection;
    return true;
}

// A text laid across spin arrows shows on top of the scroll bars it crosses, whichever is drawn
// last: the text goes above them, and they are clipped by it.
void RaiseTextsOverScrollBars(::HWND dialog) {
    std::vector<::HWND> texts;
    std::vector<::HWND> bars;
    for (::HWND c = ::GetWindow(dialog, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        char name[16] = "";
        ::GetClassNameA(c, name, sizeof name);
        if (_stricmp(name, "ScrollBar") == 0) bars.push_back(c);
        if (_stricmp(name, "Static") == 0) texts.push_back(c);
    }
    for (::HWND text : texts) {
        ::RECT r;
        ::GetWindowRect(text, &r);
        bool crosses = false;
        for (::HWND bar : bars) {
            ::RECT b;
            ::RECT both;
            ::GetWindowRect(bar, &b);
            if (!::IntersectRect(&both, &r, &b)) continue;
            crosses = true;
            ::SetWindowLongPtrA(bar, GWL_STYLE,
                                ::GetWindowLongPtrA(bar, GWL_STYLE) | WS_CLIPSIBLINGS);
        }
        // Put at the top of the order (HWND_TOP).
        if (crosses)
            ::SetWindowPos(text, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

// A template with a font of its own is the system's to scale: the font's points are the
// screen's pixels at its DPI, and the dialog units the font's. One without, at a DPI other than
// 96, the system would map with the system font's own units: the dialog is laid out again as it
// is at 96 DPI, in the base units of the program's pixels, scaled to the screen's, and its
// controls draw in the system font of that DPI. The system made one control for each of the
// template's, in its order.
bool LaidOutByUs(const DialogTemplate& t, UINT dpi) {
    return t.font == nullptr && dpi != kPlainDpi;
}

void LayOutDialog(::HWND dialog, const DialogTemplate& t, UINT dpi) {
    const LONG units = BaseUnitsAt(dpi);
    const int bx = LOWORD(units);
    const int by = HIWORD(units);
    // A rectangle in dialog units, in the screen's pixels.
    const auto place = [&](int x, int y, int cx, int cy) {
        const int left = ::MulDiv(x, bx, 4);
        const int top = ::MulDiv(y, by, 8);
        return ToDevice(RECT{left, top, left + ::MulDiv(cx, bx, 4), top + ::MulDiv(cy, by, 8)},
                        dpi);
    };
    ::HFONT font = SystemFontAt(dpi);
    const auto wfont = reinterpret_cast<::WPARAM>(font);
    if (font) ::SendMessageA(dialog, WM_SETFONT, wfont, FALSE);
    int i = 0;
    for (::HWND c = ::GetWindow(dialog, GW_CHILD); c && i < t.count;
         c = ::GetWindow(c, GW_HWNDNEXT), ++i) {
        const DialogControl& control = t.controls[i];
        if (font) ::SendMessageA(c, WM_SETFONT, wfont, FALSE);
        const ::RECT r = place(control.x, control.y, control.cx, control.cy);
        // An icon keeps the size the system gives its icon at this DPI.
        const UINT keep = control.kind == ControlKind::Icon ? SWP_NOSIZE : 0;
        ::SetWindowPos(c, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                       keep | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ::RECT frame = place(0, 0, t.cx, t.cy);
    const auto style = static_cast<DWORD>(::GetWindowLongPtrA(dialog, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(::GetWindowLongPtrA(dialog, GWL_EXSTYLE));
    AdjustForDpi(&frame, style, false, exStyle, dpi);
    // Where the template puts it, from its owner's client area.
    const ::RECT at = place(t.x, t.y, 0, 0);
    ::POINT origin{at.left, at.top};
    if (::HWND owner = ::GetWindow(dialog, GW_OWNER)) ::ClientToScreen(owner, &origin);
    ::SetWindowPos(dialog, nullptr, origin.x, origin.y, frame.right - frame.left,
                   frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Where a dialog's focus starts: its default push button, else the first tab stop.
::HWND FirstFocus(::HWND dialog, ::HWND firstTabStop) {
    for (::HWND c = ::GetWindow(dialog, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        if (::SendMessageA(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) return c;
    }
    return firstTabStop;
}

}  // namespace

void AskDialogColoursAgain(::HWND dialog) {
    const WindowInfo* info = InfoOf(OurWindow(dialog));
    if (info && info->dialogProc) AskDialogColours(info->dialogProc, dialog);
}

::HWND RunningDialog() {
    const auto& running = P().modalDialogs;
    for (auto it = running.rbegin(); it != running.rend(); ++it)
        if (it->dialog && !it->ended && IsWindow(it->dialog)) return it->dialog;
    return nullptr;
}

INT_PTR CALLBACK ProgramDialogProc(::HWND dialog, UINT msg, ::WPARAM wParam, ::LPARAM lParam) {
    Platform& p = P();
    WORD handle = p.windows.Find(dialog);
    // The system's own, as the dialog is made; the program may post itself another.
    const bool starting =
        msg == WM_INITDIALOG && lParam != 0 &&
        (!handle || !p.windowInfo.count(handle) || p.windowInfo[handle].dialogProc == nullptr);
    if (starting) {
        handle = WindowHandle(dialog);
        WindowInfo& info = p.windowInfo[handle];
        info.kind = Kind::Dialog;
        const auto* start = reinterpret_cast<const DialogStart*>(lParam);
        info.dialogProc = start->proc;
        info.tmpl = start->tmpl;
        if (const UINT dpi = DpiOf(dialog); LaidOutByUs(*start->tmpl, dpi))
            LayOutDialog(dialog, *start->tmpl, dpi);
        ShowTemplateIcons(dialog, *start->tmpl);
        RaiseTextsOverScrollBars(dialog);
        DescribeDialogControls(dialog);
        // The first dialog to start since DialogBox was called is the one it runs.
        if (!p.modalDialogs.empty() && p.modalDialogs.back().dialog == nullptr) {
            ModalDialog& modal = p.modalDialogs.back();
            modal.dialog = dialog;
            if (modal.watched) modal.shownTimer = ::SetTimer(nullptr, 0, 10, ShownTick);
        }
    }
    const auto it = p.windowInfo.find(handle);
    if (!handle || it == p.windowInfo.end() || it->second.dialogProc == nullptr) return FALSE;
    DialogProc proc = it->second.dialogProc;
    // Moved to a screen of another DPI: the place the system suggests, laid out for that DPI.
    if (msg == WM_DPICHANGED && it->second.tmpl && LaidOutByUs(*it->second.tmpl, HIWORD(wParam))) {
        const ::RECT suggested = *reinterpret_cast<const ::RECT*>(lParam);
        LayOutDialog(dialog, *it->second.tmpl, HIWORD(wParam));
        ::SetWindowPos(dialog, nullptr, suggested.left, suggested.top, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ::InvalidateRect(dialog, nullptr, TRUE);
        return TRUE;
    }
    if (IsColourChange(msg, wParam, lParam)) {
        FollowSystemColours();
        return FALSE;
    }
    if (IsColourMessage(msg)) {
        const auto known = it->second.colours.find(reinterpret_cast<::HWND>(lParam));
        if (known != it->second.colours.end()) {
            const PartColours& c = known->second;
            if (c.brush == 0) return FALSE;
            auto* dc = reinterpret_cast<::HDC>(wParam);
            ::SetTextColor(dc, c.text);
            ::SetBkColor(dc, c.background);
            ::SetBkMode(dc, c.mode);
            return static_cast<INT_PTR>(RealBrushAnswer(c.brush));
        }
    }
    if (msg == WM_COMMAND && !TakesComboNotice(wParam, lParam)) return FALSE;
    UINT m;
    WPARAM w;
    LPARAM l;
    const RealMessage real{dialog, msg, wParam, lParam};
    const bool temporaryDc = TakesDcForDelivery(real);
    if (!FromReal(real, &m, &w, &l)) return FALSE;
    if (m == WM_CTLCOLOR) {
        l = (l & 0xFFFF) |
            (static_cast<LPARAM>(ColourKind(dialog, reinterpret_cast<::HWND>(lParam))) << 16);
    }
    ::HWND firstFocus = nullptr;
    if (starting) {
        firstFocus = FirstFocus(dialog, reinterpret_cast<::HWND>(wParam));
        w = WindowHandle(firstFocus);
    }
    p.delivering.push_back(real);
    const BOOL answer = proc(static_cast<HWND>(handle), m, w, l);
    p.delivering.pop_back();
    if (starting) {
        AskDialogColours(proc, dialog);
        // The focus is set here, where the system would take the first tab stop.
        if (answer && firstFocus && ::IsWindow(firstFocus)) ::SetFocus(firstFocus);
    }
    // One the program posts itself moves no focus.
    if (msg == WM_INITDIALOG) return FALSE;
    if (msg == WM_NCDESTROY) {
        p.windows.Remove(handle);
        p.windowInfo.erase(handle);
    }
    if (m == WM_CTLCOLOR) {
        if (temporaryDc) p.dcs.Remove(static_cast<WORD>(w));
        return static_cast<INT_PTR>(RealBrushAnswer(answer));
    }
    return answer;
}

std::vector<DWORD> DialogTemplateOf(const char* name) {
    const DialogTemplate* t = P().resources.FindDialog(name);
    return t ? BuildTemplate(*t) : std::vector<DWORD>{};
}

std::vector<DWORD> DialogTemplateOf(const char* name, DialogStart* start) {
    start->tmpl = P().resources.FindDialog(name);
    return start->tmpl ? BuildTemplate(*start->tmpl) : std::vector<DWORD>{};
}

}  // namespace win::win32

namespace win {

using namespace win32;

int DialogBox(HINSTANCE, const char* templateName, HWND owner, DialogProc proc) {
    DialogStart start{proc, nullptr};
    const std::vector<DWORD> bytes = DialogTemplateOf(templateName, &start);
    Platform& p = P();
    if (bytes.empty() || !proc) return -1;
    EndAllFilling();
    const bool watched = p.standIn() && p.standIn()->Watches(seam::RealDialog::Program);
    p.modalDialogs.push_back(ModalDialog{nullptr, false, watched});
    const auto result = DialogBoxIndirectParamA(
        p.instance, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), RealWindow(owner),
        ProgramDialogProc, reinterpret_cast<::LPARAM>(&start));
    if (p.modalDialogs.back().shownTimer) ::KillTimer(nullptr, p.modalDialogs.back().shownTimer);
    p.modalDialogs.pop_back();
    return static_cast<int>(result);
}

HWND CreateDialog(HINSTANCE, const char* templateName, HWND owner, DialogProc proc) {
    DialogStart start{proc, nullptr};
    const std::vector<DWORD> bytes = DialogTemplateOf(templateName, &start);
    if (bytes.empty() || !proc) return HWND{};
    ::HWND real = CreateDialogIndirectParamA(
        P().instance, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), RealWindow(owner),
        ProgramDialogProc, reinterpret_cast<::LPARAM>(&start));
    return OurWindow(real);
}

BOOL EndDialog(HWND dialog, int result) {
    ::HWND real = RealWindow(dialog);
    if (!real || !::EndDialog(real, result)) return FALSE;
    if (ModalDialog* modal = ModalOf(real)) modal->ended = true;
    return TRUE;
}

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
    ::HWND real = RealWindow(dialog);
    if (!real || !msg) return FALSE;
    ::MSG m = RealMsg(*msg);
    return IsDialogMessageA(real, &m);
}

// Control ids are 16 bits in a template: -1 is 0xFFFF.
HWND GetDlgItem(HWND dialog, int id) {
    ::HWND real = RealWindow(dialog);
    return real ? OurWindow(::GetDlgItem(real, static_cast<WORD>(id))) : HWND{};
}

BOOL SetDlgItemText(HWND dialog, int id, const char* text) {
    ::HWND real = RealWindow(dialog);
    return real ? SetDlgItemTextA(real, id, text ? text : "") : FALSE;
}

WORD GetWindowWord(HWND hwnd, int index) {
    ::HWND real = RealWindow(hwnd);
    if (!real || index != GWW_ID || IsTopLevelReal(real)) return 0;
    return static_cast<WORD>(GetDlgCtrlID(real));
}

}  // namespace win
