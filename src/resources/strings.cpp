#include "resources/commands.h"
#include "resources/resources.h"

namespace resources {

namespace {

struct StringEntry {
    unsigned id;
    const char* text;
};

// The file dialog filters are '|'-separated pairs of description and pattern, each ending in '|'.
constexpr StringEntry kStrings[] = {
    {kStrRegisterClassFailed, "Error registering window class"},
    {kStrCreateWindowFailed, "Window creation failed!"},
    {kStrZoneFilter, "Time Zones (*.TZT)|*.TZT|"},
    {kStrZoneExtension, "TZT|"},
    {kStrTapeFilter, "Tape (*.TAP)|*.TAP|"},
    {kStrTapeExtension, "TAP|"},
    {kStrOpenFailure, "Unable to open "},
};

}  // namespace

const char* FindString(unsigned id) {
    for (const StringEntry& entry : kStrings) {
        if (entry.id == id) return entry.text;
    }
    return nullptr;
}

}  // namespace resources
