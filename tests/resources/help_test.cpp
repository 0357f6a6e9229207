/*
 * Holds the help topics of the resource table against the pages on disk. The table leads from a
 * keyword to a file, and the tests follow it to see that the page exists, bears the keyword as its
 * title and can be reached from the contents page. Pages are read as plain text and searched with
 * regular expressions, so titles and links must be written in the simple form these expect. The
 * Contents topic has to come first in the table, as the link test counts on it.
 */
#include "resources/resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kHelpDir = HOURMILL_HELP_SOURCE_DIR;

// A page that cannot be opened reads as an empty string, which the topic test takes for a missing
// page.
std::string ReadPage(const std::string& file) {
    std::ifstream in(kHelpDir / file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives an empty string when there is no title, or when the title holds a tag, since the pattern
// allows no < inside it.
std::string TitleOf(const std::string& page) {
    std::smatch match;
    static const std::regex title("<title>([^<]*)</title>");
    return std::regex_search(page, match, title) ? match[1].str() : std::string();
}

// The keywords that the menus and the calculator dialogs ask for.
TEST(Help, EveryKeywordTheProgramAsksForHasAPage) {
    for (const char* keyword : {"Contents", "Using Help", "Options Menu", "The Keys", "The Tape",
                                "The Memory", "The Menus"}) {
        const char* file = resources::Table().FindHelpPage(keyword);
        // Stops here on null, which must not reach the path below.
        ASSERT_NE(file, nullptr) << keyword;
        EXPECT_TRUE(fs::is_regular_file(kHelpDir / file)) << keyword << ": " << file;
    }
    EXPECT_STREQ(resources::Table().FindHelpPage("options menu"),
                 resources::Table().FindHelpPage("Options Menu"));
    // The whole keyword has to match; the beginning of "Options Menu" is not enough.
    EXPECT_EQ(resources::Table().FindHelpPage("Options"), nullptr);
}

// A topic's page carries the topic's name as its title, as the viewer shows it.
TEST(Help, TopicPagesExistAndAreTitledByTheirKeyword) {
    const std::span<const win::HelpTopic> topics = resources::Table().helpTopics;
    const int count = static_cast<int>(topics.size());
    ASSERT_GT(count, 0);
    EXPECT_STREQ(topics[0].keyword, "Contents");
    for (int i = 0; i < count; ++i) {
        const std::string page = ReadPage(topics[i].file);
        ASSERT_FALSE(page.empty()) << topics[i].file;
        if (std::string(topics[i].keyword) != "Contents") {
            EXPECT_EQ(TitleOf(page), topics[i].keyword) << topics[i].file;
        }
    }
    EXPECT_EQ(TitleOf(ReadPage(resources::Table().FindHelpPage("Options Menu"))), "Options Menu");
}

// Every link between the pages leads to a page, and the contents page reaches every topic.
TEST(Help, LinksLeadToPagesAndContentsReachesEveryTopic) {
    // The first group is the page and the second the place within it: "a.htm#b" gives "a.htm", and
    // "#b" gives an empty target.
    static const std::regex link("href=\"([^\"#]*)(#[^\"]*)?\"");
    const std::span<const win::HelpTopic> topics = resources::Table().helpTopics;
    const int count = static_cast<int>(topics.size());
    std::set<std::string> fromContents;
    // Goes through the directory, not the table, so pages that are no topic have their links
    // checked as well.
    for (const fs::directory_entry& entry : fs::directory_iterator(kHelpDir)) {
        const std::string name = entry.path().filename().string();
        const std::string page = ReadPage(name);
        for (std::sregex_iterator it(page.begin(), page.end(), link), end; it != end; ++it) {
            const std::string target = (*it)[1].str();
            if (target.empty()) continue;  // a link within the page
            EXPECT_TRUE(fs::is_regular_file(kHelpDir / target)) << name << " links to " << target;
            if (name == resources::Table().FindHelpPage("Contents")) fromContents.insert(target);
        }
    }
    // Starts at 1 because topic 0 is Contents itself. A topic linked only from some other page
    // fails.
    for (int i = 1; i < count; ++i)
        EXPECT_EQ(fromContents.count(topics[i].file), 1u) << topics[i].file;
}

}  // namespace
