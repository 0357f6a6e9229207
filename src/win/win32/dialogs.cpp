// Dialogs from the program's templates, built in memory as the system's dialog templates,
// and message boxes: the system's own modal loops keep the program's queue running.

#include <cstring>
#include <string>
#include <vector>

#include "resources/dialogs.h"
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

ControlClass ClassOf(resources::ControlKind kind) {
    using K = resources::ControlKind;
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

std::vector<DWORD> BuildTemplate(const resources::DialogTemplate& t) {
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
        const resources::DialogControl& c = t.controls[i];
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

}  // namespace

INT_PTR CALLBACK ProgramDialogProc(::HWND dialog, UINT msg, ::WPARAM wParam, ::LPARAM lParam) {
    Platform& p = P();
    WORD handle = p.windows.Find(dialog);
    if (msg == WM_INITDIALOG) {
        handle = WindowHandle(dialog);
        WindowInfo& info = p.windowInfo[handle];
        info.kind = Kind::Dialog;
        info.dialogProc = reinterpret_cast<DialogProc>(lParam);
        DescribeDialogControls(dialog);
    }
    const auto it = p.windowInfo.find(handle);
    if (!handle || it == p.windowInfo.end() || it->second.dialogProc == nullptr) return FALSE;
    DialogProc proc = it->second.dialogProc;
    UINT m;
    WPARAM w;
    LPARAM l;
    const RealMessage real{dialog, msg, wParam, lParam};
    const bool temporaryDc = TakesDcForDelivery(real);
    if (!FromReal(real, &m, &w, &l)) return FALSE;
    p.delivering.push_back(real);
    const BOOL answer = proc(static_cast<HWND>(handle), m, w, l);
    p.delivering.pop_back();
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
    const resources::DialogTemplate* t = resources::FindDialog(name);
    return t ? BuildTemplate(*t) : std::vector<DWORD>{};
}

}  // namespace win::win32

namespace win {

using namespace win32;

int DialogBox(HINSTANCE, const char* templateName, HWND owner, DialogProc proc) {
    const std::vector<DWORD> bytes = DialogTemplateOf(templateName);
    if (bytes.empty() || !proc) return -1;
    EndAllFilling();
    return static_cast<int>(DialogBoxIndirectParamA(
        P().instance, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), RealWindow(owner),
        ProgramDialogProc, reinterpret_cast<::LPARAM>(proc)));
}

HWND CreateDialog(HINSTANCE, const char* templateName, HWND owner, DialogProc proc) {
    const std::vector<DWORD> bytes = DialogTemplateOf(templateName);
    if (bytes.empty() || !proc) return HWND{};
    ::HWND real = CreateDialogIndirectParamA(
        P().instance, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), RealWindow(owner),
        ProgramDialogProc, reinterpret_cast<::LPARAM>(proc));
    return OurWindow(real);
}

BOOL EndDialog(HWND dialog, int result) {
    ::HWND real = RealWindow(dialog);
    return real ? ::EndDialog(real, result) : FALSE;
}

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
    ::HWND real = RealWindow(dialog);
    if (!real || !msg) return FALSE;
    ::MSG m = RealMsg(*msg);
    return IsDialogMessageA(real, &m);
}

HWND GetDlgItem(HWND dialog, int id) {
    ::HWND real = RealWindow(dialog);
    return real ? OurWindow(::GetDlgItem(real, id)) : HWND{};
}

int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
    const char* shown = caption ? caption : "Error";
    if (const auto answer = P().standIns.messageBox)
        return answer(owner, text ? text : "", shown, type);
    EndAllFilling();
    return MessageBoxA(RealWindow(owner), text ? text : "", shown, type);
}

}  // namespace win
