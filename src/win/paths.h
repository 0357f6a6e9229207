// Where the platform keeps the program's files; shared by the profile calls and OpenFile.
#pragma once

#include <string>

namespace win::paths {

// $XDG_CONFIG_HOME/hourmill, else ~/.config/hourmill; empty when there is no home at all.
std::string SettingsDirectory();

}  // namespace win::paths
