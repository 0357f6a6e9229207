// The main window on a scaled screen (HOURMILL_SCALE says which, one run per scale: on Linux
// Qt's scale factor, under Wine the DPI / 96): the Keypad is drawn in the screen's own pixels,
// not drawn at client pixels and doubled. Writes screenshots of the main window and the About
// box at that scale.
#include <cmath>
#include <cstdlib>
#include <string>

#include "ids/commands.h"
#include "shell_fixture.h"

namespace {

using namespace shell_test;

constexpr DWORD kWhite = 0xFFFFFF;
constexpr DWORD kBlue = 0x0000FF;
constexpr DWORD kRed = 0xFF0000;

double Scale() {
    const char* s = std::getenv("HOURMILL_SCALE");
    return s && *s ? std::atof(s) : 1.0;
}

std::string ScaleName() {
    const char* s = std::getenv("HOURMILL_SCALE");
    std::string name = s && *s ? s : "1";
    for (char& c : name) c = c == '.' ? '_' : c;
    return name;
}

class ScaleTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        Start();
        scale = wt::DevicePixelRatio(shell.mainWindow);
    }
    int Device(int client) const { return static_cast<int>(std::floor(client * scale)); }
    DWORD At(int dx, int dy) const { return wt::DevicePixelAt(shell.mainWindow, dx, dy); }
    double scale = 1;
};

TEST_F(ScaleTest, TheBackingImageHasTheScreensPixels) {
    EXPECT_DOUBLE_EQ(scale, Scale());
    const RECT& c = shell.clientRect;
    // The far corner of the client area, in the screen's pixels, is still the image's.
    EXPECT_EQ(At(static_cast<int>(std::ceil(c.right * scale)) - 1,
                 static_cast<int>(std::ceil(c.bottom * scale)) - 1),
              kWhite);
}

// Down the middle of a key from above its top edge: background, then the outline one client
// pixel thick in screen pixels and of the key's colour only (no blur), then background.
TEST_F(ScaleTest, AKeysOutlineIsOneClientPixelOfSharpScreenPixels) {
    for (const auto& [id, colour] : {std::pair{ids::kKey7, kBlue}, {ids::kKeyC, kRed}}) {
        SCOPED_TRACE(id);
        const RECT r = KeyRect(id);
        const int dx = Device((r.left + r.right) / 2);
        int dy = Device(r.top) - 2;
        EXPECT_EQ(At(dx, dy), kWhite);
        while (At(dx, dy) == kWhite && dy < Device(r.bottom)) ++dy;
        int thickness = 0;
        while (At(dx, dy + thickness) == colour) ++thickness;
        EXPECT_EQ(thickness, std::lround(scale));
        EXPECT_EQ(At(dx, dy + thickness), kWhite);
    }
}

// Drawn at client pixels and enlarged, every screen pixel of one client pixel would be alike.
TEST_F(ScaleTest, LabelsHaveDetailFinerThanAClientPixel) {
    if (scale < 1.5) GTEST_SKIP() << "a client pixel is one screen pixel";
    const RECT r = KeyRect(ids::kKeyMinutes);
    int finer = 0;
    for (int dy = Device(r.top) + 3; dy < Device(r.bottom) - 3; ++dy) {
        for (int dx = Device(r.left) + 3; dx < Device(r.right) - 3; ++dx) {
            const bool sameClientPixel = std::floor(dx / scale) == std::floor((dx + 1) / scale);
            if (sameClientPixel && At(dx, dy) != At(dx + 1, dy)) ++finer;
        }
    }
    EXPECT_GT(finer, 0);
}

// The flash inverts, in screen pixels, exactly what the outline covers at its edge.
TEST_F(ScaleTest, AFlashInvertsTheKeysOwnScreenPixels) {
    const RECT r = KeyRect(ids::kKey7);
    std::vector<DWORD> before;
    for (int dy = Device(r.top) - 1; dy <= Device(r.bottom); ++dy)
        for (int dx = Device(r.left) - 1; dx <= Device(r.right); ++dx) before.push_back(At(dx, dy));
    Type("7");
    ASSERT_EQ(app::CurrentShell().keyFlash, ids::kKey7);
    std::size_t i = 0;
    int outline = 0;
    for (int dy = Device(r.top) - 1; dy <= Device(r.bottom); ++dy) {
        for (int dx = Device(r.left) - 1; dx <= Device(r.right); ++dx, ++i) {
            if (before[i] != kBlue) continue;
            ++outline;
            EXPECT_EQ(At(dx, dy), 0xFFFF00u) << dx << "," << dy;
        }
    }
    EXPECT_GT(outline, 0);
}

TEST_F(ScaleTest, Screenshots) {
    Type("1:30+45\r");
    ClickKey(ids::kKeyMS);
    EXPECT_TRUE(wt::RunUntil([] { return app::CurrentShell().keyFlash == 0; }, wt::kPatientMs,
                             app::DeliverMessage));
    std::filesystem::create_directories(HOURMILL_SCREENSHOT_DIR);
    const std::string dir = HOURMILL_SCREENSHOT_DIR;
    EXPECT_TRUE(wt::SaveScreenshot(shell.mainWindow, dir + "/main_scale" + ScaleName() + ".png"));
    bool saved = false;
    wt::WhenDialogShown([&](HWND dialog) {
        saved = wt::SaveScreenshot(dialog, dir + "/about_scale" + ScaleName() + ".png");
        wt::PressKey(VK_RETURN, '\r');
    });
    wt::ChooseMenuItem(shell.mainWindow, ids::kCmdAbout);
    Run();
    EXPECT_TRUE(saved);
}

}  // namespace
