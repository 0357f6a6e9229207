// The Windows character set: any byte string survives a trip through UTF-8, and any UTF-8 (or
// malformed text) comes back as a byte string that then survives the trip.

#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "win/charset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const std::string utf8 = win::charset::ToUtf8(bytes);
    const std::string back = win::charset::FromUtf8(utf8);
    FUZZ_CHECK(back == bytes, "%zu bytes came back as %zu", bytes.size(), back.size());

    // Each malformed sequence or foreign character becomes one '?', so nothing grows.
    const std::string windows = win::charset::FromUtf8(bytes);
    FUZZ_CHECK(windows.size() <= bytes.size(), "%zu bytes of UTF-8 gave %zu", bytes.size(),
               windows.size());
    FUZZ_CHECK(win::charset::FromUtf8(win::charset::ToUtf8(windows)) == windows,
               "the reading of %zu bytes of UTF-8 does not survive a trip", bytes.size());
    return 0;
}
