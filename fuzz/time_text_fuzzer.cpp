// Time texts: any text reads as some value without fault, and every text the Display shows
// reads back to the value it shows.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "calc/time_value.h"
#include "fuzz_check.h"

namespace {

// A shown value and the text it reads back as agree to within half of the last place shown.
void CheckReadBack(calc::TimeValue x, bool asTime) {
    char shown[calc::kDisplayTextSize];
    if (!calc::FormatValue(x, asTime, shown)) {
        FUZZ_CHECK(std::strcmp(shown, "Overflow") == 0, "%.17g gave \"%s\"", x, shown);
        return;
    }
    FUZZ_CHECK(std::strlen(shown) <= 19, "%.17g shows \"%s\"", x, shown);
    const calc::TimeValue back = calc::ParseTimeText(shown);
    const double halfPlace = asTime ? 0.005 : 0.0000005;
    FUZZ_CHECK(std::fabs(back - x) <= halfPlace + 1e-9 + std::fabs(x) * 1e-15,
               "%.17g shows \"%s\", which reads back as %.17g", x, shown, back);
    // A fraction that rounded away shows as the whole number's text would not (‹.00›).
    if (back == std::trunc(back)) return;
    char again[calc::kDisplayTextSize];
    FUZZ_CHECK(calc::FormatValue(back, asTime, again) && std::strcmp(again, shown) == 0,
               "%.17g shows \"%s\", read back %.17g shows \"%s\"", x, shown, back, again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The bytes as a text (pasted text may hold anything), then what the value read shows.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const calc::TimeValue read = calc::ParseTimeText(text.c_str());
    CheckReadBack(read, true);
    CheckReadBack(read, false);

    // The bytes as a value: every double, the odd ones included.
    if (size >= sizeof(double)) {
        double x = 0;
        std::memcpy(&x, data, sizeof x);
        CheckReadBack(x, true);
        CheckReadBack(x, false);
        // A value in the range that results reach, with a fraction to show.
        if (std::isfinite(x)) {
            const double scaled = std::fmod(x, 3e9) - 5e8;
            CheckReadBack(scaled, true);
            CheckReadBack(scaled, false);
        }
    }
    return 0;
}
