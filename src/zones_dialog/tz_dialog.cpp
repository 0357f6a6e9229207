#include "zones_dialog/tz_dialog.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "files/busy.h"
#include "files/dialogs.h"
#include "files/messages.h"
#include "files/settings.h"
#include "frame/dialog_frame.h"
#include "frame/names.h"
#include "frame/strings.h"
#include "ids/commands.h"
#include "zones/zone_list.h"
#include "zones/zone_time.h"
#include "zones_dialog/zone_file.h"

namespace zones {

using namespace win;

namespace {

constexpr const char* kDefaultZoneFile = "COUNTRY.TZT";
constexpr const char* kHelpKeyword = "Options Menu";

// The four texts of a display group.
struct Group {
    int hour12;
    int hour24;
    int weekday;
    int date;
};
constexpr Group kZone1Current{kZone1Current12, kZone1Current24, kZone1CurrentDay,
                              kZone1CurrentDate};
constexpr Group kZone2Current{kZone2Current12, kZone2Current24, kZone2CurrentDay,
                              kZone2CurrentDate};
constexpr Group kZone1Calculated{kZone1Calculated12, kZone1Calculated24, kZone1CalculatedDay,
                                 kZone1CalculatedDate};
constexpr Group kZone2Calculated{kZone2Calculated12, kZone2Calculated24, kZone2CalculatedDay,
                                 kZone2CalculatedDate};

struct Zone {
    int list;
    int daylightBox;
    const char* indexKey;
    const char* daylightKey;
    int defaultIndex;
    Group current;
    Group calculated;
};
constexpr Zone kZone1{kZone1List, kZone1Daylight, "TimeZone1",     "DSTZone1",
                      0,          kZone1Current,  kZone1Calculated};
constexpr Zone kZone2{kZone2List, kZone2Daylight, "TimeZone2",     "DSTZone2",
                      1,          kZone2Current,  kZone2Calculated};

// What the dialog keeps while it is open.
struct DialogState {
    // Moved only by the spins; its fields may stray out of range, since only copies of it are
    // ever normalised.
    std::tm baseTime{};
    // Each zone's offset in minutes, its daylight-saving hour included while its box is checked.
    int zoneMinutes1 = 0;
    int zoneMinutes2 = 0;
    char title[files::kTitleSize] = "";
    // The day and month names of the language the program runs in.
    CalendarNames calendar;
};

DialogState state;

int& MinutesOf(const Zone& zone) {
    return &zone == &kZone1 ? state.zoneMinutes1 : state.zoneMinutes2;
}

// The open failure message has the room of a path.
void ShowOpenFailure(const char* title) {
    files::ShowOpenFailure(title, files::kPathSize);
}

void ShowZoneTimes(HWND dialog, const std::tm& record, const Group& group) {
    const ZoneTimeTexts texts = FormatZoneTimes(record, state.calendar);
    SetDlgItemText(dialog, group.hour12, texts.hour12.c_str());
    SetDlgItemText(dialog, group.hour24, texts.hour24.c_str());
    SetDlgItemText(dialog, group.weekday, texts.weekday.c_str());
    SetDlgItemText(dialog, group.date, texts.date.c_str());
}

// A zone whose list is empty has no time to show.
void ShowZone(HWND dialog, const Zone& zone, const std::tm& base, const Group& group) {
    if (SendMessage(GetDlgItem(dialog, zone.list), CB_GETCURSEL, 0, 0) == CB_ERR) {
        for (int id : {group.hour12, group.hour24, group.weekday, group.date}) {
            SetDlgItemText(dialog, id, "");
        }
        return;
    }
    ShowZoneTimes(dialog, ZoneTime(base, MinutesOf(zone)), group);
}

void ShowCurrentTimes(HWND dialog) {
    const std::tm now = UtcRecord(static_cast<std::int64_t>(std::time(nullptr)));
    ShowZone(dialog, kZone1, now, kZone1.current);
    ShowZone(dialog, kZone2, now, kZone2.current);
}

// A reader hears a zone's spins as the hour and minute of its calculated time.
void TellSpinValues(HWND dialog, const Zone& zone, int hoursSpin, int minutesSpin) {
    std::string hours;
    std::string minutes;
    if (SendMessage(GetDlgItem(dialog, zone.list), CB_GETCURSEL, 0, 0) != CB_ERR) {
        const std::tm time = ZoneTime(state.baseTime, MinutesOf(zone));
        char text[16];
        std::snprintf(text, sizeof text, "%02d", time.tm_hour);
        hours = text;
        std::snprintf(text, sizeof text, "%02d", time.tm_min);
        minutes = text;
    }
    SetAccessibleValue(GetDlgItem(dialog, hoursSpin), hours.c_str());
    SetAccessibleValue(GetDlgItem(dialog, minutesSpin), minutes.c_str());
}

void ShowCalculatedTimes(HWND dialog) {
    ShowZone(dialog, kZone1, state.baseTime, kZone1.calculated);
    ShowZone(dialog, kZone2, state.baseTime, kZone2.calculated);
    TellSpinValues(dialog, kZone1, kZone1HoursSpin, kZone1MinutesSpin);
    TellSpinValues(dialog, kZone2, kZone2HoursSpin, kZone2MinutesSpin);
}

// The entry's minutes, its box's hour added when checked; 0 with no entry selected.
int SelectedMinutes(HWND dialog, const Zone& zone) {
    const HWND list = GetDlgItem(dialog, zone.list);
    const LRESULT index = SendMessage(list, CB_GETCURSEL, 0, 0);
    char entry[kEntrySize] = "";
    if (index == CB_ERR || SendMessage(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0) >=
                               static_cast<LRESULT>(sizeof entry)) {
        return 0;
    }
    SendMessage(list, CB_GETLBTEXT, static_cast<WPARAM>(index), entry);
    const bool daylight =
        SendMessage(GetDlgItem(dialog, zone.daylightBox), BM_GETCHECK, 0, 0) == BST_CHECKED;
    return ZoneMinutesWithDaylight(entry, daylight);
}

// The zone list file into both lists, and the caption; false when the file cannot be opened,
// the dialog then ended. `end` tells whether the whole file went into the lists.
bool LoadZoneList(HWND dialog, ZoneListEnd& end) {
    // One character more than a path may hold tells a path too long for the room from one that
    // fills it; a cut path could name another file.
    char path[files::kPathSize + 1];
    const int pathLength = GetPrivateProfileString(
        app::kProgramName, "TZFilePath", kDefaultZoneFile, path, sizeof path, app::kSettingsFile);
    GetPrivateProfileString(app::kProgramName, "TZFile", kDefaultZoneFile, state.title,
                            sizeof state.title, app::kSettingsFile);
    OFSTRUCT of;
    const HFILE file =
        pathLength < static_cast<int>(files::kPathSize) ? OpenZoneListFile(path, &of) : HFILE_ERROR;
    if (file == HFILE_ERROR) {
        ShowOpenFailure(state.title);
        EndDialog(dialog, 1);
        return false;
    }

    const HWND list1 = GetDlgItem(dialog, kZone1List);
    const HWND list2 = GetDlgItem(dialog, kZone2List);
    SendMessage(list1, CB_RESETCONTENT, 0, 0);
    SendMessage(list2, CB_RESETCONTENT, 0, 0);
    files::BeginBusy(dialog);
    WPARAM next = 0;
    end = ReadZoneListFile(file, [&](const std::string& entry) {
        if (SendMessage(list1, CB_INSERTSTRING, next, entry.c_str()) < 0) return false;
        if (SendMessage(list2, CB_INSERTSTRING, next, entry.c_str()) < 0) {
            // Both lists hold the same entries, or an index would name two different zones.
            SendMessage(list1, CB_DELETESTRING, next, 0);
            return false;
        }
        ++next;
        return true;
    });

    SetWindowText(dialog, app::FormatText(ids::kStrZonesCaption, state.title).c_str());
    return true;
}

void ShowListCut(HWND dialog, ZoneListEnd end) {
    const std::string text =
        end == ZoneListEnd::Refused
            ? app::FormatText(ids::kStrZonesCutCount, kComboBoxCapacity, state.title)
            : app::FormatText(ids::kStrZonesCutBytes, kMaxZoneFileBytes >> 20, state.title);
    MessageBox(dialog, text.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
}

void SelectZone(HWND dialog, const Zone& zone) {
    const HWND list = GetDlgItem(dialog, zone.list);
    const int stored = files::ReadSetting(zone.indexKey, zone.defaultIndex);
    const int count = static_cast<int>(SendMessage(list, CB_GETCOUNT, 0, 0));
    // An index that names no entry falls back to the zone's default, so that the offset is
    // always the shown entry's.
    const int index = ResolveZoneIndex(stored, count, zone.defaultIndex);
    SendMessage(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    const bool daylight = files::ReadSetting(zone.daylightKey, 0) != 0;
    SendMessage(GetDlgItem(dialog, zone.daylightBox), BM_SETCHECK,
                daylight ? BST_CHECKED : BST_UNCHECKED, 0);
    MinutesOf(zone) = SelectedMinutes(dialog, zone);
}

BOOL OnInitDialog(HWND dialog) {
    app::CentreDialog(dialog);
    state.calendar = {app::LoadTextList(ids::kStrWeekdays, 7),
                      app::LoadTextList(ids::kStrMonths, 12)};
    ZoneListEnd end = ZoneListEnd::Whole;
    if (!LoadZoneList(dialog, end)) return TRUE;
    SetTimer(dialog, kZoneTimerId, kZoneTimerPeriodMs, nullptr);
    state.baseTime = UtcRecord(static_cast<std::int64_t>(std::time(nullptr)));
    SelectZone(dialog, kZone1);
    SelectZone(dialog, kZone2);
    files::EndBusy();
    // Said once the mouse is free again.
    if (end != ZoneListEnd::Whole) ShowListCut(dialog, end);
    PostMessage(dialog, WM_TIMER, kZoneTimerId, 0);
    ShowCalculatedTimes(dialog);
    return TRUE;
}

void OnSpin(HWND dialog, WPARAM code, LPARAM lParam) {
    const HWND bar{HIWORD(lParam)};
    ApplyZoneSpin(state.baseTime, static_cast<std::int16_t>(GetWindowWord(bar, GWW_ID)),
                  static_cast<int>(code));
    ShowCalculatedTimes(dialog);
}

void OnZoneChange(HWND dialog, const Zone& zone) {
    MinutesOf(zone) = SelectedMinutes(dialog, zone);
    PostMessage(dialog, WM_TIMER, kZoneTimerId, 0);
    ShowCalculatedTimes(dialog);
}

void OnDaylightChange(HWND dialog, const Zone& zone) {
    const bool checked =
        SendMessage(GetDlgItem(dialog, zone.daylightBox), BM_GETCHECK, 0, 0) == BST_CHECKED;
    MinutesOf(zone) += checked ? 60 : -60;
    PostMessage(dialog, WM_TIMER, kZoneTimerId, 0);
    ShowCalculatedTimes(dialog);
}

void OnZoneButton(HWND dialog) {
    char path[files::kPathSize] = "";
    char title[files::kTitleSize] = "";
    if (!files::ChooseFile(dialog, path, title, ids::kStrZoneFilter, false)) return;
    // A file that cannot be read is not made the zone list, so the one in use stays usable.
    OFSTRUCT of;
    const HFILE file = OpenZoneListFile(path, &of);
    if (file == HFILE_ERROR) {
        ShowOpenFailure(title);
        return;
    }
    _lclose(file);
    WritePrivateProfileString(app::kProgramName, "TZFilePath", path, app::kSettingsFile);
    WritePrivateProfileString(app::kProgramName, "TZFile", title, app::kSettingsFile);
    WritePrivateProfileString(app::kProgramName, "TimeZone1", "0", app::kSettingsFile);
    WritePrivateProfileString(app::kProgramName, "TimeZone2", "1", app::kSettingsFile);
    KillTimer(dialog, kZoneTimerId);
    PostMessage(dialog, WM_INITDIALOG, 0, 0);
}

void OnClose(HWND dialog) {
    WinHelp(dialog, app::kHelpFile, HELP_QUIT, 0u);
    KillTimer(dialog, kZoneTimerId);
    files::WriteSetting("TimeZone1", static_cast<int>(SendMessage(GetDlgItem(dialog, kZone1List),
                                                                  CB_GETCURSEL, 0, 0)));
    files::WriteSetting("TimeZone2", static_cast<int>(SendMessage(GetDlgItem(dialog, kZone2List),
                                                                  CB_GETCURSEL, 0, 0)));
    files::WriteSetting("DSTZone1", static_cast<int>(SendMessage(GetDlgItem(dialog, kZone1Daylight),
                                                                 BM_GETCHECK, 0, 0)));
    files::WriteSetting("DSTZone2", static_cast<int>(SendMessage(GetDlgItem(dialog, kZone2Daylight),
                                                                 BM_GETCHECK, 0, 0)));
    EndDialog(dialog, 1);
}

BOOL OnCommand(HWND dialog, WPARAM id, LPARAM lParam) {
    const int notification = static_cast<std::int16_t>(HIWORD(lParam));
    switch (id) {
        case IDOK:
        case IDCANCEL:
            OnClose(dialog);
            break;
        case kZone1List:
        case kZone2List:
            if (notification == CBN_SELCHANGE)
                OnZoneChange(dialog, id == kZone1List ? kZone1 : kZone2);
            break;
        case kZone1Daylight:
        case kZone2Daylight:
            if (notification == BN_CLICKED) {
                OnDaylightChange(dialog, id == kZone1Daylight ? kZone1 : kZone2);
            }
            break;
        case kHelpButton:
            WinHelp(dialog, app::kHelpFile, HELP_KEY, kHelpKeyword);
            break;
        case kZoneButton:
            OnZoneButton(dialog);
            break;
        default:
            break;
    }
    return TRUE;
}

}  // namespace

BOOL TZTIMEMSGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            return OnInitDialog(dialog);
        case WM_TIMER:
            ShowCurrentTimes(dialog);
            return TRUE;
        case WM_VSCROLL:
            OnSpin(dialog, wParam, lParam);
            return TRUE;
        case WM_COMMAND:
            return OnCommand(dialog, wParam, lParam);
        case WM_CLOSE:
            PostMessage(dialog, WM_COMMAND, IDOK, 0);
            return TRUE;
        case WM_CTLCOLOR:
            return app::ColourDialogItem(app::kTimeZoneColours, HIWORD(lParam),
                                         static_cast<HDC>(wParam));
        default:
            return FALSE;
    }
}

}  // namespace zones
