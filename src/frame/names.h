// The names the program is known by outside itself: its settings section and file, and its
// help file. The main window and the calculators' dialogs share them.
#pragma once

namespace app {

constexpr const char* kProgramName = "hourMill";
constexpr const char* kSettingsFile = "hourMill.ini";
constexpr const char* kHelpFile = "hourmill.hlp";

}  // namespace app
