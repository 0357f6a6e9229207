/*
 * Asks the system for the user's interface language and gives at most one name, such as de_DE, or
 * de when the country cannot be read.
 */
#include "win/languages.h"

#include <windows.h>

namespace win {

std::vector<std::string> UserLanguages() {
    const LANGID id = GetUserDefaultUILanguage();
    char language[16] = "";
    char country[16] = "";
    const LCID locale = MAKELCID(id, SORT_DEFAULT);
    if (GetLocaleInfoA(locale, LOCALE_SISO639LANGNAME, language, sizeof language) <= 0) return {};
    if (GetLocaleInfoA(locale, LOCALE_SISO3166CTRYNAME, country, sizeof country) <= 0) {
        return {language};
    }
    return {std::string(language) + "_" + country};
}

}  // namespace win
