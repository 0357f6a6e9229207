#include "resources/icon_pixels.h"
#include "resources/resources.h"

namespace resources {

namespace {

// The same picture, drawn to scale, is hourmill.svg.
constexpr win::IconImage kIcons[] = {
    {"HOURMILL", 32, 32, kHourMillIcon32},
};

}  // namespace

std::span<const win::IconImage> Icons() {
    return kIcons;
}

}  // namespace resources
