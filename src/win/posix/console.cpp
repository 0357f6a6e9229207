#include "win/console.h"

namespace win::console {

// A program started from a terminal, a pipe or a file manager has its streams already.
bool UseStandardStreams() {
    return true;
}

void ShowAnswer(const char*, bool) {}

}  // namespace win::console
