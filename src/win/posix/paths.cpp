/*
 * Works out directories and full paths from the environment, the user database and /proc. Where
 * the system gives no answer, the directory calls return an empty string and Absolute returns its
 * path unchanged.
 */
#include "win/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace win::paths {

std::string SettingsDirectory() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && *xdg != '\0') return std::string(xdg) + "/hourmill";
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') {
        const passwd* pw = getpwuid(getuid());
        home = pw != nullptr ? pw->pw_dir : nullptr;
    }
    if (home == nullptr || *home == '\0') return {};
    return std::string(home) + "/.config/hourmill";
}

std::string ProgramDirectory() {
    std::string path(4096, '\0');
    // readlink writes no terminating zero, so its count sets the length; "/opt/x/app" gives
    // "/opt/x".
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (n <= 0) return {};
    path.resize(static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string Absolute(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    std::string dir(4096, '\0');
    if (getcwd(dir.data(), dir.size()) == nullptr) return path;
    dir.resize(std::strlen(dir.c_str()));
    // In the root directory, whose name already ends in a slash, "a" becomes "/a", not "//a".
    return dir + (dir.back() == '/' ? "" : "/") + path;
}

}  // namespace win::paths
