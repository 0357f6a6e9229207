// The test platform: a reset starts the platform anew, and the platform takes its settings
// folder with it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "resources/resources.h"
#include "win/testing.h"
#include "win/win.h"

namespace {

using namespace win;
namespace wt = win::testing;

// Where the platform keeps the program's settings.
#ifdef _WIN32
constexpr const char* kSettingsRoot = "APPDATA";
#else
constexpr const char* kSettingsRoot = "XDG_CONFIG_HOME";
#endif

LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Gives the atom of the new class, or 0 when registration fails, so both calls in the reset test
// compare with 0.
ATOM RegisterProbe() {
    WNDCLASS wc;
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = "Probe";
    return RegisterClass(&wc);
}

TEST(TestPlatform, ResetForgetsEveryWindowMessageAndAnswerButKeepsTheSettings) {
    wt::Platform platform{resources::Table()};
    ASSERT_NE(RegisterProbe(), 0);
    const HWND hwnd =
        CreateWindow("Probe", "Probe", WS_OVERLAPPED, 0, 0, 100, 100, HWND{}, 0, HINSTANCE{1});
    ASSERT_NE(hwnd, HWND{});
    // The timer and the posted WM_USER are left pending on purpose: PeekMessage after the reset
    // could find them if timers or queue had survived.
    ASSERT_EQ(SetTimer(hwnd, 1, 1, nullptr), 1u);
    ASSERT_TRUE(PostMessage(hwnd, WM_USER, 0, 0));
    // The answer has to be set before the box opens, since MessageBox returns only with one.
    wt::AnswerMessageBoxes(IDCANCEL);
    EXPECT_EQ(MessageBox(hwnd, "text", "caption", MB_OKCANCEL), IDCANCEL);
    // If this limit outlived the reset, the second LB_ADDSTRING below could not answer 1.
    wt::SetListboxCapacity(1);
    ASSERT_TRUE(WritePrivateProfileString("hourMill", "Kept", "7", "hourMill.ini"));

    platform.Reset();

    EXPECT_FALSE(wt::IsWindow(hwnd));
    EXPECT_NE(RegisterProbe(), 0);  // the class went with the old platform
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, HWND{}, 0, 0, PM_REMOVE));
    EXPECT_TRUE(wt::MessageBoxes().empty());
    const HWND parent =
        CreateWindow("Probe", "Probe", WS_OVERLAPPED, 0, 0, 100, 100, HWND{}, 0, HINSTANCE{1});
    const HWND list = CreateWindow("Listbox", "", WS_CHILD, 0, 0, 50, 50, parent, 1, HINSTANCE{1});
    EXPECT_EQ(SendMessage(list, LB_ADDSTRING, 0, "one"), 0);
    EXPECT_EQ(SendMessage(list, LB_ADDSTRING, 0, "two"), 1);  // the capacity is back
    // The default 0 differs from the stored 7, so 7 can only come from the file written before the
    // reset.
    EXPECT_EQ(GetPrivateProfileInt("hourMill", "Kept", 0, "hourMill.ini"), 7u);
}

TEST(TestPlatform, TakesItsSettingsFolderWithIt) {
    const char* before = std::getenv(kSettingsRoot);
    // getenv gives null for an unset variable, from which no std::string can be built; unset
    // therefore counts as empty here and in the last comparison.
    const std::string outside = before ? before : "";
    std::string folder;
    {
        wt::Platform platform{resources::Table()};
        folder = std::getenv(kSettingsRoot);
        ASSERT_NE(folder, outside);
        ASSERT_TRUE(WritePrivateProfileString("hourMill", "Key", "1", "hourMill.ini"));
        ASSERT_TRUE(std::filesystem::exists(folder + "/hourmill/hourMill.ini"));
    }
    // The platform's destructor ran at the closing brace, so folder and variable are looked at
    // only now.
    EXPECT_FALSE(std::filesystem::exists(folder));
    const char* after = std::getenv(kSettingsRoot);
    EXPECT_EQ(after ? after : "", outside);
}

}  // namespace
