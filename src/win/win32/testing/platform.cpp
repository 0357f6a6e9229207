// The test platform on Windows: a fresh backend with a settings folder of its own and the
// stand-in that answers for the person (win/testing/test_person.cpp), and the queue run until
// idle.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "win/testing.h"
#include "win/testing/test_person.h"
#include "win/win.h"
#include "win/win32/backend.h"
#include "win/win32/testing/menu_loop.h"

namespace win::testing {

// A screen reader that listens goes with the platform (accessibility.cpp).
void StopListening();

// Puts back the system colours a test changed (testing/colours.cpp).
void RestoreDesktopColours();

struct Platform::State {
    const ResourceTable* resources = nullptr;
    std::unique_ptr<TestPerson> person;
    std::unique_ptr<win32::Platform> platform;
    std::filesystem::path folder;
    std::string savedAppData;
    bool hadAppData = false;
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

// A new platform has a new stand-in, which records what is asked; answers are the test's to
// give.
void Hear(Platform::State& state) {
    state.person = std::make_unique<TestPerson>();
    state.platform->Install(state.person.get());
}

// create_directory returns false when the name is already taken, and the loop then tries n + 1.
// Mixing the process id into the first number keeps test programs that start at the same moment
// from trying the same names.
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
    StopListening();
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
    RestoreDesktopColours();
    current = nullptr;
    _putenv_s("APPDATA", state_->hadAppData ? state_->savedAppData.c_str() : "");
    std::error_code ec;
    std::filesystem::remove_all(state_->folder, ec);
}

void Platform::Reset() {
    DestroyPlatform(state_->platform);
    RestoreDesktopColours();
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
    // The type is looked at before anything is removed, since taking WM_QUIT here would hide it
    // from the program. Finding it counts as idle and ends the run.
    if (!PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE) || peek.message == WM_QUIT) return false;
    MSG msg;
    if (!PeekMessage(&msg, HWND{}, 0, 0, PM_REMOVE)) return false;
    DeliverOne(deliver, msg);
    return true;
}

}  // namespace

// `deliver` is captured by value because the menu loop keeps a copy of this function: when a menu
// waits, the call returns with the function half run, and it goes on in a later call.
void RunUntilIdle(const Deliver& deliver) {
    menu_loop::Run([deliver] {
        while (RunOne(deliver)) {
        }
    });
}

void RunFor(int ms, const Deliver& deliver) {
    // The signed difference stays right when the tick count wraps. Starting at 0xFFFFFFF0 with 100
    // ms, `end` is 0x54; 20 ms later the count is 4 and the difference is 80.
    const DWORD end = GetTickCount() + static_cast<DWORD>(ms);
    while (static_cast<LONG>(end - GetTickCount()) > 0) {
        RunUntilIdle(deliver);
        const LONG left = static_cast<LONG>(end - GetTickCount());
        if (left > 0) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left), QS_ALLINPUT);
        }
    }
    // Takes what came in during the last wait. With `ms` at zero or below the loop is skipped and
    // this is the only run.
    RunUntilIdle(deliver);
}

TestPerson& CurrentPerson() {
    return *Current().person;
}

}  // namespace win::testing
