// The languages the person reads, for the program to choose its resource table by before the
// platform starts.
#pragma once

#include <string>
#include <vector>

namespace win {

// Most wanted first, as "de_DE", "pt_BR", "fr". On Linux as gettext reads them: the list of
// LANGUAGE, then the first of LC_ALL, LC_MESSAGES and LANG that is set, each without its
// character set and modifier ("de_DE.UTF-8@euro" is "de_DE"). On Windows the user's interface
// language. Empty when nothing names one.
std::vector<std::string> UserLanguages();

}  // namespace win
