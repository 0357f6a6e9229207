/*
 * Reads string table entries, cut to fit a 512-byte buffer, and splits those that hold lists.
 */
#include "frame/strings.h"

namespace app {

using namespace win;

std::string LoadText(UINT id) {
    char text[512];
    const int length = LoadString(HINSTANCE{1}, id, text, sizeof text);
    return std::string(text, static_cast<std::size_t>(length > 0 ? length : 0));
}

std::vector<std::string> LoadTextList(UINT id, std::size_t count) {
    const std::string text = LoadText(id);
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t bar = text.find('|'); bar != std::string::npos; bar = text.find('|', from)) {
        parts.push_back(text.substr(from, bar - from));
        from = bar + 1;
    }
    // Text after the last bar also empties the list: for a count of 2, "a|b|" passes and "a|b|c"
    // does not.
    if (parts.size() != count || from != text.size()) parts.clear();
    return parts;
}

}  // namespace app
