// A fresh platform for each test, and a window class whose procedure records what it gets.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "resources/resources.h"
#include "win/testing.h"
#include "win/win.h"

namespace wintest {

using namespace win;

// What the recording procedure saw, and how it answers.
struct Recorder {
    std::vector<MSG> seen;
    std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)> answer;

    std::vector<MSG> Only(UINT message) const {
        std::vector<MSG> out;
        for (const MSG& m : seen) {
            if (m.message == message) out.push_back(m);
        }
        return out;
    }
};

inline Recorder& recorder() {
    static Recorder r;
    return r;
}

inline LRESULT RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    MSG m;
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    recorder().seen.push_back(m);
    if (recorder().answer) return recorder().answer(hwnd, msg, wParam, lParam);
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

class PlatformTest : public ::testing::Test {
  protected:
    static constexpr const char* kClass = "Recorder";

    void SetUp() override {
        recorder() = Recorder{};
        WNDCLASS wc;
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = kClass;
        ASSERT_NE(RegisterClass(&wc), 0);
    }

    // A visible top-level window of the recording class.
    HWND MainWindow(int width = 300, int height = 240) {
        HWND hwnd = CreateWindow(kClass, "Test", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 10, 10,
                                 width, height, HWND{}, 0, HINSTANCE{1});
        ShowWindow(hwnd, SW_SHOWNORMAL);
        win::testing::RunUntilIdle();
        recorder().seen.clear();
        return hwnd;
    }

    static int FontHeight() { return HIWORD(GetDialogBaseUnits()); }

    win::testing::Platform platform{resources::Table()};
};

}  // namespace wintest
