// The program's one queue: posting, taking and dispatching messages, the quit message, timers,
// and the modal wait that every wait for a person runs.

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "win/qt/backend.h"

namespace win {

namespace qt {

namespace {

// Holds posted messages only. WM_QUIT is kept as a flag with its code, and WM_PAINT is not stored
// at all: TakeMessage makes both up when nothing queued matches.
struct Queue : Part {
    std::deque<MSG> queue;
    bool quitPosted = false;
    int quitCode = 0;
    // Keyed by window handle word and timer id, so two windows can use the same id. Erasing an
    // entry destroys its QTimer, which also stops it.
    std::map<std::pair<WORD, UINT>, std::unique_ptr<QTimer>> timers;
    QElapsedTimer clock;
};

Queue& queue() {
    return CurrentPlatform().Get<Queue>(PartId::Queue);
}

// A null hwnd matches messages for any window, and 0, 0 means no range. Otherwise both ends are
// included.
bool Matches(const MSG& msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (hwnd != HWND{} && msg.hwnd != hwnd) return false;
    if (filterMin == 0 && filterMax == 0) return true;
    return msg.message >= filterMin && msg.message <= filterMax;
}

bool HasApplication() {
    return QCoreApplication::instance() != nullptr;
}

}  // namespace

std::unique_ptr<Part> NewQueuePart() {
    return std::make_unique<Queue>();
}

void Enqueue(const MSG& msg) {
    queue().queue.push_back(msg);
}

// Milliseconds since the first call, which starts the clock, so the times are only good for
// comparing with each other.
DWORD MessageTime() {
    Queue& c = queue();
    if (!c.clock.isValid()) c.clock.start();
    return static_cast<DWORD>(c.clock.elapsed());
}

// Looks for posted messages first, then the quit flag, then windows that need painting. With
// remove false, the message stays for the next call.
bool TakeMessage(MSG* msg, bool remove, HWND hwnd, UINT filterMin, UINT filterMax) {
    Queue& c = queue();
    for (auto it = c.queue.begin(); it != c.queue.end(); ++it) {
        if (!Matches(*it, hwnd, filterMin, filterMax)) continue;
        *msg = *it;
        if (remove) c.queue.erase(it);
        return true;
    }
    // The quit ignores hwnd and the filter, so a filtered call can receive it while messages that
    // don't match are still queued.
    if (c.quitPosted) {
        *msg = MSG{};
        msg->message = WM_QUIT;
        msg->wParam = static_cast<WPARAM>(c.quitCode);
        msg->time = MessageTime();
        if (remove) c.quitPosted = false;
        return true;
    }
    // The remove argument has no effect here: a window yields WM_PAINT on each such call until its
    // update region is empty or it is hidden.
    for (const auto& [handle, w] : WindowTable()) {
        if (!w->client || w->update.isEmpty() || !w->widget->isVisible()) continue;
        MSG paint;
        paint.hwnd = w->handle;
        paint.message = WM_PAINT;
        paint.time = MessageTime();
        if (!Matches(paint, hwnd, filterMin, filterMax)) continue;
        *msg = paint;
        return true;
    }
    return false;
}

void KillTimersOf(HWND hwnd) {
    auto& timers = queue().timers;
    for (auto it = timers.begin(); it != timers.end();) {
        it = it->first.first == HandleWord(hwnd) ? timers.erase(it) : std::next(it);
    }
}

// Runs the program's messages until wait.finished() is true. A WM_QUIT met on the way doesn't end
// the wait. It is remembered and posted again at the end, for the loop outside; posting it back at
// once would make the next turn take it again.
void RunModalWait(const ModalWait& wait) {
    bool quit = false;
    int quitCode = 0;
    std::function<void()> idle = wait.idle;
    while (!wait.finished()) {
        MSG msg;
        // The idle callback runs once, the first time no message is waiting. The exchange empties
        // it before the call, so later turns go on to the blocking wait below.
        if (idle && !TakeMessage(&msg, false, HWND{}, 0, 0)) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            std::exchange(idle, nullptr)();
            continue;
        }
        if (TakeMessage(&msg, true, HWND{}, 0, 0)) {
            if (msg.message == WM_QUIT) {
                quit = true;
                quitCode = static_cast<int>(msg.wParam);
                continue;
            }
            // A filter that returns true has used up the message, which is then neither translated
            // nor dispatched.
            if (wait.filter && wait.filter(msg)) continue;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
            continue;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    if (quit) PostQuitMessage(quitCode);
}

// Returns the dialog's answer, or Rejected if the dialog is destroyed before it finishes.
int RunDialogWait(QDialog& dialog, const std::function<void()>& opened) {
    bool done = false;
    int result = QDialog::Rejected;
    const QMetaObject::Connection finished =
        QObject::connect(&dialog, &QDialog::finished, &dialog, [&](int answer) {
            done = true;
            result = answer;
        });
    // A dialog may go while it waits, with its owner.
    const QMetaObject::Connection gone =
        QObject::connect(&dialog, &QObject::destroyed, [&] { done = true; });
    dialog.open();
    if (opened) opened();
    RunModalWait(ModalWait{[&done] { return done; }, nullptr, nullptr});
    // Both lambdas refer to locals of this call. Left connected, deleting the dialog after the
    // return, as ShowPrintDialog does, would write to a dead `done`.
    QObject::disconnect(finished);
    QObject::disconnect(gone);
    return result;
}

}  // namespace qt

using namespace qt;

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (hwnd != HWND{} && !IsWindow(hwnd)) return FALSE;
    MSG m;
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = MessageTime();
    Enqueue(m);
    return TRUE;
}

// A second call before the quit is taken replaces the code; there is still one WM_QUIT.
void PostQuitMessage(int exitCode) {
    queue().quitPosted = true;
    queue().quitCode = exitCode;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (!msg) return FALSE;
    for (;;) {
        if (TakeMessage(msg, true, hwnd, filterMin, filterMax)) {
            return msg->message == WM_QUIT ? FALSE : TRUE;
        }
        // With no application there are no events to wait for, so the loop would spin forever.
        // Reporting a quit lets the caller's loop end.
        if (!HasApplication()) {
            *msg = MSG{};
            msg->message = WM_QUIT;
            return FALSE;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// Never waits: pending Qt events are handled first, so messages they post can be found. Unlike
// GetMessage, it returns TRUE for WM_QUIT.
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg) {
    if (!msg) return FALSE;
    if (HasApplication()) QCoreApplication::processEvents(QEventLoop::AllEvents);
    return TakeMessage(msg, (removeMsg & PM_REMOVE) != 0, hwnd, filterMin, filterMax) ? TRUE
                                                                                      : FALSE;
}

// Queues a character message beside the key message, which is left unchanged. Keys without a
// character give FALSE.
BOOL TranslateMessage(const MSG* msg) {
    if (!msg || msg->keyChar == 0) return FALSE;
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
    MSG ch;
    ch.hwnd = msg->hwnd;
    ch.message = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    ch.wParam = msg->keyChar;
    ch.lParam = msg->lParam;
    ch.time = msg->time;
    ch.keyState = msg->keyState;
    // Next in line, so the character is handled before any key that was typed after it.
    queue().queue.push_front(ch);
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
    // The window may have been destroyed after the message was posted.
    if (!msg || !IsWindow(msg->hwnd)) return 0;
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// ---- Timers --------------------------------------------------------------------------------

UINT SetTimer(HWND hwnd, UINT id, UINT elapseMs, void*) {
    // Id 0 is refused because a return of 0 means failure.
    if (id == 0 || !IsWindow(hwnd) || !HasApplication()) return 0;
    // Setting an existing timer again reuses its QTimer, and the start below restarts it with the
    // new interval.
    auto& slot = queue().timers[{HandleWord(hwnd), id}];
    if (!slot) {
        slot = std::make_unique<QTimer>();
        QObject::connect(slot.get(), &QTimer::timeout, [hwnd, id] {
            // A slow program gets one tick, not a backlog of them.
            for (const MSG& m : queue().queue) {
                if (m.message == WM_TIMER && m.hwnd == hwnd && m.wParam == id) return;
            }
            PostMessage(hwnd, WM_TIMER, static_cast<WPARAM>(id), 0);
        });
    }
    // QTimer takes an int: 3000000000 is cut to 2147483647 instead of turning negative.
    slot->start(static_cast<int>(std::min<UINT>(elapseMs, 0x7FFFFFFF)));
    return id;
}

BOOL KillTimer(HWND hwnd, UINT id) {
    Queue& c = queue();
    if (c.timers.erase({HandleWord(hwnd), id}) == 0) return FALSE;
    // A tick may already be queued; it is dropped so that none arrives after the timer is killed.
    std::erase_if(c.queue, [&](const MSG& m) {
        return m.message == WM_TIMER && m.hwnd == hwnd && m.wParam == id;
    });
    return TRUE;
}

}  // namespace win
