// The numbers that tie the program's parts together: the WM_COMMAND ids that the menu, the
// accelerators and the Keypad send and the main window handles, the ids of the Keypad's
// keys, which the engine reports for each key it acts on and the Keypad flashes, and the ids
// of the string table and of the dialog controls that the program text names. Constants only,
// so that the engine can share them without depending on anything.
#pragma once

namespace ids {

// WM_COMMAND ids. The memory commands have no menu items: the Keypad's memory keys and the
// accelerators send them.
enum Command : unsigned short {
    kCmdNewTape = 1050,
    kCmdOpenTape = 1060,
    kCmdSaveTape = 1070,
    kCmdSaveTapeAs = 1080,
    kCmdPrintTape = 1100,
    kCmdPrinterSetup = 1150,
    kCmdExit = 1200,
    kCmdCopy = 2050,
    kCmdPaste = 2100,
    kCmdShowTape = 3050,
    kCmdTimeZones = 3060,
    kCmdClockCalculator = 3070,
    kCmdConvertDays = 3101,
    kCmdConvertFilmFrames = 3102,
    kCmdConvertTvFrames = 3103,
    kCmdConvertSpokenWords = 3104,
    kCmdHelpContents = 4050,
    kCmdUsingHelp = 4150,
    kCmdAbout = 4250,
    kCmdMemoryClear = 5000,
    kCmdMemoryRecall = 5100,
    kCmdMemoryStore = 5200,
    kCmdMemoryAdd = 5300,
};

// Key ids of the Keypad, 1..27.
enum KeyId : int {
    kKeyMC = 1,
    kKeyMR = 2,
    kKeyMPlus = 3,
    kKeyMS = 4,
    kKeyCE = 5,
    kKeyC = 6,
    kKeyHours = 7,
    kKeyMinutes = 8,
    kKeySeconds = 9,
    kKey1 = 10,  // "1".."9" are 10..18
    kKey2 = 11,
    kKey3 = 12,
    kKey4 = 13,
    kKey5 = 14,
    kKey6 = 15,
    kKey7 = 16,
    kKey8 = 17,
    kKey9 = 18,
    kKey0 = 19,
    kKeyColon = 20,
    kKeyPoint = 21,
    kKeyBack = 22,
    kKeyEquals = 23,
    kKeyPlus = 24,
    kKeyMinus = 25,
    kKeyDivide = 26,
    kKeyTimes = 27,
};

constexpr int kKeyCount = 27;

// String table ids. A file dialog's filter is followed by its default extension.
enum StringId : unsigned {
    kStrRegisterClassFailed = 1,
    kStrCreateWindowFailed = 2,
    kStrZoneFilter = 3,
    kStrZoneExtension = 4,
    kStrTapeFilter = 5,
    kStrTapeExtension = 6,
    kStrOpenFailure = 7,  // "Unable to open ", followed by the file's name
    // The program's own messages and words, so that each language has them in its table.
    kStrStartupFailed = 60,
    kStrClipboardAlloc = 61,
    kStrClipboardLock = 62,
    kStrTapeFull = 63,
    kStrSaveFailure = 64,  // followed by the file's name
    kStrSaveCaption = 65,
    kStrReplaceQuestion = 66,  // %s: the Tape's title
    kStrPrintFailure = 67,     // followed by the Tape's title
    kStrCannotPrint = 68,
    kStrCannotStartJob = 69,
    kStrNoAbortWindow = 70,
    kStrZonesCaption = 71,   // %s: the zone list's title
    kStrZonesCutCount = 72,  // %d: the zones listed, %s: the list's title
    kStrZonesCutBytes = 73,  // %zu: the megabytes read, %s: the list's title
    kStrWeekdays = 74,       // seven abbreviations from Sunday, each ended by '|'
    kStrMonths = 75,         // twelve abbreviations from January, each ended by '|'
    kStrOverflow = 76,       // a conversion too large to show
    // Each conversion's words: the Tape's line after the duration, then the message's rest.
    kStrInDays = 77,
    kStrDaysMessage = 78,
    kStrInFilmFrames = 79,
    kStrFilmFramesMessage = 80,
    kStrInTvFrames = 81,
    kStrTvFramesMessage = 82,
    kStrInSpokenWords = 83,
    kStrSpokenWordsMessage = 84,
    kStrClockDifference = 85,  // %lld three times: the hours, minutes and seconds
};

// The control of the printing dialog that names the Tape.
constexpr int kPrintedTitleId = 402;

}  // namespace ids
