// A main window with its Tape and a folder for its files, for the benchmarks of opening and
// saving a Tape file.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "floors.h"
#include "resources/resources.h"
#include "tape/files.h"
#include "win/testing.h"

namespace bench {

// Builds a parent window and list box around a Tape, so a benchmark can write a file and open it
// through the program's own command. List box notifications reach the Tape through a shared
// pointer that lives as long as the fixture, so one fixture at a time. WriteTapeFile must succeed
// before Open has a file to read.
inline constexpr const char* kTapeTitle = "BIG.TAP";

// The bytes of a Tape file of `lines` lines as floors.h writes it.
inline std::size_t TapeFileSize(std::size_t lines) {
    // Needs at least one line, since the unsigned subtraction wraps at 0. For 10 lines: 9 * 17 + 7
    // + 1 = 161 bytes.
    return (lines - 1) * 17 + std::char_traits<char>::length(kTapeTitle) + 1;
}

inline tape::Tape* notifyTape = nullptr;

inline win::LRESULT TapeParentProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam,
                                   win::LPARAM lParam) {
    if (msg == win::WM_COMMAND && wParam == tape::kTapeId && notifyTape) {
        // The code is the high word of lParam; the signed cast turns 0xFFFE into -2, so negative
        // codes survive.
        notifyTape->OnTapeNotify(hwnd, static_cast<std::int16_t>(win::HIWORD(lParam)));
        return 0;
    }
    return win::DefWindowProc(hwnd, msg, wParam, lParam);
}

struct TapeFiles {
    // First, so that it is made before the windows and outlasts them.
    win::testing::Platform platform{resources::Table()};

    explicit TapeFiles(std::size_t count) : lines(count) {
        using namespace win;
        testing::AnswerMessageBoxes(IDOK);
        WNDCLASS wc;
        wc.lpfnWndProc = TapeParentProc;
        wc.lpszClassName = "FilesBenchParent";
        RegisterClass(&wc);
        parent = CreateWindow("FilesBenchParent", "Bench", WS_OVERLAPPED, 0, 0, 300, 300, HWND{}, 0,
                              HINSTANCE{1});
        list = CreateWindow("Listbox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY, 4, 4,
                            192, 224, parent, tape::kTapeId, HINSTANCE{1});
        ShowWindow(parent, SW_SHOW);
        // Set before Attach and NewTape, so notifications sent during them already reach the Tape.
        notifyTape = &state;
        state.Attach(list);
        state.NewTape();
        std::string name = std::filesystem::temp_directory_path().string() + "/files-bench-XXXXXX";
        if (mkdtemp(name.data())) dir = name;
        path = dir + "/" + kTapeTitle;
    }
    ~TapeFiles() {
        // Cleared before the members go, so a late notification falls to DefWindowProc, not a
        // destroyed Tape.
        notifyTape = nullptr;
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    bool WriteTapeFile() const {
        const std::string bytes = TapeFileBytes(lines, kTapeTitle);
        std::FILE* out = std::fopen(path.c_str(), "wb");
        if (!out) return false;
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
        // fclose comes first so the file is closed even after a short write, and a failed final
        // flush counts as failure.
        return std::fclose(out) == 0 && written;
    }
    void Open() {
        // The answer is set up first because the command asks for the file name while it runs.
        win::testing::AnswerFileDialogs({path});
        tape::OpenTapeCommand(parent, state);
    }

    std::size_t lines;
    win::HWND parent{};
    win::HWND list{};
    tape::Tape state;
    std::string dir;
    std::string path;
};

}  // namespace bench
