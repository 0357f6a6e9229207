// The platform object: the one the calls act on, installed by start-up (or by a test).

#include <cstdio>
#include <cstdlib>

#include "win/win.h"
#include "win/win32/backend.h"

namespace win::win32 {

namespace {

Platform* running = nullptr;

}  // namespace

Platform& P() {
    if (!running) {
        std::fputs("hourmill: a window call was made before the platform was made\n", stderr);
        std::abort();
    }
    return *running;
}

Platform* Running() {
    return running;
}

void Install(Platform* platform) {
    if (platform && running) {
        std::fputs("hourmill: a second platform was made while one runs\n", stderr);
        std::abort();
    }
    running = platform;
}

}  // namespace win::win32
