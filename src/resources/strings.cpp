#include "resources/resources.h"

namespace resources {

namespace {

struct StringEntry {
    unsigned id;
    const char* text;
};

// The file dialog filters are '|'-separated pairs of description and pattern, each ending in '|'.
constexpr StringEntry kStrings[] = {
    {1, "Error registering window class"},
    {2, "Window creation failed!"},
    {3, "Time Zones (*.TZT)|*.TZT|"},
    {4, "TZT|"},
    {5, "Tape (*.TAP)|*.TAP|"},
    {6, "TAP|"},
    {7, "Unable to open "},
};

}  // namespace

const char* FindString(unsigned id) {
    for (const StringEntry& entry : kStrings) {
        if (entry.id == id) return entry.text;
    }
    return nullptr;
}

}  // namespace resources
