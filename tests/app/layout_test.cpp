// The main window and the dialogs laid out with system fonts of many base units: read from the
// real windows, no control overlaps another or leaves its window, and every text fits its
// control.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/keypad_table.h"
#include "shell_fixture.h"
#include "support/case_name.h"
#include "tape/print.h"

namespace {

using namespace shell_test;

bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

std::string Show(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" +
           std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

int Width(const RECT& r) {
    return r.right - r.left;
}

int TextWidth(HWND window, const std::string& text) {
    HDC dc = GetDC(window);
    const int width =
        LOWORD(static_cast<LPARAM>(GetTextExtent(dc, text.c_str(), static_cast<int>(text.size()))));
    ReleaseDC(window, dc);
    return width;
}

int LineHeight(HWND window) {
    HDC dc = GetDC(window);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    ReleaseDC(window, dc);
    return tm.tmHeight;
}

// Base units to force (0 x 0 for the system's own), in one of the program's languages.
struct UnitsCase {
    int bx;
    int by;
    std::string language = "en";
};

void PrintTo(const UnitsCase& c, std::ostream* os) {
    *os << c.language << " " << c.bx << "x" << c.by;
}

#ifdef _WIN32
// On Windows the controls keep the system's font whatever the base units: the texts are
// measured only with the system's own base units.
constexpr bool kForcedFontDraws = false;
#else
constexpr bool kForcedFontDraws = true;
#endif

class LayoutTest : public ShellTest, public ::testing::WithParamInterface<UnitsCase> {
  protected:
    LayoutTest() : ShellTest(resources::Table(GetParam().language)) {}
    void SetUp() override {
        ShellTest::SetUp();
        const UnitsCase& c = GetParam();
        if (c.bx > 0) wt::ForceBaseUnits(c.bx, c.by);
        checkTexts = c.bx == 0 || kForcedFontDraws;
        Start();
    }
    // The pictures' names, with the screen's scale where a run has one (HOURMILL_SCALE).
    std::string Name() const {
        const UnitsCase& c = GetParam();
        const std::string language = c.language == "en" ? "" : c.language + "_";
        std::string name =
            language + (c.bx ? std::to_string(c.bx) + "x" + std::to_string(c.by) : "system");
        const char* scale = std::getenv("HOURMILL_SCALE");
        if (scale && *scale && std::string(scale) != "1") {
            name += "_scale";
            for (const char* ch = scale; *ch; ++ch) name += *ch == '.' ? '_' : *ch;
        }
        return name;
    }
    void CheckDialog(HWND dialog, const win::DialogTemplate& tmpl, const char* name);
    bool checkTexts = false;
};

TEST_P(LayoutTest, MainWindowHoldsItsPartsAndTheirTexts) {
    const LONG units = GetDialogBaseUnits();
    SCOPED_TRACE("base units " + std::to_string(LOWORD(units)) + "x" +
                 std::to_string(HIWORD(units)));
    // Long texts in every place: the Display, the Tape's lines with each symbol and each
    // conversion's words.
    Type("1234567:59:59.99*2=h");
    for (UINT command : {ids::kCmdConvertDays, ids::kCmdConvertFilmFrames, ids::kCmdConvertTvFrames,
                         ids::kCmdConvertSpokenWords}) {
        wt::ChooseMenuItem(shell.mainWindow, command);
        Run();
    }
    RECT client;
    GetClientRect(shell.mainWindow, &client);
    const RECT narrow = shell.clientRect;
    const RECT frame = shell.displayFrame;
    RECT display{}, tape{};
    for (const wt::ChildWindow& child : wt::ChildWindows(shell.mainWindow)) {
        if (child.hwnd == shell.display) display = child.rect;
        if (child.hwnd == shell.tape) tape = child.rect;
    }
    EXPECT_TRUE(Inside(frame, narrow))
        << "the Display's frame " << Show(frame) << " is cut by the narrow window " << Show(narrow);
    EXPECT_TRUE(Inside(display, frame)) << Show(display) << " in " << Show(frame);
    EXPECT_TRUE(Inside(tape, client)) << "the Tape " << Show(tape) << " in " << Show(client);
    EXPECT_FALSE(Overlap(tape, frame)) << "the Tape " << Show(tape) << " covers the Display";

    const app::KeypadLayout keys = app::LayoutKeypad(narrow, frame.bottom);
    for (int id = 1; id <= 27; ++id) {
        const RECT& k = keys.keys[id].rect;
        SCOPED_TRACE(app::KeyById(id).label);
        EXPECT_TRUE(Inside(k, narrow)) << Show(k);
        EXPECT_FALSE(Overlap(k, frame)) << Show(k);
        if (checkTexts) {
            EXPECT_LE(TextWidth(shell.mainWindow, app::KeyById(id).label), Width(k) - 4);
            EXPECT_LE(LineHeight(shell.mainWindow), k.bottom - k.top);
        }
    }
    if (!checkTexts) return;
    EXPECT_LE(TextWidth(shell.display, Display()), Width(display)) << Display();
    RECT lines;
    GetClientRect(shell.tape, &lines);
    const int count = SendMessage(shell.tape, LB_GETCOUNT, 0, 0);
    for (int i = 15; i < count; ++i) {
        const std::string line = wt::ListboxLine(shell.tape, i);
        // Lines are drawn a little in from the list's edge.
        EXPECT_LE(TextWidth(shell.tape, line) + 4, Width(lines)) << "'" << line << "'";
    }
}

std::string TextOf(HWND window) {
    char buffer[256] = "";
    wt::GetWindowText(window, buffer, sizeof buffer);
    return buffer;
}

// The dialog's controls in the template's order. A platform may list them in another (the
// order they are drawn in): each goes with the template's control of its id, and controls of
// one id and text go in the order of their places, top to bottom and left to right.
std::vector<wt::ChildWindow> Matched(const win::DialogTemplate& tmpl, HWND dialog) {
    std::vector<wt::ChildWindow> children = wt::ChildWindows(dialog);
    const auto place = [](const RECT& r) { return std::make_pair(r.top, r.left); };
    std::sort(children.begin(), children.end(),
              [&](const auto& a, const auto& b) { return place(a.rect) < place(b.rect); });
    std::vector<wt::ChildWindow> matched(static_cast<std::size_t>(tmpl.count));
    std::vector<bool> taken(children.size());
    std::vector<int> order(static_cast<std::size_t>(tmpl.count));
    for (int i = 0; i < tmpl.count; ++i) order[static_cast<std::size_t>(i)] = i;
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const win::DialogControl& x = tmpl.controls[a];
        const win::DialogControl& y = tmpl.controls[b];
        return std::make_pair(x.y, x.x) < std::make_pair(y.y, y.x);
    });
    for (int i : order) {
        const win::DialogControl& c = tmpl.controls[i];
        for (std::size_t k = 0; k < children.size(); ++k) {
            if (taken[k] || children[k].id != static_cast<WORD>(c.id)) continue;
            if (c.id == -1 && TextOf(children[k].hwnd) != (c.text ? c.text : "")) continue;
            taken[k] = true;
            matched[static_cast<std::size_t>(i)] = children[k];
            break;
        }
    }
    const auto missing = std::count_if(matched.begin(), matched.end(),
                                       [](const auto& m) { return m.hwnd == HWND{}; });
    EXPECT_EQ(missing, 0) << "controls of the template not found in " << tmpl.name;
    return missing ? std::vector<wt::ChildWindow>{} : matched;
}

// The dialog's controls, read from the real window: none is cut by the dialog or overlaps
// another the template keeps apart, every text fits its control; a picture of it.
void LayoutTest::CheckDialog(HWND dialog, const win::DialogTemplate& tmpl, const char* name) {
    RECT client;
    GetClientRect(dialog, &client);
    const std::vector<wt::ChildWindow> children = Matched(tmpl, dialog);
    ASSERT_EQ(children.size(), static_cast<std::size_t>(tmpl.count));
    for (std::size_t i = 0; i < children.size(); ++i) {
        const win::DialogControl& c = tmpl.controls[i];
        const RECT& r = children[i].rect;
        const std::string text = TextOf(children[i].hwnd);
        SCOPED_TRACE("control " + std::to_string(i) + " '" + text + "' " + Show(r));
        // A control the template runs to the dialog's edge may pass it by the pixel the
        // system rounds the two apart (a scaled screen's dialog units).
        RECT within = client;
        if (c.x + c.cx >= tmpl.cx) ++within.right;
        if (c.y + c.cy >= tmpl.cy) ++within.bottom;
        EXPECT_TRUE(Inside(r, within)) << "cut by the dialog " << Show(client);
        // Only what the template lays over each other may overlap: a group box and
        // its contents, a clock's text across its arrows. Controls that touch in the
        // template may share a pixel, as the system rounds each edge of theirs apart.
        const RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        for (std::size_t j = i + 1; j < children.size(); ++j) {
            const win::DialogControl& o = tmpl.controls[j];
            const RECT a{c.x, c.y, c.x + c.cx, c.y + c.cy};
            const RECT b{o.x, o.y, o.x + o.cx, o.y + o.cy};
            if (Overlap(a, b)) continue;
            EXPECT_FALSE(Overlap(inner, children[j].rect))
                << "overlaps control " << j << " " << Show(children[j].rect);
        }
        // An icon's text names its resource; a scroll bar's is the name a screen reader gives
        // it: neither is shown.
        if (!checkTexts || text.empty() || c.kind == win::ControlKind::Icon ||
            c.kind == win::ControlKind::ScrollBarVert)
            continue;
        int room = Width(r);
        if (c.kind == win::ControlKind::CheckBox) room -= r.bottom - r.top + 2;
        if (c.kind == win::ControlKind::GroupBox) room -= 8;
        if (c.kind == win::ControlKind::PushButton || c.kind == win::ControlKind::DefPushButton)
            room -= 4;
        EXPECT_LE(wt::ControlTextWidth(children[i].hwnd, text), room);
    }
    if (kForcedFontDraws || GetParam().bx == 0) {
        wt::SaveScreenshot(dialog, std::string(HOURMILL_SCREENSHOT_DIR) + "/layout_" + Name() +
                                       "_" + name + ".png");
    }
}

struct DialogCase {
    const char* name;
    UINT command;
};

TEST_P(LayoutTest, DialogsHoldTheirControlsAndTheirTexts) {
    // The time-zone dialog opens on a zone list, wherever the test runs.
    test_support::TempDir zones;
    { std::ofstream(zones.At("ZONES.TZT"), std::ios::binary) << "Paris +1\nTokyo +9\n"; }
    WriteSettings("[hourMill]\nTZFilePath=" + zones.At("ZONES.TZT") + "\nTZFile=ZONES.TZT\n");
    for (const DialogCase d :
         {DialogCase{"ABOUTBOX", ids::kCmdAbout}, DialogCase{"CLOCK", ids::kCmdClockCalculator},
          DialogCase{"TZTIME", ids::kCmdTimeZones}}) {
        SCOPED_TRACE(d.name);
        const win::DialogTemplate* tmpl = resources::Table(GetParam().language).FindDialog(d.name);
        ASSERT_NE(tmpl, nullptr);
        bool shown = false;
        wt::WhenDialogShown([&](HWND dialog) {
            shown = true;
            CheckDialog(dialog, *tmpl, d.name);
            PostMessage(dialog, WM_COMMAND, IDOK, 0);
        });
        PostMessage(shell.mainWindow, WM_COMMAND, d.command, 0);
        Run();
        EXPECT_TRUE(shown);
        if (wt::ActiveDialog() != HWND{}) EndDialog(wt::ActiveDialog(), IDOK);
        Run();
    }
}

// The printing dialog, as Print Tape makes it, without a printer.
TEST_P(LayoutTest, PrintingDialogHoldsItsControlsAndTheirTexts) {
    const win::DialogTemplate* tmpl = resources::Table(GetParam().language).FindDialog("ABORTDLG");
    ASSERT_NE(tmpl, nullptr);
    const HWND dialog = CreateDialog(HINSTANCE{1}, "AbortDlg", shell.mainWindow, tape::ABORTDLG);
    ASSERT_NE(dialog, HWND{});
    ShowWindow(dialog, SW_SHOWNORMAL);
    Run();
    CheckDialog(dialog, *tmpl, "ABORTDLG");
    DestroyWindow(dialog);
}

TEST_P(LayoutTest, Screenshot) {
    Type("1:30:15.5+45=");
    wt::RunFor(150, app::DeliverMessage);  // no key still inverted
    std::filesystem::create_directories(HOURMILL_SCREENSHOT_DIR);
    EXPECT_TRUE(wt::SaveScreenshot(
        shell.mainWindow, std::string(HOURMILL_SCREENSHOT_DIR) + "/layout_" + Name() + ".png"));
}

// The system's own font first, then base units from small to large, with the proportions of
// the fonts seen: Liberation Sans (7 x 16), Wine with other fonts (8 x 13), Noto Sans (8 x 19).
INSTANTIATE_TEST_SUITE_P(Units, LayoutTest,
                         ::testing::Values(UnitsCase{0, 0}, UnitsCase{6, 12}, UnitsCase{7, 16},
                                           UnitsCase{8, 13}, UnitsCase{8, 16}, UnitsCase{8, 19},
                                           UnitsCase{10, 20}, UnitsCase{12, 24}, UnitsCase{12, 16}),
                         [](const ::testing::TestParamInfo<UnitsCase>& row) {
                             const UnitsCase& c = row.param;
                             return c.bx ? std::to_string(c.bx) + "x" + std::to_string(c.by)
                                         : std::string("System");
                         });

// Each language with the system's own font, the base units of the program's design (8 x 16)
// and the narrowest ones seen (Liberation Sans, 7 x 16): the dialogs keep their sizes, so every
// translation must fit them.
std::vector<UnitsCase> LanguageCases() {
    std::vector<UnitsCase> cases;
    // At the screen's own scale only: the runs at other DPIs check the layout in English.
    const char* scale = std::getenv("HOURMILL_SCALE");
    if (scale && *scale && std::string(scale) != "1") return cases;
    for (const std::string& language : resources::Languages()) {
        for (const UnitsCase& units : {UnitsCase{0, 0}, UnitsCase{8, 16}, UnitsCase{7, 16}}) {
            cases.push_back({units.bx, units.by, language});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Languages, LayoutTest, ::testing::ValuesIn(LanguageCases()),
                         [](const ::testing::TestParamInfo<UnitsCase>& row) {
                             const UnitsCase& c = row.param;
                             return c.language + "_" +
                                    (c.bx ? std::to_string(c.bx) + "x" + std::to_string(c.by)
                                          : std::string("System"));
                         });

}  // namespace
