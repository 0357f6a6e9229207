// The program's own keys of the settings file: its section in it, numbers written as texts.
#pragma once

namespace files {

// `value` in decimal as the text of `key`.
void WriteSetting(const char* key, int value);
// The number `key`'s value begins with (0 when it begins with none), or `def` when the key is
// missing.
int ReadSetting(const char* key, int def);

}  // namespace files
