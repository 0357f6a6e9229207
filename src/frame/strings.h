// The program's texts from the string table of the language it runs in: a message, a
// conversion's words, a formatted caption. Every text has its entry in the table.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "win/win.h"

namespace app {

// String table entry `id`, "" when the table has none.
std::string LoadText(win::UINT id);

// Entry `id` cut into its '|'-ended parts: `count` parts, or none when it has another count.
std::vector<std::string> LoadTextList(win::UINT id, std::size_t count);

// Entry `id` with its printf conversions filled in, as snprintf fills them.
template <typename... Args>
std::string FormatText(win::UINT id, Args... args) {
    const std::string format = LoadText(id);
    const int length = std::snprintf(nullptr, 0, format.c_str(), args...);
    if (length <= 0) return std::string();
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), format.c_str(), args...);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

}  // namespace app
