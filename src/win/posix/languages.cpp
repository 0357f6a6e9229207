/*
 * Builds the list of wanted languages from the environment, in order of preference: the entries of
 * LANGUAGE first, then the first of LC_ALL, LC_MESSAGES and LANG that is not empty.
 */
#include "win/languages.h"

#include <cstdlib>

namespace win {

namespace {

// Cuts off the modifier and the encoding: "de_DE.UTF-8@euro" becomes "de_DE"; a name with neither
// stays whole.
std::string Plain(std::string name) {
    name = name.substr(0, name.find('@'));
    return name.substr(0, name.find('.'));
}

}  // namespace

std::vector<std::string> UserLanguages() {
    std::vector<std::string> wanted;
    const char* list = std::getenv("LANGUAGE");
    for (std::string rest = list != nullptr ? list : ""; !rest.empty();) {
        const std::size_t colon = rest.find(':');
        const std::string one = Plain(rest.substr(0, colon));
        if (!one.empty()) wanted.push_back(one);
        rest = colon == std::string::npos ? std::string() : rest.substr(colon + 1);
    }
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            wanted.push_back(Plain(value));
            break;
        }
    }
    return wanted;
}

}  // namespace win
