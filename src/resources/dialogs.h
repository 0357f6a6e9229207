// Dialog templates: each dialog's caption, style, size and controls in dialog units, as the
// platform needs them to build the dialog. Pure data; the dialog procedures are elsewhere.
#pragma once

namespace resources {

// Window and dialog styles, with the classic values.
constexpr unsigned WS_POPUP = 0x80000000;
constexpr unsigned WS_CHILD = 0x40000000;
constexpr unsigned WS_VISIBLE = 0x10000000;
constexpr unsigned WS_CAPTION = 0x00C00000;
constexpr unsigned WS_VSCROLL = 0x00200000;
constexpr unsigned WS_SYSMENU = 0x00080000;
constexpr unsigned WS_GROUP = 0x00020000;
constexpr unsigned WS_TABSTOP = 0x00010000;
constexpr unsigned DS_MODALFRAME = 0x0080;

// What a control is; the kind carries what the classic control style would say (a static's
// alignment, a default button).
enum class ControlKind {
    Icon,           // the icon resource named by the control's text
    StaticCentred,  // one line of text
    StaticLeft,
    StaticRight,
    PushButton,
    DefPushButton,  // the button that Enter presses
    ListBox,
    ComboDropDownList,  // a drop-down list without an edit field
    CheckBox,           // an automatic check box
    GroupBox,
    Frame,          // a black frame, used as a rule
    GreyRect,       // a grey rectangle, used as a rule
    ScrollBarVert,  // a vertical scroll bar; dialogs use only its arrows
};

struct DialogControl {
    int id;  // -1 for a control the program never addresses
    ControlKind kind;
    const char* text;
    int x, y, cx, cy;  // dialog units
    unsigned style;    // WS_ bits: WS_CHILD, WS_VISIBLE, WS_TABSTOP, WS_GROUP, WS_VSCROLL
};

struct DialogTemplate {
    const char* name;
    const char* caption;
    unsigned style;    // WS_ and DS_ bits of the dialog window
    int x, y, cx, cy;  // dialog units; a dialog that centres itself ignores x and y
    const DialogControl* controls;
    int count;
    const char* font = nullptr;  // nullptr: the system font
    int pointSize = 0;
};

// The dialog template called `name` (matched regardless of case), or nullptr.
const DialogTemplate* FindDialog(const char* name);

}  // namespace resources
