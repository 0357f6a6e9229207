// The index of the help pages in resources/help: which page shows each help keyword. The help
// viewer opens "Contents" for the Help menu's Contents, "Using Help" for Using Help, and
// "Options Menu" for the Help buttons of the clock and time-zone calculators.
#pragma once

namespace resources {

struct HelpTopic {
    const char* keyword;
    const char* file;  // a page in the help folder, such as "index.html"
};

// All topics, the contents page first; *count is set to their number.
const HelpTopic* HelpTopics(int* count);

// The page of `keyword` (matched regardless of case), or nullptr.
const char* FindHelpPage(const char* keyword);

}  // namespace resources
