// Name matching shared by the resource look-ups: resource names match regardless of case.
#pragma once

namespace resources {

// True when a and b are the same name, ignoring the case of ASCII letters; false if either is
// nullptr.
bool SameName(const char* a, const char* b);

}  // namespace resources
