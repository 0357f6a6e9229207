// A window of a class of ours that records the messages it is given, with a list box in it, on a
// test platform: the tests of the Windows backend drive the real system's windows through it.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "resources/resources.h"
#include "win/testing.h"
#include "win/win.h"

namespace win32test {

using namespace win;

struct Seen {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};
inline std::vector<Seen> seen;

inline LRESULT Recording(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg >= WM_USER || msg == WM_COMMAND || msg == WM_VSCROLL || msg == WM_VKEYTOITEM ||
        msg == WM_CTLCOLOR) {
        seen.push_back({msg, wParam, lParam});
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

class Backend : public ::testing::Test {
  protected:
    void SetUp() override {
        seen.clear();
        WNDCLASS wc;
        wc.lpfnWndProc = Recording;
        wc.lpszClassName = "Recorder";
        ASSERT_NE(RegisterClass(&wc), 0);
        window = CreateWindow("Recorder", "Recorder", WS_OVERLAPPED | WS_CAPTION, 10, 10, 300, 200,
                              HWND{}, 0, HINSTANCE{});
        ASSERT_NE(window, HWND{});
        list = CreateWindow("Listbox", "", WS_CHILD | WS_VISIBLE | LBS_NOTIFY, 0, 0, 100, 100,
                            window, 7, HINSTANCE{});
        ASSERT_NE(list, HWND{});
    }
    win::testing::Platform platform{resources::Table()};
    HWND window{};
    HWND list{};
};

}  // namespace win32test
