// A Tape as the main window has it: a real list box, fourteen lines of its font tall, in a
// parent that hands the Tape's messages to the Tape code.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "resources/resources.h"
#include "tape/tape.h"
#include "win/testing.h"

namespace tape_test {

using namespace win;
namespace wt = win::testing;

// Routes a parent window's messages to one Tape through a static pointer, since a plain window
// procedure carries no object. SetUp builds the parent and its list box, sets that pointer, and
// then attaches the list and starts a new tape. Tests add lines with Write and read them back out
// of the list box itself, so they check what is on the screen.
struct Parent {
    static inline tape::Tape* state = nullptr;

    static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        switch (msg) {
            case WM_COMMAND:
                if (wParam == tape::kTapeId) {
                    // The notification code is the high word of lParam; the signed cast turns
                    // 0xFFFE into -2, not 65534.
                    state->OnTapeNotify(hwnd, static_cast<std::int16_t>(HIWORD(lParam)));
                }
                return 0;
            case WM_VKEYTOITEM:
                // The result goes back to the list box, which asks before acting on a key itself.
                return tape::OnVKeyToItem(hwnd, wParam);
            case WM_KEYDOWN:
                state->OnTapeKey(wParam);
                return 0;
            default:
                return DefWindowProc(hwnd, msg, wParam, lParam);
        }
    }
};

class TapeWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        wt::AnswerMessageBoxes(IDOK);
        WNDCLASS wc;
        wc.lpfnWndProc = Parent::Proc;
        wc.lpszClassName = "TapeTestParent";
        ASSERT_NE(RegisterClass(&wc), 0);
        parent = CreateWindow("TapeTestParent", "Tape", WS_OVERLAPPED | WS_CAPTION, 0, 0, 300, 300,
                              HWND{}, 0, HINSTANCE{1});
        const int by = HIWORD(GetDialogBaseUnits());
        // With a base unit 16 pixels high, the list is 11 * 16 + 16 = 192 pixels wide.
        list = CreateWindow(
            "Listbox", "",
            WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_WANTKEYBOARDINPUT, 4,
            4, 11 * by + 16, tape::kVisibleLines * by, parent, tape::kTapeId, HINSTANCE{1});
        ASSERT_NE(list, HWND{});
        // Must come before Attach and NewTape: Proc follows this pointer without a null check.
        Parent::state = &state;
        ShowWindow(parent, SW_SHOW);
        state.Attach(list);
        state.NewTape();
        wt::RunUntilIdle();
    }

    int Count() { return SendMessage(list, LB_GETCOUNT, 0, 0); }
    std::string Line(int i) { return wt::ListboxLine(list, i); }
    std::vector<std::string> TapeLines() {
        std::vector<std::string> lines;
        for (int i = 0, n = Count(); i < n; ++i) lines.push_back(Line(i));
        return lines;
    }
    void Write(const char* text, char symbol) { state.AppendTapeLine(text, symbol); }

    wt::Platform platform{resources::Table()};
    HWND parent{};
    HWND list{};
    tape::Tape state;
};

}  // namespace tape_test
