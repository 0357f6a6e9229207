// A fixture that starts the real program's windows on the offscreen platform, with a fresh
// settings directory, and drives them as a person would.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app/main_window.h"
#include "app/testing/shell_view.h"
#include "resources/resources.h"
#include "support/temp_dir.h"
#include "win/testing.h"

namespace shell_test {

using namespace win;
namespace wt = win::testing;

// The variable that names the folder the platform keeps its settings folder in.
#ifdef _WIN32
inline constexpr const char* kSettingsHome = "APPDATA";
#else
inline constexpr const char* kSettingsHome = "XDG_CONFIG_HOME";
#endif

inline std::string SettingsPath() {
    return std::string(std::getenv(kSettingsHome)) + "/hourmill/hourMill.ini";
}

inline void WriteSettings(const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(SettingsPath()).parent_path());
    FILE* f = std::fopen(SettingsPath().c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(text.c_str(), f);
    std::fclose(f);
}

inline int Setting(const char* key, int def) {
    return static_cast<int>(GetPrivateProfileInt("hourMill", key, def, "hourMill.ini"));
}

class ShellTest : public ::testing::Test {
  protected:
    ShellTest() = default;
    // The program on the resource table of a language of its own.
    explicit ShellTest(const win::ResourceTable& table) : platform{std::in_place, table} {}

    void SetUp() override {
        wt::AnswerMessageBoxes(IDOK);
        // Settings of the test's own, gone with it.
        configHome.emplace(kSettingsHome, settingsRoot.Path());
    }
    void TearDown() override {
        if (running) Close();
    }

    void Start() {
        ASSERT_FALSE(app::StartUp(HINSTANCE{1}, HINSTANCE{}, SW_SHOWNORMAL).has_value());
        running = true;
        shell = app::CurrentShell();
        Run();
    }
    void Close() {
        SendMessage(shell.mainWindow, WM_CLOSE, 0, 0);
        Run();
        app::ShutDown();
        platform->Reset();
        running = false;
    }
    win::RECT MainRect() {
        win::RECT r;
        GetWindowRect(shell.mainWindow, &r);
        return r;
    }
    // Where the window opens with no settings: the wide window centred on the screen.
    static win::POINT DefaultPlace() {
        LONG units = GetDialogBaseUnits();
        return app::DefaultPosition(app::BaseUnits{LOWORD(units), HIWORD(units)},
                                    GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    }
    void Run() { wt::RunUntilIdle(app::DeliverMessage); }
    void Type(const char* keys) {
        wt::TypeText(keys);
        Run();
    }

    std::string Display() {
        char text[128];
        wt::GetWindowText(shell.display, text, sizeof text);
        return text;
    }
    std::string TapeText(int index) {
        std::string line = wt::ListboxLine(shell.tape, index);
        return line.substr(line.find_first_not_of(' '));
    }
    win::RECT KeyRect(int id) {
        return app::LayoutKeypad(shell.clientRect, shell.displayFrame.bottom).keys[id].rect;
    }
    void ClickKey(int id) {
        win::RECT r = KeyRect(id);
        wt::Click(shell.mainWindow, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        Run();
    }
    // Pixels inside the memory cell that are not background.
    int MarkPixels() {
        const win::RECT& m = shell.memoryIndicator;
        int n = 0;
        for (int y = m.top + 2; y < m.bottom - 2; ++y)
            for (int x = m.left + 2; x < m.right - 2; ++x)
                if (wt::PixelAt(shell.mainWindow, x, y) != 0xFFFFFF) ++n;
        return n;
    }
    // A point inside a key, clear of its outline and its label.
    DWORD KeyBackground(int id) {
        win::RECT r = KeyRect(id);
        return wt::PixelAt(shell.mainWindow, r.left + 3, (r.top + r.bottom) / 2);
    }

    // Starts the program again on another table, as a person starting it in another language:
    // the settings stay.
    void Restart(const win::ResourceTable& table) {
        if (running) Close();
        platform.reset();
        platform.emplace(table);
        wt::AnswerMessageBoxes(IDOK);
        Start();
    }

    std::optional<wt::Platform> platform{std::in_place, resources::Table()};
    bool running = false;
    app::ShellView shell;
    test_support::TempDir settingsRoot;
    std::optional<test_support::ScopedEnv> configHome;
};

}  // namespace shell_test
