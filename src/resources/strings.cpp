#include "ids/commands.h"
#include "resources/resources.h"

namespace resources {

using namespace ids;

namespace {

// The file dialog filters are '|'-separated pairs of description and pattern, each ending in '|'.
constexpr win::StringResource kStrings[] = {
    {kStrRegisterClassFailed, "Error registering window class"},
    {kStrCreateWindowFailed, "Window creation failed!"},
    {kStrZoneFilter, "Time Zones (*.TZT)|*.TZT|"},
    {kStrZoneExtension, "TZT|"},
    {kStrTapeFilter, "Tape (*.TAP)|*.TAP|"},
    {kStrTapeExtension, "TAP|"},
    {kStrOpenFailure, "Unable to open "},
};

}  // namespace

std::span<const win::StringResource> Strings() {
    return kStrings;
}

}  // namespace resources
