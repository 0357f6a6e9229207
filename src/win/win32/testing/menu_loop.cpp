#include "win/win32/testing/menu_loop.h"

#include <exception>
#include <functional>
#include <utility>

#include "win/win.h"
#include "win/win32/backend.h"

namespace win::testing::menu_loop {

namespace {

// A menu's loop runs deep inside the program's stack: that stack is kept while the test goes
// on, so that the loop can take the test's next key where it left off.
constexpr SIZE_T kProgramStackBytes = SIZE_T{64} << 20;

enum class State { Idle, Running, Waiting };

struct Fibers {
    void* test = nullptr;
    void* program = nullptr;
    State state = State::Idle;
    std::function<void()> drain;
    std::exception_ptr thrown;
    ::HHOOK hook = nullptr;
};

Fibers fibers;

void CALLBACK ProgramMain(void*) {
    for (;;) {
        // What the program's messages throw is the test's to catch, as it would be without the
        // fiber.
        try {
            fibers.drain();
        } catch (...) {
            fibers.thrown = std::current_exception();
        }
        fibers.state = State::Idle;
        ::SwitchToFiber(fibers.test);
    }
}

// A menu's loop tells its owner when it has taken every input there was and waits for more.
::LRESULT CALLBACK OnMessage(int code, ::WPARAM wParam, ::LPARAM lParam) {
    const auto* sent = reinterpret_cast<const ::CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->message == WM_ENTERIDLE && sent->wParam == MSGF_MENU &&
        fibers.state == State::Running && ::GetCurrentFiber() == fibers.program) {
        fibers.state = State::Waiting;
        ::SwitchToFiber(fibers.test);
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

bool Ready() {
    if (fibers.program) return true;
    if (::IsThreadAFiber()) {
        fibers.test = ::GetCurrentFiber();
    } else {
        fibers.test = ::ConvertThreadToFiber(nullptr);
    }
    if (!fibers.test) return false;
    fibers.program =
        ::CreateFiberEx(0, kProgramStackBytes, FIBER_FLAG_FLOAT_SWITCH, ProgramMain, nullptr);
    return fibers.program != nullptr;
}

bool InputQueued() {
    ::MSG peek;
    return ::PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE) ||
           HIWORD(::GetQueueStatus(QS_ALLINPUT)) != 0;
}

// The hook watches only while the program's fiber runs: on the test's own, every message the
// test sends would pass through it, which costs the system more than the message itself.
void Resume() {
    fibers.state = State::Running;
    fibers.hook = ::SetWindowsHookExA(WH_CALLWNDPROC, OnMessage, nullptr, ::GetCurrentThreadId());
    ::SwitchToFiber(fibers.program);
    if (fibers.hook) ::UnhookWindowsHookEx(std::exchange(fibers.hook, nullptr));
    if (fibers.thrown) std::rethrow_exception(std::exchange(fibers.thrown, nullptr));
}

}  // namespace

void Run(const std::function<void()>& drain) {
    // Called from the program's own fiber (a hook run by a message): the queue is already run.
    if (fibers.program && ::GetCurrentFiber() == fibers.program) {
        drain();
        return;
    }
    if (fibers.state == State::Waiting) {
        // The menu's loop blocks until input comes: it is given the input there is, only.
        if (InputQueued()) Resume();
        return;
    }
    if (!Ready()) {
        drain();
        return;
    }
    fibers.drain = drain;
    Resume();
}

bool Waiting() {
    return fibers.state == State::Waiting;
}

void Close() {
    for (int tries = 0; fibers.state == State::Waiting && tries < 100; ++tries) {
        ::EndMenu();
        Resume();
    }
}

}  // namespace win::testing::menu_loop
