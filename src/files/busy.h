// The hourglass and the mouse held while files are read or written.
#pragma once

#include "win/win.h"

namespace files {

// The hourglass, and the mouse captured for `window`.
void BeginBusy(win::HWND window);
// The arrow again, and the mouse free.
void EndBusy();

// BeginBusy until End or the end of the scope, whichever comes first.
class Busy {
  public:
    explicit Busy(win::HWND window) { BeginBusy(window); }
    ~Busy() { End(); }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
    void End() {
        if (on_) EndBusy();
        on_ = false;
    }

  private:
    bool on_ = true;
};

}  // namespace files
