/*
 * Turns null names away before SameTextNoCase makes string views of them, which need real strings.
 */
#include "resources/lookup.h"

#include "resources/text.h"

namespace resources {

bool SameName(const char* a, const char* b) {
    if (a == nullptr || b == nullptr) return false;
    return SameTextNoCase(a, b);
}

}  // namespace resources
