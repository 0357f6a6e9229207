#include "resources/resources.h"

namespace resources {

namespace {

// The help viewer opens "Contents" for the Help menu's Contents, "Using Help" for Using Help,
// and "Options Menu" for the Help buttons of the clock and time-zone calculators.
constexpr win::HelpTopic kTopics[] = {
    {"Contents", "index.html"},        {"The Keys", "keys.html"},
    {"The Tape", "tape.html"},         {"The Memory", "memory.html"},
    {"The Menus", "menus.html"},       {"Options Menu", "options_menu.html"},
    {"Using Help", "using_help.html"},
};

}  // namespace

std::span<const win::HelpTopic> HelpTopics() {
    return kTopics;
}

}  // namespace resources
