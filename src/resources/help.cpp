/*
 * Searches a fixed table from the front and returns the first page whose keyword matches; a null
 * keyword matches nothing, since SameName refuses it.
 */
#include "resources/help.h"

#include "resources/lookup.h"

namespace resources {

namespace {

constexpr HelpTopic kTopics[] = {
    {"Contents", "index.html"},        {"The Keys", "keys.html"},
    {"The Tape", "tape.html"},         {"The Memory", "memory.html"},
    {"The Menus", "menus.html"},       {"Options Menu", "options_menu.html"},
    {"Using Help", "using_help.html"},
};

}  // namespace

const HelpTopic* HelpTopics(int* count) {
    // A caller that wants only the table may pass nullptr for count.
    if (count != nullptr) *count = static_cast<int>(sizeof kTopics / sizeof kTopics[0]);
    return kTopics;
}

const char* FindHelpPage(const char* keyword) {
    for (const HelpTopic& topic : kTopics) {
        if (SameName(topic.keyword, keyword)) return topic.file;
    }
    return nullptr;
}

}  // namespace resources
