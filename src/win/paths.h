// Where the platform keeps the program's files; shared by the profile calls and OpenFile.
#pragma once

#include <string>

namespace win::paths {

// $XDG_CONFIG_HOME/hourmill, else ~/.config/hourmill (on Windows %APPDATA%\hourmill); empty
// when there is no home at all.
std::string SettingsDirectory();

// The folder the program's executable lies in; empty when it cannot be told.
std::string ProgramDirectory();

// The separator this platform writes between folders.
#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

// A path separator of this platform ('/', and on Windows '\\' too).
constexpr bool IsSeparator(char c) {
#ifdef _WIN32
    return c == '/' || c == '\\';
#else
    return c == '/';
#endif
}

// Whether the path names its place from the root (on Windows "C:\...", "\\server\..." too).
inline bool IsAbsolute(const std::string& path) {
#ifdef _WIN32
    if (path.size() >= 3 && path[1] == ':' && IsSeparator(path[2])) return true;
#endif
    return !path.empty() && IsSeparator(path[0]);
}

}  // namespace win::paths
