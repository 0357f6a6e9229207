#include "tape/conversions.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "calc/time_value.h"
#include "frame/strings.h"

namespace tape {

using namespace win;

namespace {

// Rooms of the caption and the message text, terminators included.
constexpr std::size_t kCaptionSize = 51;
constexpr std::size_t kMessageSize = 49;
constexpr double kSecondsPerDay = 86400.0;
constexpr long kMillionths = 1'000'000;
constexpr double kLongLimit = 2147483648.0;
// A few units in the last place by which a product of the Display's seconds may fall short of
// the whole count it stands for (133.2 × 30 is 3995.9999999999995 in binary); small enough that
// a typed 1.9999999999999 still gives 3 words, not 4.
constexpr double kProductSlack = 1e-14;

struct Unit {
    int id;
    const char* unitText;
    const char* suffix;
    double perSecond;           // 0: days
    UINT unitTextId, suffixId;  // the words in the string table
};

constexpr Unit kUnits[] = {
    {ids::kCmdConvertDays, " in Days", " Days\nCopy to tape?", 0, ids::kStrInDays,
     ids::kStrDaysMessage},
    {ids::kCmdConvertFilmFrames, " in Film Frames", " Frames at 24 f.p.s.\nCopy to tape?", 24,
     ids::kStrInFilmFrames, ids::kStrFilmFramesMessage},
    {ids::kCmdConvertTvFrames, " in TV Frames", " Frames at 30 f.p.s.\nCopy to tape?", 30,
     ids::kStrInTvFrames, ids::kStrTvFramesMessage},
    {ids::kCmdConvertSpokenWords, " in Spoken Words", " Words @ 2 per second\nCopy to tape?", 2,
     ids::kStrInSpokenWords, ids::kStrSpokenWordsMessage},
};

const Unit* FindUnit(int commandId) {
    for (const Unit& u : kUnits) {
        if (u.id == commandId) return &u;
    }
    return nullptr;
}

std::string Cut(std::string text, std::size_t room) {
    if (text.size() > room - 1) text.resize(room - 1);
    return text;
}

}  // namespace

bool FormatDays(double seconds, std::string& out) {
    const double days = seconds / kSecondsPerDay;
    if (!(std::fabs(days) < kLongLimit - 1)) return false;
    double whole = std::trunc(days);
    long millionths = std::lround(calc::RoundToPlaces(days - whole, 6) * kMillionths);
    if (millionths >= kMillionths || millionths <= -kMillionths) {
        whole += millionths > 0 ? 1.0 : -1.0;
        millionths = 0;
    }
    // The sign stands once, before the whole days, even when they are 0.
    const bool negative = whole < 0 || millionths < 0;
    char text[32];
    std::snprintf(text, sizeof text, "%s%ld.%06ld", negative ? "-" : "",
                  std::labs(static_cast<long>(whole)), std::labs(millionths));
    out = text;
    return true;
}

bool FormatCount(double seconds, double perSecond, std::string& out) {
    const double count = seconds * perSecond;
    // Only the positive side has the Overflow limit; below it, a count must still fit the
    // 32-bit field it is printed from.
    if (!(count < calc::kOverflowLimit) || count < -kLongLimit) return false;
    const double nudged = count + std::copysign(std::fabs(count) * kProductSlack, count);
    char text[16];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(std::trunc(nudged)));
    out = text;
    return true;
}

bool Convert(const char* displayText, int commandId, Conversion& out, const UnitWords* words) {
    const Unit* unit = FindUnit(commandId);
    if (!unit || !displayText) return false;
    const UnitWords english{unit->unitText, unit->suffix};
    if (words == nullptr) words = &english;
    out = Conversion{};
    out.unitText = words->unitText;
    out.caption = Cut(std::string(displayText) + words->unitText, kCaptionSize);
    const double seconds = calc::ParseTimeText(displayText);
    const bool shown = unit->perSecond == 0 ? FormatDays(seconds, out.valueText)
                                            : FormatCount(seconds, unit->perSecond, out.valueText);
    out.overflow = !shown;
    if (shown) out.message = Cut(out.valueText + words->suffix, kMessageSize);
    return true;
}

void ConvertCommand(HWND mainWindow, Tape& tape, const char* displayText, int commandId) {
    // The text as it is now: the Display may change while the message box waits.
    const std::string shown = displayText ? displayText : "";
    const Unit* unit = FindUnit(commandId);
    if (unit == nullptr) return;
    const UnitWords words{app::LoadText(unit->unitTextId), app::LoadText(unit->suffixId)};
    Conversion result;
    if (!Convert(shown.c_str(), commandId, result, &words)) return;
    if (result.overflow) {
        MessageBox(mainWindow, app::LoadText(ids::kStrOverflow).c_str(), result.caption.c_str(),
                   MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (MessageBox(mainWindow, result.message.c_str(), result.caption.c_str(),
                   MB_OKCANCEL | MB_ICONINFORMATION) != IDOK) {
        return;
    }
    tape.AppendTapeLine(shown.c_str(), ' ');
    tape.AppendTapeLine(result.unitText.c_str(), '=');
    tape.AppendTapeLine(result.valueText.c_str(), ' ');
    tape.AppendTapeLine("      ", ' ');
}

}  // namespace tape
