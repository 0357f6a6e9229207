// The time-zone dialog on the real program's windows: opened from the Options menu, its arrows,
// lists and boxes used as a person uses them, closed each way, and what it keeps in the
// settings file; zone list files that are missing, odd or huge.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/shell_fixture.h"
#include "ids/commands.h"
#include "support/case_name.h"
#include "support/tz_guard.h"
#include "zones/zone_list.h"
#include "zones/zone_time.h"
#include "zones_dialog/tz_dialog.h"
#include "zones_dialog/zone_file.h"

namespace {

using namespace shell_test;
using namespace zones;

// Entry indices run from 0 in file order, and the number ending a line is the zone's hours from
// UTC: 0, 330 and -480 minutes here. The tests below count on that order.
constexpr const char* kThreeZones = "London 0\nIndia +5.5\nPacific Time -8\n";

#ifdef _WIN32
// A Windows folder holds no named pipes.
int MakeNamedPipe(const std::string&) {
    return -1;
}
#else
int MakeNamedPipe(const std::string& path) {
    return mkfifo(path.c_str(), 0600);
}
#endif

void WriteFile(const std::string& path, const std::string& bytes) {
    // Binary mode keeps \r\n pairs and NUL bytes as the test gives them. The stream closes on
    // return, so the text is written out before a dialog opens the file.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string Text(HWND dialog, int id) {
    char text[128] = "";
    wt::GetWindowText(GetDlgItem(dialog, id), text, sizeof text);
    return text;
}

// Minutes past midnight of a ‹13:05› text.
int MinutesOfDay(const std::string& hour24) {
    // The digits are taken from fixed places: 13:05 gives 13 * 60 + 5 = 785. Text without digits
    // there makes std::stoi throw, which fails the test.
    return std::stoi(hour24.substr(0, 2)) * 60 + std::stoi(hour24.substr(3, 2));
}

// The 24-hour text of UTC plus the zone's minutes now, or a minute later should the minute turn
// meanwhile.
bool ShowsNow(const std::string& shown, int zoneMinutes, std::time_t before) {
    // The caller has to read the time for before ahead of opening the dialog. The two candidates
    // cover one turn of the minute, so a run slower than that fails.
    for (std::time_t t : {before, before + 60}) {
        // Moving the instant by the zone's offset and then reading it as UTC keeps the machine's
        // own zone out: at 10:00 UTC, -420 minutes gives 03:00.
        const std::time_t there = t + zoneMinutes * 60;
        std::tm utc{};
        gmtime_r(&there, &utc);
        char text[8];
        std::strftime(text, sizeof text, "%H:%M", &utc);
        if (shown == text) return true;
    }
    return false;
}

// Delivers what is queued as the dialog's own loop does: its keys take their dialog meaning.
wt::Deliver DialogLoop(HWND dialog) {
    // Messages for the dialog or a direct child of it are offered to IsDialogMessage first, which
    // turns Tab, Enter and Escape into focus moves and button commands. When it returns true it
    // has already processed the message, and delivering it again would act on it twice. The rest
    // goes to the program's own delivery.
    return [dialog](MSG& msg) {
        if ((msg.hwnd == dialog || wt::GetParent(msg.hwnd) == dialog) &&
            IsDialogMessage(dialog, &msg))
            return;
        app::DeliverMessage(msg);
    };
}

void RunDialog(HWND dialog) {
    // Input and the messages it leads to may still be queued, so tests call this after a click or
    // key and before they read the controls.
    wt::RunUntilIdle(DialogLoop(dialog));
}

// A machine zone that keeps daylight-saving time at this moment, north or south.
const char* MachineZoneInDaylightSaving() {
    // London's period runs from late March to late October and Sydney's from early October to
    // early April, so under those rules one of the two fits whatever the date. The last line
    // serves a machine whose zone data gives neither.
    const std::time_t now = std::time(nullptr);
    for (const char* zone : {"Europe/London", "Australia/Sydney"}) {
        TzGuard guard(zone);
        std::tm local{};
        localtime_r(&now, &local);
        if (local.tm_isdst > 0) return zone;
    }
    return "Europe/London";
}

int Selection(HWND dialog, int list) {
    // CB_GETCURSEL answers CB_ERR, which is -1, when no entry is selected; the cases with an empty
    // list expect exactly that.
    return static_cast<int>(SendMessage(GetDlgItem(dialog, list), CB_GETCURSEL, 0, 0));
}

void ClickCentre(HWND control) {
    win::RECT r;
    GetClientRect(control, &r);
    wt::Click(control, r.right / 2, r.bottom / 2);
}

// The upper (up) or lower arrow of a spin.
void ClickArrow(HWND dialog, int bar, bool up) {
    const HWND h = GetDlgItem(dialog, bar);
    win::RECT r;
    GetClientRect(h, &r);
    // Client coordinates start at 0 and r.bottom lies just past the last row, so both clicks land
    // on the third row in from an edge, one in the upper arrow and one in the lower.
    wt::Click(h, r.right / 2, up ? 2 : r.bottom - 3);
}

// The order of calls matters: SetUp writes the three-zone list, StartWith or Start brings up the
// program, and Open then works its menu. A test that needs another list rewrites zoneFile or
// passes its own path before the program starts. Checks on what closing saves come after Open
// returns.
class TimeZoneDialogTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        zoneFile = zoneDir.At("ZONES.TZT");
        WriteFile(zoneFile, kThreeZones);
    }
    // Settings naming the zone list, then the program started.
    void StartWith(const std::string& extra = "", const std::string& path = "") {
        // Lines in extra land in the same [hourMill] section. TZFile stays ZONES.TZT whatever the
        // path, so messages about a stored list name ZONES.TZT even when the path ends in
        // NONE.TZT.
        WriteSettings("[hourMill]\nTZFilePath=" + (path.empty() ? zoneFile : path) +
                      "\nTZFile=ZONES.TZT\n" + extra);
        Start();
    }
    // Opens the dialog from the menu and runs `inside` on it once it shows; `inside` closes it.
    // False when no dialog showed.
    bool Open(const std::function<void(HWND)>& inside) {
        bool shown = false;
        // The handler has to be in place before the menu command that brings the dialog up.
        // Running the queue first lets the dialog finish setting itself up before inside looks at
        // it.
        wt::WhenDialogShown([&](HWND dialog) {
            shown = true;
            RunDialog(dialog);
            inside(dialog);
        });
        wt::ChooseMenuItem(shell.mainWindow, ids::kCmdTimeZones);
        Run();
        return shown;
    }
    static void PressOk(HWND dialog) { ClickCentre(GetDlgItem(dialog, IDOK)); }

    test_support::TempDir zoneDir;
    std::string zoneFile;
};

TEST_F(TimeZoneDialogTest, OpensOnTheStoredZonesShowingUtcPlusEachOffset) {
    // The machine's own daylight-saving hour plays no part: London shows UTC.
    TzGuard machine(MachineZoneInDaylightSaving());
    StartWith("TimeZone1=0\nTimeZone2=2\nDSTZone2=1\n");
    const std::time_t before = std::time(nullptr);
    ASSERT_TRUE(Open([&](HWND d) {
        char caption[80];
        wt::GetWindowText(d, caption, sizeof caption);
        EXPECT_STREQ(caption, "Time Zone Calculator - ZONES.TZT");
        for (int list : {kZone1List, kZone2List}) {
            EXPECT_EQ(SendMessage(GetDlgItem(d, list), CB_GETCOUNT, 0, 0), 3);
            // CB_GETLBTEXT is told no size and copies the whole entry, so the buffer must be
            // longer than the longest one.
            char entry[100];
            SendMessage(GetDlgItem(d, list), CB_GETLBTEXT, 2, entry);
            EXPECT_STREQ(entry, "Pacific Time -8");
        }
        EXPECT_EQ(Selection(d, kZone1List), 0);
        EXPECT_EQ(Selection(d, kZone2List), 2);
        EXPECT_EQ(wt::ComboBoxText(GetDlgItem(d, kZone1List)), "London 0");
        EXPECT_EQ(SendMessage(GetDlgItem(d, kZone1Daylight), BM_GETCHECK, 0, 0), 0);
        EXPECT_EQ(SendMessage(GetDlgItem(d, kZone2Daylight), BM_GETCHECK, 0, 0), 1);
        // London at UTC; Pacific at -8 with its daylight hour, -7.
        EXPECT_TRUE(ShowsNow(Text(d, kZone1Calculated24), 0, before));
        EXPECT_TRUE(ShowsNow(Text(d, kZone2Calculated24), -420, before));
        EXPECT_TRUE(ShowsNow(Text(d, kZone1Current24), 0, before));
        EXPECT_TRUE(ShowsNow(Text(d, kZone2Current24), -420, before));
        for (int id : {kZone1Current12, kZone1CurrentDay, kZone1CurrentDate, kZone2Calculated12,
                       kZone2CalculatedDay, kZone2CalculatedDate}) {
            EXPECT_FALSE(Text(d, id).empty()) << id;
        }
        PressOk(d);
    }));
}

TEST_F(TimeZoneDialogTest, WithNoSettingsItOpensOnTheShippedZoneListWhereverItIsFound) {
    // Found along the PATH, as it is beside an installed program.
    const char* path = std::getenv("PATH");
#ifdef _WIN32
    const char* separator = ";";
#else
    const char* separator = ":";
#endif
    // Putting the shipped list's folder first lets it be found ahead of another COUNTRY.TZT on the
    // PATH. A null path is replaced by empty text, as std::string cannot be built from a null
    // pointer.
    test_support::ScopedEnv searched(
        "PATH", std::string(HOURMILL_ZONE_LIST_DIR) + separator + (path ? path : ""));
    // No settings are written first, so the file name and the selections 0 and 1 below are the
    // program's defaults.
    Start();
    ASSERT_TRUE(Open([&](HWND d) {
        char caption[80];
        wt::GetWindowText(d, caption, sizeof caption);
        EXPECT_STREQ(caption, "Time Zone Calculator - COUNTRY.TZT");
        EXPECT_GT(SendMessage(GetDlgItem(d, kZone1List), CB_GETCOUNT, 0, 0), 100);
        EXPECT_EQ(Selection(d, kZone1List), 0);
        EXPECT_EQ(Selection(d, kZone2List), 1);
        PressOk(d);
    }));
    EXPECT_TRUE(wt::MessageBoxes().empty());
}

TEST_F(TimeZoneDialogTest, ArrowsMoveBothCalculatedTimesTogether) {
    StartWith("TimeZone1=1\nTimeZone2=2\n");
    ASSERT_TRUE(Open([&](HWND d) {
        const int zone1 = MinutesOfDay(Text(d, kZone1Calculated24));
        const int zone2 = MinutesOfDay(Text(d, kZone2Calculated24));
        const std::string current = Text(d, kZone1Current24);
        // moved counts from the opening times, not from the previous click: an hour up twice gives
        // 60 and 120, two single minutes down give 119 and 118, and an hour down leaves 58. The
        // bars come from both zones to show that either one moves both.
        const struct {
            int bar;
            bool up;
            int moved;  // minutes, in both zones
        } kClicks[] = {
            {kZone2HoursSpin, true, 60},     {kZone1HoursSpin, true, 120},
            {kZone1MinutesSpin, false, 119}, {kZone2MinutesSpin, false, 118},
            {kZone2HoursSpin, false, 58},
        };
        for (const auto& click : kClicks) {
            ClickArrow(d, click.bar, click.up);
            RunDialog(d);
            SCOPED_TRACE(click.bar);
            // The remainder handles midnight: 23:30 is 1410, and 60 more makes 1470, which wraps
            // to 30, or 00:30.
            EXPECT_EQ(MinutesOfDay(Text(d, kZone1Calculated24)), (zone1 + click.moved) % 1440);
            EXPECT_EQ(MinutesOfDay(Text(d, kZone2Calculated24)), (zone2 + click.moved) % 1440);
        }
        // The current times stay on the clock.
        EXPECT_EQ(Text(d, kZone1Current24), current);
        PressOk(d);
    }));
}

TEST_F(TimeZoneDialogTest, PickingAZoneAndTheDaylightBoxesMoveThatZoneOnly) {
    StartWith();
    ASSERT_TRUE(Open([&](HWND d) {
        // Minutes by which one clock is ahead of the other. Adding 1440 keeps the difference from
        // going negative when midnight lies between them: 00:10 against 18:40 is 10 - 1120 + 1440
        // = 330.
        const auto offset = [&](int calculated24, int reference24) {
            return (MinutesOfDay(Text(d, calculated24)) - MinutesOfDay(Text(d, reference24)) +
                    1440) %
                   1440;
        };
        // Zone 1 London, zone 2 India.
        EXPECT_EQ(offset(kZone2Calculated24, kZone1Calculated24), 330);
        // Going from London to Pacific takes zone 1 back 480 minutes, so an unmoved zone 2 is now
        // 330 + 480 ahead.
        ASSERT_TRUE(wt::ChooseComboBoxEntry(GetDlgItem(d, kZone1List), 2));
        RunDialog(d);
        EXPECT_EQ(Selection(d, kZone1List), 2);
        EXPECT_EQ(offset(kZone2Calculated24, kZone1Calculated24), 330 + 480);
        EXPECT_EQ(offset(kZone2Current24, kZone1Current24), 330 + 480);

        // A click checks zone 2's box, Space on it unchecks it again.
        const HWND box = GetDlgItem(d, kZone2Daylight);
        ClickCentre(box);
        RunDialog(d);
        EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), 1);
        EXPECT_EQ(offset(kZone2Calculated24, kZone1Calculated24), 330 + 480 + 60);
        EXPECT_EQ(offset(kZone2Current24, kZone1Current24), 330 + 480 + 60);
        SetFocus(box);
        wt::PressKey(VK_SPACE, ' ');
        RunDialog(d);
        EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), 0);
        EXPECT_EQ(offset(kZone2Calculated24, kZone1Calculated24), 330 + 480);

        // Another entry while the box stays checked keeps its hour.
        ClickCentre(box);
        // Keys go to the window with the focus. Up moves zone 2 from entry 1 to entry 0, London,
        // whose daylight hour puts it 60 + 480 minutes ahead of Pacific.
        SetFocus(GetDlgItem(d, kZone2List));
        wt::PressKey(VK_UP);
        RunDialog(d);
        EXPECT_EQ(Selection(d, kZone2List), 0);
        EXPECT_EQ(wt::ComboBoxText(GetDlgItem(d, kZone2List)), "London 0");
        EXPECT_EQ(offset(kZone2Calculated24, kZone1Calculated24), 480 + 60);
        PressOk(d);
    }));
}

TEST_F(TimeZoneDialogTest, TheKeyFlashWaitsWhileTheDialogIsOpen) {
    StartWith();
    Type("9");
    // Without a flash running at this point the later checks would prove nothing.
    ASSERT_NE(app::CurrentShell().keyFlash, 0);
    ASSERT_TRUE(Open([&](HWND d) {
        wt::RunFor(300, DialogLoop(d));
        EXPECT_NE(app::CurrentShell().keyFlash, 0);
        PressOk(d);
    }));
    // With the dialog closed, the program's own delivery runs again, and under it the flash has to
    // end; the wait is bounded by kPatientMs.
    EXPECT_TRUE(wt::RunUntil([] { return app::CurrentShell().keyFlash == 0; }, wt::kPatientMs,
                             app::DeliverMessage));
}

TEST_F(TimeZoneDialogTest, ItsOwnTimerRefreshesTheCurrentTimes) {
    StartWith();
    ASSERT_TRUE(Open([&](HWND d) {
        // A text no clock can show marks both controls, so the test sees which of them the tick
        // rewrites. The calculated time must keep its mark: it follows the arrows and is not
        // pulled back to the clock.
        SetDlgItemText(d, kZone1Current24, "--");
        SetDlgItemText(d, kZone1Calculated24, "--");
        // The minute's tick, as the platform delivers it.
        PostMessage(d, WM_TIMER, kZoneTimerId, 0);
        RunDialog(d);
        EXPECT_NE(Text(d, kZone1Current24), "--");
        EXPECT_EQ(Text(d, kZone1Calculated24), "--");
        PressOk(d);
    }));
}

// Each way a person closes the dialog writes the selections and boxes of the moment.
struct CloseCase {
    const char* name;
    std::function<void(HWND)> close;
    friend void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }
};

// WithParamInterface adds GetParam to a fixture that already derives from testing::Test;
// TestWithParam would bring in that base a second time.
class TimeZoneCloseTest : public TimeZoneDialogTest,
                          public ::testing::WithParamInterface<CloseCase> {};

TEST_P(TimeZoneCloseTest, WritesTheMomentsChoices) {
    // Each of the four choices is moved away from its opening value: zones 0 and 1 become 2 and 0,
    // and the boxes go from off and on to on and off. A close that wrote nothing, or wrote the
    // opening state, would fail.
    StartWith("DSTZone2=1\n");
    ASSERT_TRUE(Open([&](HWND d) {
        ASSERT_TRUE(wt::ChooseComboBoxEntry(GetDlgItem(d, kZone1List), 2));
        ASSERT_TRUE(wt::ChooseComboBoxEntry(GetDlgItem(d, kZone2List), 0));
        ClickCentre(GetDlgItem(d, kZone1Daylight));
        ClickCentre(GetDlgItem(d, kZone2Daylight));
        RunDialog(d);
        GetParam().close(d);
    }));
    EXPECT_EQ(wt::ActiveDialog(), HWND{});
    EXPECT_EQ(Setting("TimeZone1", -5), 2);
    EXPECT_EQ(Setting("TimeZone2", -5), 0);
    EXPECT_EQ(Setting("DSTZone1", -5), 1);
    EXPECT_EQ(Setting("DSTZone2", -5), 0);
    // The help it may have opened goes with it.
    EXPECT_EQ(wt::HelpRequests().back().command, HELP_QUIT);
}

// Enter is sent with the focus in a list, so it has to reach OK as the default button. Escape goes
// to whatever holds the focus.
INSTANTIATE_TEST_SUITE_P(
    Ways, TimeZoneCloseTest,
    ::testing::Values(CloseCase{"OkButton", [](HWND d) { ClickCentre(GetDlgItem(d, IDOK)); }},
                      CloseCase{"Enter",
                                [](HWND d) {
                                    SetFocus(GetDlgItem(d, kZone1List));
                                    wt::PressKey(VK_RETURN, '\r');
                                }},
                      CloseCase{"Escape", [](HWND) { wt::PressKey(VK_ESCAPE, 27); }},
                      CloseCase{"CloseBox", [](HWND d) { wt::ClickCloseBox(d); }}),
    [](const ::testing::TestParamInfo<CloseCase>& p) { return p.param.name; });

TEST_F(TimeZoneDialogTest, TabVisitsTheControlsInTheTemplatesOrder) {
    StartWith();
    ASSERT_TRUE(Open([&](HWND d) {
        // IDOK stands at both ends: first as the control focused on opening, last to show that Tab
        // wraps round.
        const int kOrder[] = {IDOK,
                              kZoneButton,
                              kHelpButton,
                              kZone1List,
                              kZone1HoursSpin,
                              kZone1MinutesSpin,
                              kZone1Daylight,
                              kZone2List,
                              kZone2HoursSpin,
                              kZone2MinutesSpin,
                              kZone2Daylight,
                              IDOK};
        EXPECT_EQ(GetFocus(), GetDlgItem(d, kOrder[0]));
        for (std::size_t i = 1; i < std::size(kOrder); ++i) {
            wt::PressKey(VK_TAB, '\t');
            RunDialog(d);
            EXPECT_EQ(GetFocus(), GetDlgItem(d, kOrder[i])) << "stop " << i;
        }
        PressOk(d);
    }));
}

TEST_F(TimeZoneDialogTest, HelpAsksForTheOptionsMenuPage) {
    StartWith();
    ASSERT_TRUE(Open([&](HWND d) {
        ClickCentre(GetDlgItem(d, kHelpButton));
        RunDialog(d);
        // back() on an empty list is undefined, so this fatal check comes first; it leaves the
        // lambda, not the whole test.
        ASSERT_FALSE(wt::HelpRequests().empty());
        EXPECT_EQ(wt::HelpRequests().back().command, HELP_KEY);
        EXPECT_EQ(wt::HelpRequests().back().keyword, "Options Menu");
        PressOk(d);
    }));
}

TEST_F(TimeZoneDialogTest, ZoneButtonReopensOnTheChosenFileAtItsFirstTwoZones) {
    const std::string us = zoneDir.At("us.tzt");
    WriteFile(us, "Eastern -5\r\nCentral -6\r\nMountain -7\r\n");
    StartWith("TimeZone1=2\nTimeZone2=0\nDSTZone1=1\n");
    // Answers are used in order: the empty one cancels the first file dialog, and the second picks
    // the new list.
    wt::AnswerFileDialogs({std::nullopt, us});
    ASSERT_TRUE(Open([&](HWND d) {
        // Cancelled: nothing changes.
        ClickCentre(GetDlgItem(d, kZoneButton));
        RunDialog(d);
        EXPECT_EQ(Selection(d, kZone1List), 2);
        ClickCentre(GetDlgItem(d, kZoneButton));
        RunDialog(d);
        char caption[80];
        wt::GetWindowText(d, caption, sizeof caption);
        EXPECT_STREQ(caption, "Time Zone Calculator - us.tzt");
        EXPECT_EQ(SendMessage(GetDlgItem(d, kZone2List), CB_GETCOUNT, 0, 0), 3);
        // The stored indices 2 and 0 belong to the old list and are not carried over; the new one
        // starts at entries 0 and 1.
        EXPECT_EQ(wt::ComboBoxText(GetDlgItem(d, kZone1List)), "Eastern -5");
        EXPECT_EQ(wt::ComboBoxText(GetDlgItem(d, kZone2List)), "Central -6");
        // Zone 1's daylight hour stays as saved: Eastern at -4 against Central at -6.
        EXPECT_EQ(SendMessage(GetDlgItem(d, kZone1Daylight), BM_GETCHECK, 0, 0), 1);
        EXPECT_EQ((MinutesOfDay(Text(d, kZone1Current24)) - MinutesOfDay(Text(d, kZone2Current24)) +
                   1440) %
                      1440,
                  120);
        // Written at once, before the dialog closes.
        EXPECT_EQ(Setting("TimeZone1", -5), 0);
        EXPECT_EQ(Setting("TimeZone2", -5), 1);
        wt::PressKey(VK_ESCAPE, 27);
    }));
    ASSERT_EQ(wt::FileDialogs().size(), 2u);
    const wt::FileDialogRecord& asked = wt::FileDialogs()[0];
    EXPECT_FALSE(asked.save);
    ASSERT_EQ(asked.filters.size(), 1u);
    EXPECT_EQ(asked.filters[0].first, "Time Zones (*.TZT)");
    EXPECT_EQ(asked.filters[0].second, "*.TZT");
    EXPECT_EQ(asked.defaultExtension, "TZT");
    char text[300];
    GetPrivateProfileString("hourMill", "TZFilePath", "", text, sizeof text, "hourMill.ini");
    EXPECT_EQ(text, us);
    GetPrivateProfileString("hourMill", "TZFile", "", text, sizeof text, "hourMill.ini");
    // Both sides are C strings here, and EXPECT_EQ would compare their addresses; the path check
    // above has a std::string on one side and so compares text.
    EXPECT_STREQ(text, "us.tzt");
    EXPECT_EQ(Setting("DSTZone1", -5), 1);
}

TEST_F(TimeZoneDialogTest, ZoneButtonKeepsTheListInUseWhenTheChosenFileCannotBeRead) {
    const std::string pipe = zoneDir.At("PIPE.TZT");
    // Opening a pipe for reading normally blocks until a writer appears, and none does here, so
    // the program has to turn the file down rather than wait on it.
    ASSERT_EQ(MakeNamedPipe(pipe), 0);
    StartWith("TimeZone1=2\n");
    wt::AnswerFileDialogs({pipe});
    ASSERT_TRUE(Open([&](HWND d) {
        ClickCentre(GetDlgItem(d, kZoneButton));
        RunDialog(d);
        ASSERT_EQ(wt::MessageBoxes().size(), 1u);
        EXPECT_EQ(wt::MessageBoxes()[0].text, "Unable to open PIPE.TZT");
        EXPECT_EQ(wt::ActiveDialog(), d);
        EXPECT_EQ(Selection(d, kZone1List), 2);
        PressOk(d);
    }));
    char text[300];
    GetPrivateProfileString("hourMill", "TZFilePath", "", text, sizeof text, "hourMill.ini");
    EXPECT_EQ(text, zoneFile);
}

// Stored indices that name no entry select the zone's default, and its offset with it.
struct IndexCase {
    // Kept as text so that cases can store what is not a number, such as abc, or one too large for
    // an int.
    const char* stored1;
    const char* stored2;
    const char* file;
    int selected1, selected2;
    const char* shown1;
    int minutes1;  // zone 1's offset from UTC
    friend void PrintTo(const IndexCase& c, std::ostream* os) {
        *os << c.stored1 << " " << c.stored2 << " " << c.selected1 << c.selected2;
    }
};

class TimeZoneIndexTest : public TimeZoneDialogTest,
                          public ::testing::WithParamInterface<IndexCase> {};

TEST_P(TimeZoneIndexTest, SelectsAnEntryWhoseOffsetItShows) {
    const IndexCase& c = GetParam();
    WriteFile(zoneFile, c.file);
    StartWith(std::string("TimeZone1=") + c.stored1 + "\nTimeZone2=" + c.stored2 + "\n");
    const std::time_t before = std::time(nullptr);
    ASSERT_TRUE(Open([&](HWND d) {
        EXPECT_EQ(Selection(d, kZone1List), c.selected1);
        EXPECT_EQ(Selection(d, kZone2List), c.selected2);
        EXPECT_EQ(wt::ComboBoxText(GetDlgItem(d, kZone1List)), c.shown1);
        if (c.selected1 < 0) {
            EXPECT_EQ(Text(d, kZone1Current24), "");
            EXPECT_EQ(Text(d, kZone2Calculated12), "");
        } else {
            EXPECT_TRUE(ShowsNow(Text(d, kZone1Calculated24), c.minutes1, before));
        }
        PressOk(d);
    }));
    // OK writes the selection shown, -1 included when the list is empty; the fallback -5 tells
    // that apart from a key that was not written.
    EXPECT_EQ(Setting("TimeZone1", -5), c.selected1);
}

// The defaults are entry 0 for zone 1 and entry 1 for zone 2. With three entries the indices run
// from 0 to 2, so a stored 3 falls back to them. In a list of one the default 1 does not exist
// either, and zone 2 takes entry 0. Blank lines make no entries, so a file of nothing else selects
// -1.
INSTANTIATE_TEST_SUITE_P(
    Stored, TimeZoneIndexTest,
    ::testing::Values(IndexCase{"-1", "1", kThreeZones, 0, 1, "London 0", 0},
                      IndexCase{"99999999999", "7", kThreeZones, 0, 1, "London 0", 0},
                      // No digits: entry 0, not the default.
                      IndexCase{"abc", "", kThreeZones, 0, 0, "London 0", 0},
                      IndexCase{"3", "3", kThreeZones, 0, 1, "London 0", 0},
                      IndexCase{"2", "0", kThreeZones, 2, 0, "Pacific Time -8", -480},
                      IndexCase{"1", "1", "India +5.5\n", 0, 0, "India +5.5", 330},
                      IndexCase{"0", "1", "", -1, -1, "", 0},
                      IndexCase{"0", "1", "\n\r\n\n", -1, -1, "", 0}),
    [](const ::testing::TestParamInfo<IndexCase>& p) { return "Case" + std::to_string(p.index); });

// A hand-edited file: each key is the number its value begins with.
TEST_F(TimeZoneDialogTest, HandEditedChoicesReadAsTheNumbersTheyBeginWith) {
    // A fourth entry makes index 3 valid; with three it would fall back to the default and hide
    // how 3xyz was read.
    WriteFile(zoneFile, std::string(kThreeZones) + "Tokyo +9\n");
    StartWith("TimeZone1=3xyz\nTimeZone2= 2\nDSTZone1=1st\nDSTZone2=-0\n");
    const std::time_t before = std::time(nullptr);
    ASSERT_TRUE(Open([&](HWND d) {
        EXPECT_EQ(Selection(d, kZone1List), 3);
        EXPECT_EQ(Selection(d, kZone2List), 2);
        EXPECT_EQ(wt::ComboBoxText(GetDlgItem(d, kZone1List)), "Tokyo +9");
        EXPECT_EQ(SendMessage(GetDlgItem(d, kZone1Daylight), BM_GETCHECK, 0, 0), 1);
        EXPECT_EQ(SendMessage(GetDlgItem(d, kZone2Daylight), BM_GETCHECK, 0, 0), 0);
        // Tokyo at +9 with its daylight hour.
        EXPECT_TRUE(ShowsNow(Text(d, kZone1Calculated24), 600, before));
        PressOk(d);
    }));
    EXPECT_EQ(Setting("TimeZone1", -5), 3);
    EXPECT_EQ(Setting("DSTZone1", -5), 1);
}

// Zone list files of every odd kind: each opens on what can be read of it, or says it cannot.
struct FileCase {
    const char* name;
    // Runs when the test does, in that test's own folder. An empty result means the file cannot be
    // made on this system, and the test is skipped.
    std::function<std::string(const test_support::TempDir&)> make;  // the path to store
    int entries;                                                    // -1: the dialog does not open
    const char* zone2Entry;  // what zone 2 shows: the second entry
    const char* message;     // "" for none
    friend void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }
};

std::string Made(const test_support::TempDir& dir, const std::string& bytes) {
    const std::string path = dir.At("ODD.TZT");
    WriteFile(path, bytes);
    return path;
}

class TimeZoneFileTest : public TimeZoneDialogTest,
                         public ::testing::WithParamInterface<FileCase> {};

TEST_P(TimeZoneFileTest, OpensOnWhatItCanReadOrSaysItCannot) {
    const FileCase& c = GetParam();
    const std::string path = c.make(zoneDir);
    if (path.empty()) GTEST_SKIP() << "cannot be made here";
    StartWith("TimeZone1=4\n", path);
    int entries = -1;
    std::string first;
    const bool opened = Open([&](HWND d) {
        entries = static_cast<int>(SendMessage(GetDlgItem(d, kZone2List), CB_GETCOUNT, 0, 0));
        // Zone 2 shows entry 1 by default, or entry 0 when the list holds one alone, as in
        // PastSixteenMegabytes.
        first = wt::ComboBoxText(GetDlgItem(d, kZone2List));
        PressOk(d);
    });
    EXPECT_EQ(opened, c.entries >= 0);
    EXPECT_EQ(entries, c.entries);
    if (c.entries > 0) {
        EXPECT_EQ(first, c.zone2Entry);
    }
    if (*c.message == '\0') {
        EXPECT_TRUE(wt::MessageBoxes().empty());
    } else {
        ASSERT_EQ(wt::MessageBoxes().size(), 1u);
        EXPECT_EQ(wt::MessageBoxes()[0].text, c.message);
        EXPECT_EQ(wt::MessageBoxes()[0].type, MB_OK | MB_ICONEXCLAMATION);
    }
    // Nothing of the settings is lost: the file is still the one to open.
    char text[2048];
    // The buffer is larger than in the other tests because one case stores a path of more than 300
    // characters, and a cut-off path would not match.
    GetPrivateProfileString("hourMill", "TZFilePath", "", text, sizeof text, "hourMill.ini");
    EXPECT_EQ(text, path);
}

// The first piece of a long line of x.
const std::string kNinetyNineXsText(99, 'x');
// Points into the string above, which is initialised first because it is defined first, and lives
// as long. FileCase keeps the bare pointer, so a temporary string would not do.
const char* const kNinetyNineXs = kNinetyNineXsText.c_str();

std::string ManyLines(int lines) {
    std::string bytes;
    // Eight bytes a line: a million lines make 8,000,000 bytes, under the 16 MB limit, so the
    // lists fill up before the size limit is met.
    for (int i = 0; i < lines; ++i) bytes += "Zone +1\n";
    return bytes;
}

// Two limits are at work. Ten million x in pieces of 99 make over 101,000 entries and fill the
// lists at 32767. Seventeen megabytes of blank lines add no entry, so there the byte limit comes
// first and Late +2 is not reached. A NUL neither splits a line nor ends the file, so Oslo is
// still the second entry; that case gives its length, 21, because a plain literal would end at the
// NUL.
INSTANTIATE_TEST_SUITE_P(
    Files, TimeZoneFileTest,
    ::testing::Values(
        FileCase{"Missing", [](auto& dir) { return dir.At("NONE.TZT"); }, -1, "",
                 "Unable to open ZONES.TZT"},
        FileCase{"Folder", [](auto& dir) { return dir.Path(); }, -1, "",
                 "Unable to open ZONES.TZT"},
        FileCase{"NamedPipe",
                 [](auto& dir) {
                     const std::string path = dir.At("PIPE.TZT");
                     return MakeNamedPipe(path) == 0 ? path : std::string();
                 },
                 -1, "", "Unable to open ZONES.TZT"},
        FileCase{"Device", [](auto&) { return std::string("/dev/zero"); }, -1, "",
                 "Unable to open ZONES.TZT"},
        FileCase{"Unreadable",
                 [](auto& dir) {
                     const std::string path = Made(dir, kThreeZones);
                     chmod(path.c_str(), 0);
                     // Permissions do not hold back the superuser.
                     return access(path.c_str(), R_OK) == 0 ? std::string() : path;
                 },
                 -1, "", "Unable to open ZONES.TZT"},
        FileCase{"PathPast255Characters",
                 [](auto& dir) {
                     // Folder names of 40 characters stay within the usual limit for one name
                     // while the total passes 255. The folders and the file are really made, so
                     // the failure comes from the length of the path.
                     std::string path = dir.Path();
                     while (path.size() < 300) path += "/" + std::string(40, 'd');
                     std::filesystem::create_directories(path);
                     path += "/ZONES.TZT";
                     WriteFile(path, kThreeZones);
                     return path;
                 },
                 -1, "", "Unable to open ZONES.TZT"},
        FileCase{"Empty", [](auto& dir) { return Made(dir, ""); }, 0, "", ""},
        FileCase{"Binary",
                 [](auto& dir) {
                     // The literal is split because \x7fE would read E as a further hex digit. The
                     // length 9 covers the bytes exactly, and the last two form the second entry
                     // without a newline of their own.
                     return Made(dir, std::string("\x7f"
                                                  "ELF\x02\x01\n\xff\xfe",
                                                  9));
                 },
                 2, "\xff\xfe", ""},
        FileCase{"CrLf", [](auto& dir) { return Made(dir, "Paris +1\r\nTokyo +9\r\n"); }, 2,
                 "Tokyo +9", ""},
        FileCase{"NulBytes",
                 [](auto& dir) { return Made(dir, std::string("Rome +1\0junk\nOslo +1\n", 21)); },
                 2, "Oslo +1", ""},
        FileCase{"MillionLines", [](auto& dir) { return Made(dir, ManyLines(1'000'000)); },
                 kComboBoxCapacity, "Zone +1",
                 "Only the first 32767 zones of ZONES.TZT are listed."},
        FileCase{"PastSixteenMegabytes",
                 [](auto& dir) {
                     return Made(dir, "Early +1\n" + std::string(17 << 20, '\n') + "Late +2\n");
                 },
                 1, "Early +1", "Only the zones in the first 16 MB of ZONES.TZT are listed."},
        FileCase{"TenMegabyteLine",
                 [](auto& dir) { return Made(dir, std::string(10'000'000, 'x') + " +1\n"); },
                 kComboBoxCapacity, kNinetyNineXs,
                 "Only the first 32767 zones of ZONES.TZT are listed."}),
    [](const ::testing::TestParamInfo<FileCase>& p) { return p.param.name; });

// Reading stops at the byte limit or when the lists are full, and says which.
struct ReadCase {
    std::size_t limit;
    int room;  // entries the lists take
    ZoneListEnd end;
    std::vector<std::string> taken;
    friend void PrintTo(const ReadCase& c, std::ostream* os) {
        *os << c.limit << "BytesRoomFor" << c.room;
    }
};

class ZoneListReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ZoneListReadTest, TakesWhatFitsAndSaysWhy) {
    const ReadCase& c = GetParam();
    test_support::TempDir dir;
    WriteFile(dir.At("Z.TZT"), "A +1\nB +2\n");
    OFSTRUCT of;
    const HFILE file = OpenZoneListFile(dir.At("Z.TZT").c_str(), &of);
    ASSERT_NE(file, HFILE_ERROR);
    std::vector<std::string> taken;
    const ZoneListEnd end = ReadZoneListFile(
        file,
        [&](const std::string& entry) {
            // Returning false refuses the entry and stops the reading; ReadZoneListFile then
            // answers Refused.
            if (static_cast<int>(taken.size()) == c.room) return false;
            taken.push_back(entry);
            return true;
        },
        c.limit);
    EXPECT_EQ(end, c.end);
    EXPECT_EQ(taken, c.taken);
}

// The file is 10 bytes, and a limit of exactly 10 still counts as whole. A limit of 5 ends just
// after the first line, so one entry is taken before TooLarge. Room for one refuses the second
// entry. A limit of 0 takes nothing from a file that has bytes.
INSTANTIATE_TEST_SUITE_P(Limits, ZoneListReadTest,
                         ::testing::Values(ReadCase{10, 9, ZoneListEnd::Whole, {"A +1", "B +2"}},
                                           ReadCase{100, 9, ZoneListEnd::Whole, {"A +1", "B +2"}},
                                           ReadCase{5, 9, ZoneListEnd::TooLarge, {"A +1"}},
                                           ReadCase{10, 1, ZoneListEnd::Refused, {"A +1"}},
                                           ReadCase{0, 9, ZoneListEnd::TooLarge, {}}),
                         test_support::PrintedName{});

TEST_F(TimeZoneDialogTest, Screenshot) {
    std::filesystem::create_directories(HOURMILL_SCREENSHOT_DIR);
    StartWith("TimeZone1=1\nTimeZone2=2\nDSTZone1=1\n",
              std::string(HOURMILL_ZONE_LIST_DIR) + "/COUNTRY.TZT");
    // Set while the dialog is open but checked after it closes, so a failed capture does not keep
    // the dialog from closing.
    bool saved = false;
    ASSERT_TRUE(Open([&](HWND d) {
        saved = wt::SaveScreenshot(d, std::string(HOURMILL_SCREENSHOT_DIR) + "/time_zones.png");
        // Every text fits its control: nothing is cut off.
        PressOk(d);
    }));
    EXPECT_TRUE(saved);
}

}  // namespace
