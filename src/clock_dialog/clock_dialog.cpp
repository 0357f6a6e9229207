#include "clock_dialog/clock_dialog.h"

#include <string>

#include "clock/clock.h"
#include "frame/clipboard_text.h"
#include "frame/dialog_frame.h"
#include "frame/names.h"
#include "frame/strings.h"
#include "ids/commands.h"
#include "text/rules.h"

namespace clocks {

using namespace win;

namespace {

// The two clocks outlive the dialog only through the settings: each opening reads them anew.
ClockState state;

constexpr int kSettingRoom = 13;  // twelve characters and the terminator
constexpr const char* kHelpKeyword = "Options Menu";

std::int32_t ReadClock(const char* key, const char* def) {
    char text[kSettingRoom];
    GetPrivateProfileString(app::kProgramName, key, def, text, sizeof text, app::kSettingsFile);
    return ReadClockSetting(text);
}

void WriteClock(const char* key, std::int32_t seconds) {
    WritePrivateProfileString(app::kProgramName, key, FormatClockSetting(seconds).c_str(),
                              app::kSettingsFile);
}

// A reader hears each spin as the field of its clock that it sets.
void TellSpinValues(HWND dialog, std::int32_t seconds, const int (&spins)[4]) {
    const ClockFields fields = FormatClockFields(seconds);
    const std::string* values[] = {&fields.hours, &fields.minutes, &fields.seconds,
                                   &fields.halfDay};
    for (int i = 0; i < 4; ++i)
        SetAccessibleValue(GetDlgItem(dialog, spins[i]), values[i]->c_str());
}

void Update(HWND dialog) {
    const ClockTexts texts = UpdateClockTexts(state);
    SetDlgItemText(dialog, kClock1Text, texts.clock1.c_str());
    SetDlgItemText(dialog, kClock2Text, texts.clock2.c_str());
    // The difference in the words of the language the program runs in.
    const std::string words = app::LoadText(ids::kStrClockDifference);
    SetDlgItemText(dialog, kDifferenceText,
                   words.empty() ? texts.difference.c_str()
                                 : FormatDifferenceText(state.difference, words).c_str());
    TellSpinValues(dialog, state.clock1Seconds,
                   {kClock1HoursSpin, kClock1MinutesSpin, kClock1SecondsSpin, kClock1HalfDaySpin});
    TellSpinValues(dialog, state.clock2Seconds,
                   {kClock2HoursSpin, kClock2MinutesSpin, kClock2SecondsSpin, kClock2HalfDaySpin});
}

BOOL OnInitDialog(HWND dialog) {
    app::CentreDialog(dialog);
    state.clock1Seconds = ReadClock("Clock1", "43200");
    state.clock2Seconds = ReadClock("Clock2", "21600");
    Update(dialog);
    return TRUE;
}

// Whatever the code or the sender, the texts are brought up to date.
BOOL OnVScroll(HWND dialog, WPARAM code, LPARAM lParam) {
    const HWND bar{HIWORD(lParam)};
    ApplySpin(state, GetWindowWord(bar, GWW_ID), static_cast<int>(code));
    Update(dialog);
    return TRUE;
}

void CopyDifference(HWND dialog) {
    const std::string text = FormatCopyText(state.difference);
    app::PutTextOnClipboard(dialog, text.c_str());
}

// OK, Cancel, Escape and the close box alike keep the clocks as last set.
void Close(HWND dialog) {
    WinHelp(dialog, app::kHelpFile, HELP_QUIT, 0u);
    WriteClock("Clock1", state.clock1Seconds);
    WriteClock("Clock2", state.clock2Seconds);
    EndDialog(dialog, 1);
}

BOOL OnCommand(HWND dialog, WPARAM id) {
    switch (id) {
        case IDOK:
        case IDCANCEL:
            Close(dialog);
            break;
        case kCopyButton:
            CopyDifference(dialog);
            break;
        case kHelpButton:
            WinHelp(dialog, app::kHelpFile, HELP_KEY, kHelpKeyword);
            break;
        default:
            break;
    }
    return TRUE;
}

}  // namespace

BOOL CLOCKMSGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            return OnInitDialog(dialog);
        case WM_VSCROLL:
            return OnVScroll(dialog, wParam, lParam);
        case WM_COMMAND:
            return OnCommand(dialog, LOWORD(static_cast<LPARAM>(wParam)));
        case WM_CLOSE:
            PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
            return TRUE;
        case WM_CTLCOLOR:
            return app::ColourDialogItem(app::kClockColours, HIWORD(lParam),
                                         static_cast<HDC>(wParam));
        default:
            return FALSE;
    }
}

}  // namespace clocks
