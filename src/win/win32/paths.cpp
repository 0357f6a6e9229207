/*
 * Finds the folders for the program's settings and for its executable, and makes paths absolute;
 * on failure the folders come back empty and Absolute returns its input.
 */
#include "win/paths.h"

#include <cstdlib>

#include "win/win32/system.h"

namespace win::paths {

// %APPDATA% as the environment says (the system sets it to the user's folder), else the
// system's own answer.
std::string SettingsDirectory() {
    const char* appData = std::getenv("APPDATA");
    if (appData != nullptr && *appData != '\0') return std::string(appData) + "\\hourmill";
    char folder[MAX_PATH] = "";
    if (SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder) == S_OK) {
        return std::string(folder) + "\\hourmill";
    }
    return {};
}

std::string ProgramDirectory() {
    char path[MAX_PATH * 2] = "";
    const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    // A path too long is cut and the buffer's size, 520, returned, so that value means failure
    // too.
    if (n == 0 || n >= sizeof path) return {};
    std::string s(path, n);
    const std::size_t slash = s.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : s.substr(0, slash);
}

std::string Absolute(const std::string& path) {
    if (path.empty()) return path;
    char full[MAX_PATH];
    const DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    // For a short buffer the call returns the size it needs, not a length written.
    if (length == 0 || length >= sizeof full) return path;
    return std::string(full, length);
}

}  // namespace win::paths
