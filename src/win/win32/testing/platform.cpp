// The test platform on Windows: a fresh backend with a settings folder of its own, the queue
// run until idle, and the stand-ins that answer message boxes and file dialogs, with a record
// of what the program asked.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "win/testing.h"
#include "win/win.h"
#include "win/win32/backend.h"
#include "win/win32/testing/menu_loop.h"

namespace win::testing {

// Each kind of hook that records what the program asked hears it from a new platform on.
void HearPrinting(win32::StandIns& standIns);

struct Platform::State {
    const ResourceTable* resources = nullptr;
    std::unique_ptr<win32::Platform> platform;
    std::filesystem::path folder;
    std::string savedAppData;
    bool hadAppData = false;
    std::vector<MessageBoxRecord> messageBoxes;
    std::vector<FileDialogRecord> fileDialogs;
};

namespace {

Platform::State* current = nullptr;

Platform::State& Current() {
    if (!current) {
        std::fputs("hourmill tests: a test hook was called with no test platform\n", stderr);
        std::abort();
    }
    return *current;
}

FileDialogRecord RecordOf(const win32::FileDialogAsked& asked) {
    return {asked.owner, asked.save, asked.filters, asked.defaultExtension,
            asked.flags, asked.file, asked.folder};
}

// A new platform's stand-ins record what is asked; answers are the test's to give.
void Hear(Platform::State& state) {
    HearPrinting(state.platform->standIns);
    state.platform->standIns.fileDialogAsked = [&state](const win32::FileDialogAsked& asked) {
        state.fileDialogs.push_back(RecordOf(asked));
    };
}

std::filesystem::path FreshFolder() {
    namespace fs = std::filesystem;
    const fs::path base = fs::temp_directory_path();
    for (unsigned n = GetTickCount() ^ GetCurrentProcessId();; ++n) {
        fs::path folder = base / ("hourmill-test-" + std::to_string(n));
        std::error_code ec;
        if (fs::create_directory(folder, ec)) return folder;
    }
}

std::unique_ptr<win32::Platform> NewPlatform(const ResourceTable& resources) {
    auto platform = std::make_unique<win32::Platform>(resources);
    platform->instance = GetModuleHandleA(nullptr);
    platform->help.folders = {HOURMILL_BUILD_HELP_DIR};
    win32::Install(platform.get());
    return platform;
}

// The windows go while the backend can still answer their last messages.
void DestroyPlatform(std::unique_ptr<win32::Platform>& platform) {
    menu_loop::Close();
    std::vector<::HWND> tops;
    for (const auto& [handle, real] : platform->windows.Items())
        if (real && ::IsWindow(real) && (GetWindowLongPtrA(real, GWL_STYLE) & WS_CHILD) == 0)
            tops.push_back(real);
    for (::HWND real : tops)
        if (::IsWindow(real)) ::DestroyWindow(real);
    for (const auto& [name, info] : platform->classes)
        UnregisterClassA(name.c_str(), platform->instance);
    for (const auto& [handle, brush] : platform->brushes.Items()) ::DeleteObject(brush);
    for (const auto& [handle, rgn] : platform->regions.Items()) ::DeleteObject(rgn);
    ::MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
    win32::Install(nullptr);
    platform.reset();
}

}  // namespace

Platform::Platform(const ResourceTable& resources) : state_(std::make_unique<State>()) {
    state_->resources = &resources;
    if (const char* appData = std::getenv("APPDATA")) {
        state_->hadAppData = true;
        state_->savedAppData = appData;
    }
    state_->folder = FreshFolder();
    _putenv_s("APPDATA", state_->folder.string().c_str());
    if (current) {
        std::fputs("hourmill tests: a second test platform was made while one runs\n", stderr);
        std::abort();
    }
    state_->platform = NewPlatform(resources);
    Hear(*state_);
    current = state_.get();
}

Platform::~Platform() {
    DestroyPlatform(state_->platform);
    current = nullptr;
    _putenv_s("APPDATA", state_->hadAppData ? state_->savedAppData.c_str() : "");
    std::error_code ec;
    std::filesystem::remove_all(state_->folder, ec);
}

void Platform::Reset() {
    DestroyPlatform(state_->platform);
    state_->messageBoxes.clear();
    state_->fileDialogs.clear();
    state_->platform = NewPlatform(*state_->resources);
    Hear(*state_);
}

namespace {

void DeliverOne(const Deliver& deliver, MSG& msg) {
    if (deliver) {
        deliver(msg);
    } else {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

// One message if there is one, the quit message left where it is.
bool RunOne(const Deliver& deliver) {
    ::MSG peek;
    if (!PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE) || peek.message == WM_QUIT) return false;
    MSG msg;
    if (!PeekMessage(&msg, HWND{}, 0, 0, PM_REMOVE)) return false;
    DeliverOne(deliver, msg);
    return true;
}

}  // namespace

void RunUntilIdle(const Deliver& deliver) {
    menu_loop::Run([deliver] {
        while (RunOne(deliver)) {
        }
    });
}

void RunFor(int ms, const Deliver& deliver) {
    const DWORD end = GetTickCount() + static_cast<DWORD>(ms);
    while (static_cast<LONG>(end - GetTickCount()) > 0) {
        RunUntilIdle(deliver);
        const LONG left = static_cast<LONG>(end - GetTickCount());
        if (left > 0) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left), QS_ALLINPUT);
        }
    }
    RunUntilIdle(deliver);
}

// ---- Message boxes and file dialogs --------------------------------------------------------

void AnswerMessageBoxes(int answer) {
    Platform::State& state = Current();
    state.platform->standIns.messageBox = [&state, answer](HWND owner, const std::string& text,
                                                           const std::string& caption, UINT type) {
        state.messageBoxes.push_back({owner, text, caption, type});
        return answer;
    };
}

const std::vector<MessageBoxRecord>& MessageBoxes() {
    return Current().messageBoxes;
}

void ClearMessageBoxes() {
    Current().messageBoxes.clear();
}

void AnswerFileDialogs(FileDialogAnswer answer) {
    Current().platform->standIns.fileDialog =
        [answer = std::move(answer)](const win32::FileDialogAsked& asked) {
            return answer(RecordOf(asked));
        };
}

const std::vector<FileDialogRecord>& FileDialogs() {
    return Current().fileDialogs;
}

}  // namespace win::testing
