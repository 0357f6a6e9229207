// The Convert Time commands: the Display's duration in days, film frames (24 a second), TV
// frames (30 a second) or spoken words (2 a second), shown in a message box that offers to
// copy it to the Tape. They read only the Display's text and change no value of the
// calculator. ‹1:30:00› in days is ‹0.062500›; ‹-12:00:00› is ‹-0.500000›, one minus sign.
#pragma once

#include <string>

#include "ids/commands.h"
#include "tape/tape.h"
#include "win/win.h"

namespace tape {

struct Conversion {
    std::string caption;    // the Display's text and the unit text: "1:30:00 in Days"
    std::string unitText;   // " in Days"
    bool overflow = false;  // a count of 100,000,000 or more, either sign: nothing to show
    std::string valueText;  // "0.062500", "129600"
    std::string message;    // the value text and its suffix: "0.062500 Days\nCopy to tape?"
};

// The days with exactly six decimals, rounded half away from zero (‹23:59:59.97› gives
// ‹1.000000›), a negative duration with one leading minus sign. False when the whole days
// do not fit a 32-bit number, which no Display value comes near.
bool FormatDays(double seconds, std::string& out);
// seconds × perSecond truncated toward zero, ‹-3› for −3.9; false at a size of 100,000,000 or
// more. A count that the Display's decimals make whole stays whole (‹1:00:00.10› is 108003
// TV frames), however the binary fraction of its seconds falls.
bool FormatCount(double seconds, double perSecond, std::string& out);

// A unit's words in the language shown: the Tape's line after the duration (" in Days") and
// the message after the figure (" Days\nCopy to tape?").
struct UnitWords {
    std::string unitText;
    std::string suffix;
};

// The conversion of command `commandId` (ids::kCmdConvertDays .. kCmdConvertSpokenWords)
// of the Display's text, in `words` (English when nullptr); false for another id.
bool Convert(const char* displayText, int commandId, Conversion& out,
             const UnitWords* words = nullptr);

// The Convert Time command: shows the result (or "Overflow") in a message box of the main
// window; on OK writes four Tape lines at TapeCount.
void ConvertCommand(win::HWND mainWindow, Tape& tape, const char* displayText, int commandId);

}  // namespace tape
