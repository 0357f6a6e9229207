// The message for a file that cannot be opened, which the Tape and the zone lists share.
#pragma once

#include <cstddef>
#include <string_view>

namespace files {

// "Unable to open " and `title`, cut to `room` - 1 characters, in a message box with no owner,
// the platform's error caption, an exclamation icon and an OK button.
void ShowOpenFailure(std::string_view title, std::size_t room);

}  // namespace files
