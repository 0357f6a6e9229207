/*
 * Writes and reads integers under one section of one file, so both sides agree on where a key
 * lives.
 */
#include "files/settings.h"

#include <cstdio>

#include "frame/names.h"
#include "win/win.h"

namespace files {

using namespace win;

void WriteSetting(const char* key, int value) {
    // The longest value, -2147483648, takes 12 bytes with its terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%i", value);
    WritePrivateProfileString(app::kProgramName, key, text, app::kSettingsFile);
}

int ReadSetting(const char* key, int def) {
    return static_cast<int>(GetPrivateProfileInt(app::kProgramName, key, def, app::kSettingsFile));
}

}  // namespace files
