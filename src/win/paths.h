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

// The path named from the root, byte for byte as given: a relative one is taken from the
// current directory (on Windows as the system completes it). The path as given when that
// cannot be told.
std::string Absolute(const std::string& path);

// What follows the last separator: the file's own name.
inline std::string FileName(const std::string& path) {
    std::size_t cut = path.size();
    while (cut > 0 && !IsSeparator(path[cut - 1])) --cut;
    return path.substr(cut);
}

}  // namespace win::paths
