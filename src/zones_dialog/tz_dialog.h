// The time-zone calculator: a modal dialog that shows two zones of a zone list file side by
// side, each with its current time (refreshed every minute) and a calculated time, one instant
// that the spins move and both zones show in their own time. The choices are kept in the
// settings file when it closes. The time arithmetic and the texts are the plain functions of
// zone_time.h; the entries and offsets those of zone_list.h.
#pragma once

#include "win/win.h"

namespace zones {

// Control ids of the "TZTIME" template that the dialog addresses.
enum TimeZoneControl : int {
    kZone1List = 201,
    kZone1Calculated12 = 202,
    kZone1Calculated24 = 203,
    kZone1Daylight = 206,
    kZone2List = 207,
    kZone2Daylight = 208,
    kZone2Calculated12 = 209,
    kZone2Calculated24 = 212,
    kZone1CalculatedDay = 213,
    kZone2CalculatedDay = 214,
    kZone1Current12 = 215,
    kZone1Current24 = 216,
    kZone1CurrentDay = 217,
    kZone2Current12 = 218,
    kZone2CurrentDay = 219,
    kHelpButton = 220,
    kZoneButton = 221,
    kZone2Current24 = 222,
    kZone1CalculatedDate = 223,
    kZone2CalculatedDate = 224,
    kZone2CurrentDate = 225,
    kZone1CurrentDate = 226,
};

// The dialog's own minute timer.
constexpr win::UINT kZoneTimerId = 1;
constexpr win::UINT kZoneTimerPeriodMs = 60'000;

win::BOOL TZTIMEMSGPROC(win::HWND dialog, win::UINT message, win::WPARAM wParam,
                        win::LPARAM lParam);

}  // namespace zones
