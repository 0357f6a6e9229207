/*
 * Looks up a text by id and copies it into the caller's buffer; the instance is ignored.
 */
#include "resources/resources.h"
#include "resources/text.h"
#include "win/win.h"

namespace win {

int LoadString(HINSTANCE, UINT id, char* buffer, int size) {
    if (buffer == nullptr || size <= 0) return 0;
    const char* text = resources::FindString(id);
    if (text == nullptr) {
        // An unknown id still leaves the caller a terminated, empty string.
        buffer[0] = '\0';
        return 0;
    }
    return static_cast<int>(resources::CopyText(buffer, static_cast<std::size_t>(size), text));
}

}  // namespace win
