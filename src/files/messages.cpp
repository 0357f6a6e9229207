/*
 * Builds the message in one buffer, the string resource first and the title right behind it.
 */
#include "files/messages.h"

#include <memory>

#include "ids/commands.h"
#include "text/rules.h"
#include "win/win.h"

namespace files {

using namespace win;

void ShowOpenFailure(std::string_view title, std::size_t room) {
    const auto text = std::make_unique<char[]>(room);
    const int loaded =
        LoadString(HINSTANCE{1}, ids::kStrOpenFailure, text.get(), static_cast<int>(room));
    // If no string loads, `loaded` is 0 and the title stands alone.
    text::CopyText(text.get() + loaded, room - static_cast<std::size_t>(loaded), title);
    MessageBox(HWND{}, text.get(), nullptr, MB_ICONEXCLAMATION | MB_OK);
}

}  // namespace files
