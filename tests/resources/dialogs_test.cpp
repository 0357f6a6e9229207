#include "resources/resources.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

namespace {

using win::ControlKind;
using win::DialogControl;
using win::DialogTemplate;

const win::DialogTemplate* FindDialog(const char* name) {
    return resources::Table().FindDialog(name);
}

struct ExpectedControl {
    int id;
    ControlKind kind;
    const char* text;
    int x, y, cx, cy;
};

// The template's controls, in order, with their ids, kinds, texts and places.
void ExpectControls(const DialogTemplate& dialog, std::span<const ExpectedControl> expected) {
    ASSERT_EQ(dialog.count, static_cast<int>(expected.size()));
    for (int i = 0; i < dialog.count; ++i) {
        const DialogControl& c = dialog.controls[i];
        const ExpectedControl& e = expected[i];
        SCOPED_TRACE("control " + std::to_string(i));
        EXPECT_EQ(c.id, e.id);
        EXPECT_EQ(c.kind, e.kind);
        EXPECT_STREQ(c.text, e.text);
        EXPECT_EQ(c.x, e.x);
        EXPECT_EQ(c.y, e.y);
        EXPECT_EQ(c.cx, e.cx);
        EXPECT_EQ(c.cy, e.cy);
    }
}

TEST(Dialogs, AboutBoxFrame) {
    const DialogTemplate* about = FindDialog("ABOUTBOX");
    ASSERT_NE(about, nullptr);
    EXPECT_STREQ(about->caption, "About HourMill");
    const unsigned frame = win::WS_CAPTION | win::WS_SYSMENU | win::DS_MODALFRAME;
    EXPECT_EQ(about->style & frame, frame);
    EXPECT_EQ(about->style & win::WS_VISIBLE, 0u);
    EXPECT_EQ(about->cx, 144);
    EXPECT_EQ(about->cy, 85);
    EXPECT_EQ(about->font, nullptr);  // the system font
}

TEST(Dialogs, AboutBoxControls) {
    const DialogTemplate* about = FindDialog("ABOUTBOX");
    ASSERT_NE(about, nullptr);
    const ExpectedControl expected[] = {
        {202, ControlKind::Icon, "HOURMILL", 62, 2, 16, 16},
        {-1, ControlKind::StaticCentred, "HourMill for Windows", 34, 19, 76, 8},
        {-1, ControlKind::StaticCentred, "Version 1.0", 52, 55, 40, 8},
        {1, ControlKind::DefPushButton, "OK", 53, 66, 37, 16},
    };
    ExpectControls(*about, expected);
    const unsigned shown = win::WS_CHILD | win::WS_VISIBLE;
    for (int i = 0; i < about->count; ++i) {
        EXPECT_EQ(about->controls[i].style & shown, shown) << "control " << i;
    }
    // Enter and Tab need the OK button to take the focus.
    EXPECT_NE(about->controls[3].style & win::WS_TABSTOP, 0u);
}

// The printing dialog is asked for as "AbortDlg"; it is shown only once the job has started.
TEST(Dialogs, PrintingDialog) {
    const DialogTemplate* dialog = FindDialog("AbortDlg");
    ASSERT_NE(dialog, nullptr);
    EXPECT_STREQ(dialog->caption, "HourMill Printing");
    const unsigned frame = win::WS_CAPTION | win::WS_SYSMENU | win::DS_MODALFRAME;
    EXPECT_EQ(dialog->style & frame, frame);
    EXPECT_EQ(dialog->style & win::WS_VISIBLE, 0u);
    EXPECT_EQ(dialog->x, 20);
    EXPECT_EQ(dialog->y, 20);
    EXPECT_EQ(dialog->cx, 90);
    EXPECT_EQ(dialog->cy, 64);
    const ExpectedControl expected[] = {
        {2, ControlKind::DefPushButton, "Cancel", 29, 44, 32, 14},
        {-1, ControlKind::StaticCentred, "Sending", 0, 8, 90, 8},
        {402, ControlKind::StaticCentred, "text", 0, 18, 90, 8},
        {-1, ControlKind::StaticCentred, "to print spooler.", 0, 28, 90, 8},
    };
    ExpectControls(*dialog, expected);
}

// The clock calculator: each clock's four spin arrows, then its text across their middle; the
// template's order is the Tab order, so the arrows and the three buttons are tab stops.
TEST(Dialogs, ClockCalculatorTemplate) {
    const DialogTemplate* clock = FindDialog("clock");
    ASSERT_NE(clock, nullptr);
    EXPECT_STREQ(clock->caption, "Clock Calculator");
    EXPECT_STREQ(clock->font, "Helv");
    EXPECT_EQ(clock->pointSize, 12);
    EXPECT_EQ(clock->cx, 156);
    EXPECT_EQ(clock->cy, 123);
    const unsigned frame = win::WS_CAPTION | win::WS_SYSMENU | win::DS_MODALFRAME;
    EXPECT_EQ(clock->style & frame, frame);
    struct Expected {
        int id;
        ControlKind kind;
        bool tabStop;
    };
    constexpr ControlKind kSpin = ControlKind::ScrollBarVert;
    const Expected expected[] = {
        {302, kSpin, true},
        {303, kSpin, true},
        {304, kSpin, true},
        {305, kSpin, true},
        {301, ControlKind::StaticLeft, false},
        {307, kSpin, true},
        {308, kSpin, true},
        {309, kSpin, true},
        {310, kSpin, true},
        {306, ControlKind::StaticLeft, false},
        {-1, ControlKind::Frame, false},
        {311, ControlKind::StaticCentred, false},
        {1, ControlKind::DefPushButton, true},
        {312, ControlKind::PushButton, true},
        {313, ControlKind::PushButton, true},
    };
    ASSERT_EQ(clock->count, static_cast<int>(std::size(expected)));
    for (int i = 0; i < clock->count; ++i) {
        const DialogControl& c = clock->controls[i];
        SCOPED_TRACE("control " + std::to_string(c.id));
        EXPECT_EQ(c.id, expected[i].id);
        EXPECT_EQ(c.kind, expected[i].kind);
        EXPECT_EQ((c.style & win::WS_TABSTOP) != 0, expected[i].tabStop);
    }
    // Each text lies between the upper and lower arrows of its row.
    for (int text : {4, 9}) {
        const DialogControl& t = clock->controls[text];
        const DialogControl& bar = clock->controls[text - 4];
        EXPECT_GT(t.y, bar.y);
        EXPECT_LT(t.y + t.cy, bar.y + bar.cy);
        EXPECT_EQ(t.x, bar.x);
    }
}

// A control that reaches past the dialog's edge would be cut off on the screen, and an icon
// control must name an icon that exists.
TEST(Dialogs, ControlsFitTheirDialogAndIconsExist) {
    for (const char* name : {"ABOUTBOX", "ABORTDLG", "CLOCK"}) {
        const DialogTemplate* dialog = FindDialog(name);
        ASSERT_NE(dialog, nullptr) << name;
        for (int i = 0; i < dialog->count; ++i) {
            const DialogControl& c = dialog->controls[i];
            EXPECT_TRUE(c.x >= 0 && c.y >= 0 && c.x + c.cx <= dialog->cx &&
                        c.y + c.cy <= dialog->cy)
                << name << " control " << i;
            if (c.kind == ControlKind::Icon) {
                EXPECT_NE(resources::Table().FindIcon(c.text), nullptr) << c.text;
            }
        }
    }
}

}  // namespace
