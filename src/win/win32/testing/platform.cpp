// The test platform on Windows: a fresh backend with a settings folder of its own, and the
// queue run until idle. The hooks that stand in for a person are not here yet.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "win/testing.h"
#include "win/win.h"
#include "win/win32/backend.h"

namespace win::testing {

struct Platform::State {
    std::unique_ptr<win32::Platform> platform;
    std::filesystem::path folder;
    std::string savedAppData;
    bool hadAppData = false;
};

namespace {

std::filesystem::path FreshFolder() {
    namespace fs = std::filesystem;
    const fs::path base = fs::temp_directory_path();
    for (unsigned n = GetTickCount() ^ GetCurrentProcessId();; ++n) {
        fs::path folder = base / ("hourmill-test-" + std::to_string(n));
        std::error_code ec;
        if (fs::create_directory(folder, ec)) return folder;
    }
}

std::unique_ptr<win32::Platform> NewPlatform() {
    auto platform = std::make_unique<win32::Platform>();
    platform->instance = GetModuleHandleA(nullptr);
    win32::Install(platform.get());
    return platform;
}

// The windows go while the backend can still answer their last messages.
void DestroyPlatform(std::unique_ptr<win32::Platform>& platform) {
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

Platform::Platform() : state_(std::make_unique<State>()) {
    if (const char* appData = std::getenv("APPDATA")) {
        state_->hadAppData = true;
        state_->savedAppData = appData;
    }
    state_->folder = FreshFolder();
    _putenv_s("APPDATA", state_->folder.string().c_str());
    state_->platform = NewPlatform();
}

Platform::~Platform() {
    DestroyPlatform(state_->platform);
    _putenv_s("APPDATA", state_->hadAppData ? state_->savedAppData.c_str() : "");
    std::error_code ec;
    std::filesystem::remove_all(state_->folder, ec);
}

void Platform::Reset() {
    DestroyPlatform(state_->platform);
    state_->platform = NewPlatform();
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
    while (RunOne(deliver)) {
    }
}

void RunFor(int ms, const Deliver& deliver) {
    const DWORD end = GetTickCount() + static_cast<DWORD>(ms);
    while (static_cast<LONG>(end - GetTickCount()) > 0) {
        if (!RunOne(deliver)) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, end - GetTickCount(), QS_ALLINPUT);
        }
    }
    RunUntilIdle(deliver);
}

}  // namespace win::testing
