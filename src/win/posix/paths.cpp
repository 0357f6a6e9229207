#include "win/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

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

}  // namespace win::paths
