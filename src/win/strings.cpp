/*
 * Copies a string resource into the caller's buffer, cut to fit.
 */
#include <algorithm>
#include <cstring>

#include "resources/resources.h"
#include "win/win.h"

namespace win {

int LoadString(HINSTANCE, UINT id, char* buffer, int size) {
    // Size 0 would make size - 1 below a huge unsigned length.
    if (buffer == nullptr || size <= 0) return 0;
    const char* text = resources::FindString(id);
    if (text == nullptr) {
        buffer[0] = '\0';
        return 0;
    }
    // With size 4, "Hello" becomes "Hel" and 3 is returned.
    const std::size_t length = std::min(std::strlen(text), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

}  // namespace win
