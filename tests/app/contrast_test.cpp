// The program's windows on a light, a dark and a high-contrast desktop: every text measured
// against what lies behind it on the screen (WCAG's 4.5:1), the stipple gone from behind the
// dialogs' texts, the Keypad's groups still told apart, and a change of the desktop's look
// followed while the program runs. Pictures of each window under each look go to the
// screenshot folder.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "app/keypad_table.h"
#include "frame/look.h"
#include "ids/commands.h"
#include "shell_fixture.h"
#include "tape/print.h"

namespace {

using namespace shell_test;

struct Palette {
    const char* name;
    std::optional<wt::DesktopColours> colours;
};
// A case is named by its palette, not by the bytes of its colours.
void PrintTo(const Palette& palette, std::ostream* out) {
    *out << palette.name;
}

wt::DesktopColours Dark() {
    wt::DesktopColours c;
    c.window = RGB(30, 30, 30);
    c.windowText = RGB(238, 238, 236);
    c.face = RGB(53, 53, 53);
    c.faceText = RGB(238, 238, 236);
    c.highlight = RGB(53, 132, 228);
    c.highlightText = RGB(255, 255, 255);
    return c;
}
wt::DesktopColours HighContrastBlack() {
    wt::DesktopColours c;
    c.window = RGB(0, 0, 0);
    c.windowText = RGB(255, 255, 255);
    c.face = RGB(0, 0, 0);
    c.faceText = RGB(255, 255, 255);
    c.highlight = RGB(26, 235, 255);
    c.highlightText = RGB(0, 0, 0);
    c.highContrast = true;
    return c;
}
wt::DesktopColours HighContrastWhite() {
    wt::DesktopColours c;
    c.window = RGB(255, 255, 255);
    c.windowText = RGB(0, 0, 0);
    c.face = RGB(255, 255, 255);
    c.faceText = RGB(0, 0, 0);
    c.highlight = RGB(55, 0, 110);
    c.highlightText = RGB(255, 255, 255);
    c.highContrast = true;
    return c;
}

COLORREF Ref(DWORD rgb) {
    return RGB(static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb));
}

// A text on its background, as the screen shows it within a rectangle.
struct TextBox {
    std::string what;
    RECT rect;
};

struct Measured {
    double contrast = 0;  // the ink against the worst of the backgrounds
    int backgrounds = 0;  // colours that each cover a good part of the box
    bool hasInk = false;
    DWORD ink = 0;
    DWORD worst = 0;  // the background
};

// The background is the middle pixel of the box in lightness (a gradient has no one colour,
// and a text covers less than half of its box); the ink is the pixel that stands out most from
// it (the core of a letter). The colours that each cover a sixth of the box or more tell a plain
// background from a pattern.
Measured Measure(const wt::Picture& picture, const RECT& r) {
    std::map<DWORD, int> counts;
    std::vector<std::pair<double, DWORD>> byLightness;
    for (int y = std::max(0, r.top); y < std::min(picture.height, r.bottom); ++y)
        for (int x = std::max(0, r.left); x < std::min(picture.width, r.right); ++x) {
            const DWORD p = picture.At(x, y);
            ++counts[p];
            byLightness.emplace_back(app::ContrastRatio(Ref(p), RGB(0, 0, 0)), p);
        }
    Measured m;
    const auto total = static_cast<int>(byLightness.size());
    if (total == 0) return m;
    const auto middle = byLightness.begin() + total / 2;
    std::nth_element(byLightness.begin(), middle, byLightness.end());
    const DWORD background = middle->second;
    for (const auto& [colour, n] : counts) {
        if (n * 6 >= total) ++m.backgrounds;
        const double c = app::ContrastRatio(Ref(colour), Ref(background));
        if (c > m.contrast) {
            m.contrast = c;
            m.ink = colour;
        }
    }
    m.worst = background;
    m.hasInk = m.contrast > 1;
    return m;
}

RECT Inset(RECT r, int by) {
    return RECT{r.left + by, r.top + by, r.right - by, r.bottom - by};
}

class ContrastTest : public ShellTest, public ::testing::WithParamInterface<Palette> {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        wt::SetDesktopColours(GetParam().colours);
        zones.emplace();
        { std::ofstream(zones->At("ZONES.TZT"), std::ios::binary) << "Paris +1\nTokyo +9\n"; }
        WriteSettings("[hourMill]\nTZFilePath=" + zones->At("ZONES.TZT") + "\nTZFile=ZONES.TZT\n");
        Start();
    }
    void TearDown() override {
        ShellTest::TearDown();
        wt::SetDesktopColours(std::nullopt);
    }
    bool Light() const { return !GetParam().colours; }
    std::string Shot(const std::string& window) const {
        std::filesystem::create_directories(HOURMILL_SCREENSHOT_DIR);
        return std::string(HOURMILL_SCREENSHOT_DIR) + "/contrast_" + GetParam().name + "_" +
               window + ".png";
    }
    // Every text box of the picture at 4.5:1 or better; a plain one lies on one colour unless
    // the light look's stipple lies behind it.
    void ExpectReadable(const wt::Picture& picture, const std::vector<TextBox>& boxes, bool plain) {
        for (const TextBox& box : boxes) {
            SCOPED_TRACE(box.what);
            const Measured m = Measure(picture, box.rect);
            EXPECT_TRUE(m.hasInk) << "no text seen";
            EXPECT_GE(m.contrast, 4.5) << std::hex << "ink " << m.ink << " on " << m.worst;
            if (plain && !Light()) {
                EXPECT_EQ(m.backgrounds, 1) << "a pattern behind the text";
            }
        }
    }
    // What shows of a dialog between its controls: one plain colour, but in the light look.
    void ExpectPlainDialog(HWND dialog, const wt::Picture& picture) {
        const std::vector<wt::ChildWindow> children = wt::ChildWindows(dialog);
        std::map<DWORD, int> counts;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                const bool covered =
                    std::any_of(children.begin(), children.end(), [&](const auto& c) {
                        return x >= c.rect.left && x < c.rect.right && y >= c.rect.top &&
                               y < c.rect.bottom;
                    });
                if (!covered) ++counts[picture.At(x, y)];
            }
        if (Light()) {
            EXPECT_GT(counts.size(), 1u) << "the classic stipple";
        } else {
            EXPECT_EQ(counts.size(), 1u) << "a pattern behind the dialog's texts";
        }
    }
    // A spin arrow's text is the name a screen reader gives it; it is not drawn.
    static bool IsSpinName(const std::string& text) {
        for (const char* name : {"CLOCK", "TZTIME"}) {
            const win::DialogTemplate* t = resources::Table().FindDialog(name);
            for (int i = 0; t && i < t->count; ++i) {
                const win::DialogControl& c = t->controls[i];
                if (c.kind == win::ControlKind::ScrollBarVert && c.text && text == c.text)
                    return true;
            }
        }
        return false;
    }
    // A dialog's texts: every control but the scroll bars' arrows, the icon and the lines.
    std::vector<TextBox> DialogTexts(HWND dialog) {
        std::vector<TextBox> boxes;
        for (const wt::ChildWindow& c : wt::ChildWindows(dialog)) {
            char text[128] = "";
            wt::GetWindowText(c.hwnd, text, sizeof text);
            const std::string shown = c.hwnd != HWND{} && text[0] ? text : wt::ComboBoxText(c.hwnd);
            if (shown.empty() || IsSpinName(shown)) continue;
            boxes.push_back(TextBox{"'" + shown + "'", c.rect});
        }
        return boxes;
    }
    void LookAtDialog(UINT command, const std::string& name) {
        bool seen = false;
        wt::WhenDialogShown([&](HWND dialog) {
            seen = true;
            wt::RunUntilIdle(app::DeliverMessage);
            EXPECT_TRUE(wt::SaveScreenshot(dialog, Shot(name)));
            const wt::Picture picture = wt::ClientPicture(dialog);
            ExpectReadable(picture, DialogTexts(dialog), false);
            ExpectPlainDialog(dialog, picture);
            EndDialog(dialog, 1);
        });
        PostMessage(shell.mainWindow, WM_COMMAND, command, 0);
        Run();
        EXPECT_TRUE(seen);
    }

    std::optional<test_support::TempDir> zones;
};

TEST_P(ContrastTest, MainWindowTextsStandOutFromTheirBackgrounds) {
    Type("1:30+45=");
    PostMessage(shell.mainWindow, WM_COMMAND, ids::kCmdMemoryStore, 0);
    Run();
    // The last key's flash over.
    wt::RunFor(300, app::DeliverMessage);
    EXPECT_TRUE(wt::SaveScreenshot(shell.mainWindow, Shot("main_window")));
    const wt::Picture picture = wt::ClientPicture(shell.mainWindow);
    std::vector<TextBox> boxes;
    RECT display;
    GetWindowRect(shell.display, &display);
    boxes.push_back({"Display", Inset(shell.displayFrame, 1)});
    boxes.push_back({"memory mark", Inset(shell.memoryIndicator, 1)});
    for (const wt::ChildWindow& c : wt::ChildWindows(shell.mainWindow)) {
        if (c.hwnd == shell.tape) boxes.push_back({"Tape", Inset(c.rect, 2)});
    }
    // The light look is the classic one, whose red and green keys are lighter than text wants.
    if (!Light()) {
        for (int id = ids::kKeyMC; id <= ids::kKeyCount; ++id)
            // Inside the outline, the heaviest of which is three pixels wide.
            boxes.push_back({std::string("key ") + app::KeyById(id).label, Inset(KeyRect(id), 4)});
    }
    ExpectReadable(picture, boxes, true);
}

TEST_P(ContrastTest, DialogTextsStandOutFromTheirBackgrounds) {
    LookAtDialog(ids::kCmdAbout, "about");
    LookAtDialog(ids::kCmdClockCalculator, "clock");
    LookAtDialog(ids::kCmdTimeZones, "time_zones");
    const HWND printing = CreateDialog(HINSTANCE{1}, "AbortDlg", shell.mainWindow, tape::ABORTDLG);
    ASSERT_NE(printing, HWND{});
    ShowWindow(printing, SW_SHOWNORMAL);
    Run();
    EXPECT_TRUE(wt::SaveScreenshot(printing, Shot("printing")));
    const wt::Picture picture = wt::ClientPicture(printing);
    ExpectReadable(picture, DialogTexts(printing), false);
    DestroyWindow(printing);
    Run();
}

// The three groups differ on the screen: by colour in the light look, by the weight of the
// outline in the others.
TEST_P(ContrastTest, KeypadGroupsStayApart) {
    const wt::Picture picture = wt::ClientPicture(shell.mainWindow);
    const auto outline = [&](int id) {
        // Across the key's left edge, at its middle: the pixels that are not the window's.
        const RECT r = KeyRect(id);
        const int y = (r.top + r.bottom) / 2;
        const DWORD inside = picture.At(r.left + 8, y);
        int n = 0;
        std::vector<DWORD> seen;
        for (int x = r.left; x < r.left + 8; ++x) {
            if (picture.At(x, y) != inside) {
                ++n;
                seen.push_back(picture.At(x, y));
            }
        }
        return std::make_pair(n, seen.empty() ? inside : seen.front());
    };
    const auto digit = outline(ids::kKey1);
    const auto operation = outline(ids::kKeyPlus);
    const auto memory = outline(ids::kKeyMC);
    if (Light()) {
        EXPECT_EQ(digit.second, 0x0000FFu);
        EXPECT_EQ(operation.second, 0xFF0000u);
        EXPECT_EQ(memory.second, 0x00FF00u);
    } else {
        EXPECT_LT(digit.first, operation.first);
        EXPECT_LT(operation.first, memory.first);
    }
}

INSTANTIATE_TEST_SUITE_P(Palettes, ContrastTest,
                         ::testing::Values(Palette{"light", std::nullopt}, Palette{"dark", Dark()},
                                           Palette{"high_contrast_black", HighContrastBlack()},
                                           Palette{"high_contrast_white", HighContrastWhite()}),
                         [](const auto& palette) { return std::string(palette.param.name); });

// A person changing the desktop's look while the program runs, a dialog open: the main window
// and the dialog take the new colours, and the old look comes back pixel for pixel.
class LookChangeTest : public ShellTest {};

TEST_F(LookChangeTest, FollowsTheDesktopAndComesBackToTheClassicLook) {
    Start();
    Type("12");
    // The key's flash over, as it is at the end.
    wt::RunFor(300, app::DeliverMessage);
    const wt::Picture before = wt::ClientPicture(shell.mainWindow);
    const RECT key = KeyRect(ids::kKey1);
    bool followed = false;
    wt::WhenDialogShown([&](HWND dialog) {
        const wt::Picture lightDialog = wt::ClientPicture(dialog);
        wt::SetDesktopColours(Dark());
        // The change reaches the program as the desktop's own news does.
        followed = wt::RunUntil([&] { return wt::PixelAt(shell.mainWindow, 1, 1) == 0x1E1E1Eu; },
                                wt::kPatientMs, app::DeliverMessage);
        const wt::Picture darkMain = wt::ClientPicture(shell.mainWindow);
        const wt::Picture darkDialog = wt::ClientPicture(dialog);
        // The dialog's background is plain and the desktop's.
        EXPECT_EQ(darkDialog.At(2, 2), 0x353535u);
        EXPECT_EQ(darkDialog.At(3, 2), 0x353535u);
        EXPECT_GE(Measure(darkMain, key).contrast, 4.5);
        wt::SetDesktopColours(std::nullopt);
        EXPECT_TRUE(wt::RunUntil([&] { return wt::PixelAt(shell.mainWindow, 1, 1) == 0xFFFFFFu; },
                                 wt::kPatientMs, app::DeliverMessage));
        wt::RunUntilIdle(app::DeliverMessage);
        const wt::Picture back = wt::ClientPicture(dialog);
        EXPECT_EQ(back.pixels, lightDialog.pixels) << "the dialog's classic look";
        EndDialog(dialog, 1);
    });
    PostMessage(shell.mainWindow, WM_COMMAND, ids::kCmdAbout, 0);
    Run();
    EXPECT_TRUE(followed);
    wt::RunFor(300, app::DeliverMessage);
    EXPECT_EQ(wt::ClientPicture(shell.mainWindow).pixels, before.pixels) << "the classic look";
}

}  // namespace
