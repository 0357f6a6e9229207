#include "resources/resources.h"

namespace resources {

namespace {

// The file dialog filters are '|'-separated pairs of description and pattern, each ending in '|'.
constexpr win::StringResource kStrings[] = {
    {1, "Error registering window class"},
    {2, "Window creation failed!"},
    {3, "Time Zones (*.TZT)|*.TZT|"},
    {4, "TZT|"},
    {5, "Tape (*.TAP)|*.TAP|"},
    {6, "TAP|"},
    {7, "Unable to open "},
};

}  // namespace

std::span<const win::StringResource> Strings() {
    return kStrings;
}

}  // namespace resources
