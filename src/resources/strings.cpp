/*
 * Holds the English texts of the program, each paired with the id by which it is looked up, and
 * hands them out as one span over static data. Some entries are only part of what appears: "Unable
 * to save " ends in a space because the file's title is appended to it, and " in Days" follows the
 * Display's text in a caption. Entries with % are formats, so their placeholders must keep
 * matching the arguments passed with that id, such as the single %s that takes the Tape's title in
 * the replace question.
 */
#include "ids/commands.h"
#include "resources/resources.h"

namespace resources {

using namespace ids;

namespace {

// The file dialog filters are '|'-separated pairs of description and pattern, each ending in '|'.
constexpr win::StringResource kStrings[] = {
    {kStrRegisterClassFailed, "Error registering window class"},
    {kStrCreateWindowFailed, "Window creation failed!"},
    {kStrZoneFilter, "Time Zones (*.TZT)|*.TZT|"},
    {kStrZoneExtension, "TZT|"},
    {kStrTapeFilter, "Tape (*.TAP)|*.TAP|"},
    {kStrTapeExtension, "TAP|"},
    {kStrOpenFailure, "Unable to open "},
    {kStrStartupFailed, "Unable to access timer and create window."},
    {kStrClipboardAlloc, "Cannot allocate clipboard memory."},
    {kStrClipboardLock, "Cannot lock clipboard memory."},
    {kStrTapeFull, "Tape is full.  Clear tape to continue."},
    {kStrSaveFailure, "Unable to save "},
    {kStrSaveCaption, "Save Tape"},
    {kStrReplaceQuestion, "%s was changed by another program.\nReplace it?"},
    {kStrPrintFailure, "Unable to print "},
    {kStrCannotPrint, "Cannot print tape"},
    {kStrCannotStartJob, "Unable to start print job"},
    {kStrNoAbortWindow, "NULL Abort window handle"},
    {kStrZonesCaption, "Time Zone Calculator - %s"},
    {kStrZonesCutCount, "Only the first %d zones of %s are listed."},
    {kStrZonesCutBytes, "Only the zones in the first %zu MB of %s are listed."},
    // May is the one month whose name is not shortened, so it takes no full stop.
    {kStrWeekdays, "Sun.|Mon.|Tue.|Wed.|Thu.|Fri.|Sat.|"},
    {kStrMonths, "Jan.|Feb.|Mar.|Apr.|May|Jun.|Jul.|Aug.|Sep.|Oct.|Nov.|Dec.|"},
    {kStrOverflow, "Overflow"},
    {kStrInDays, " in Days"},
    {kStrDaysMessage, " Days\nCopy to tape?"},
    {kStrInFilmFrames, " in Film Frames"},
    {kStrFilmFramesMessage, " Frames at 24 f.p.s.\nCopy to tape?"},
    {kStrInTvFrames, " in TV Frames"},
    {kStrTvFramesMessage, " Frames at 30 f.p.s.\nCopy to tape?"},
    {kStrInSpokenWords, " in Spoken Words"},
    {kStrSpokenWordsMessage, " Words @ 2 per second\nCopy to tape?"},
    {kStrClockDifference, "%lld hours, %lld minutes, %lld seconds"},
    {win::kStrHelpViewerTitle, "HourMill Help"},
    {win::kStrHelpViewerBack, "&Back"},
    {win::kStrHelpViewerContents, "&Contents"},
    {win::kStrHelpViewerClose, "C&lose"},
    {win::kStrHelpViewerMissing, "Help is not installed: cannot find %s."},
};

}  // namespace

// The readers of these texts set their room: Convert cuts its message to 48 characters. The count
// 99999999 with the spoken words suffix takes 8 + 35 = 43 and fits.
std::span<const win::StringResource> Strings() {
    return kStrings;
}

}  // namespace resources
