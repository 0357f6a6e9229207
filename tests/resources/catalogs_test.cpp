// The catalogs of po/ and the language tables made of them: every message translated and none
// fuzzy, every translation within the Windows character set, the printf conversions kept,
// each menu's mnemonics told apart, and the language chosen from what a person asks for.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ids/commands.h"
#include "resources/resources.h"
#include "support/temp_dir.h"
#include "win/charset.h"
#include "win/languages.h"

namespace {

// One message of a catalog. ReadPo counts lines from 1, so a line of 0 marks an entry that no
// keyword line has begun yet.
struct PoEntry {
    std::string context, id, text;
    bool fuzzy = false;
    bool cFormat = false;
    int line = 0;
};

// Drops the first and last characters as the quotes, without looking at them. \n and \t become the
// control characters, any other escaped character stands for itself: "a\"b" gives a"b.
std::string Unquote(const std::string& quoted) {
    std::string out;
    for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
        // A backslash right before the closing quote is kept as it is; taking the next character
        // there would pull the quote into the text.
        if (quoted[i] == '\\' && i + 2 < quoted.size()) {
            const char c = quoted[++i];
            out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
        } else {
            out += quoted[i];
        }
    }
    return out;
}

// The entries of a catalog, the header left out.
std::vector<PoEntry> ReadPo(const std::string& path) {
    std::ifstream in(path);
    std::vector<PoEntry> entries;
    PoEntry entry;
    // Points into entry at the string that continuation lines add to, and is null between entries.
    // entry is always refilled in place, so the pointer stays good.
    std::string* field = nullptr;
    // A "#," line comes before the keywords of its entry, so its flags wait here until the first
    // keyword line takes them.
    bool fuzzy = false, cFormat = false;
    int number = 0;
    // The header has an empty msgid and so is dropped here. A second call in a row stores nothing,
    // as field is null by then.
    const auto finish = [&] {
        if (field != nullptr && !entry.id.empty()) entries.push_back(entry);
        entry = PoEntry{};
        field = nullptr;
    };
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.rfind("#,", 0) == 0) {
            finish();
            fuzzy = line.find("fuzzy") != std::string::npos;
            cFormat = line.find("c-format") != std::string::npos;
        } else if (line.rfind("#~", 0) == 0 || line.empty()) {
            // A blank line ends an entry. An obsolete one, marked #~, ends it too and its own text
            // is never read; this test must stay ahead of the one for plain comments, which end
            // nothing.
            finish();
        } else if (line[0] == '#') {
            continue;
        } else if (line[0] == '"' && field != nullptr) {
            *field += Unquote(line);
        } else {
            const std::size_t space = line.find(' ');
            const std::string key = line.substr(0, space);
            // msgctxt always begins an entry. msgid begins one only when no msgctxt came just
            // before it: after msgctxt "menu", the msgid "&File" belongs to the same entry.
            if (key == "msgctxt" || (key == "msgid" && field != &entry.context)) finish();
            // The first keyword line gives the entry its line number and takes the waiting flags.
            // Clearing them keeps an entry without a "#," line from inheriting those of the one
            // before.
            if (entry.line == 0) {
                entry.line = number;
                entry.fuzzy = fuzzy;
                entry.cFormat = cFormat;
                fuzzy = cFormat = false;
            }
            field = key == "msgctxt" ? &entry.context : key == "msgid" ? &entry.id : &entry.text;
            *field = Unquote(line.substr(space + 1));
        }
    }
    // The last entry may have no blank line after it to store it.
    finish();
    return entries;
}

// The printf conversions of a text, in order.
std::vector<std::string> Conversions(const std::string& text) {
    std::vector<std::string> found;
    // Stepping on by two passes over both signs of "%%", so the second one does not start a
    // conversion: "5%% of %s" gives "%%" and "%s".
    for (std::size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 2)) {
        std::size_t end = at + 1;
        // Flags, width, precision and the z of "%zu" are passed over up to the conversion letter,
        // so "%.2f" is kept whole and a changed precision counts as a difference.
        while (end < text.size() &&
               std::string("0123456789-.z").find(text[end]) != std::string::npos) {
            ++end;
        }
        found.push_back(text.substr(at, end + 1 - at));
    }
    return found;
}

std::string PoPath(const std::string& language) {
    return std::string(HOURMILL_PO_DIR) + "/" + language + ".po";
}

// The parameter is a language such as "de"; it names both the catalog, de.po, and the table asked
// of resources::Table.
class CatalogTest : public ::testing::TestWithParam<std::string> {};

TEST_P(CatalogTest, TranslatesEveryMessageWithinTheWindowsCharacterSet) {
    const std::vector<PoEntry> entries = ReadPo(PoPath(GetParam()));
    const std::vector<PoEntry> pot = ReadPo(std::string(HOURMILL_PO_DIR) + "/hourmill.pot");
    EXPECT_EQ(entries.size(), pot.size()) << "run the hourmill-update-po target";
    for (const PoEntry& e : entries) {
        SCOPED_TRACE(GetParam() + ".po:" + std::to_string(e.line) + " " + e.id);
        EXPECT_FALSE(e.fuzzy);
        EXPECT_FALSE(e.text.empty());
        // The checks below call front(), which needs a text that is not empty. The id never is,
        // since ReadPo drops such entries.
        if (e.text.empty()) continue;
        // A character without a place in the Windows character set does not survive the way there
        // and back, so the two texts differ.
        EXPECT_EQ(win::charset::ToUtf8(win::charset::FromUtf8(e.text)), e.text)
            << "a character the Windows character set lacks";
        // Compared in order, because printf takes its arguments by position: "%d of %s" turned
        // into "%s of %d" would read the wrong ones.
        EXPECT_EQ(Conversions(e.text), Conversions(e.id));
        // A text of parts keeps its parts; a leading blank joins it to what it follows.
        EXPECT_EQ(std::count(e.text.begin(), e.text.end(), '|'),
                  std::count(e.id.begin(), e.id.end(), '|'));
        EXPECT_EQ(e.text.front() == ' ', e.id.front() == ' ');
        // In a menu text the tab parts the label from its shortcut, as in "&New Tape\tCtrl+N".
        EXPECT_EQ(e.text.find('\t') == std::string::npos, e.id.find('\t') == std::string::npos);
    }
}

#ifndef _WIN32
TEST_P(CatalogTest, CompilesWithoutAWord) {
    // msgfmt writes its statistics to stderr, which popen does not read, hence 2>&1. It names
    // fuzzy and untranslated messages only when there are some, so the absence of the words means
    // none.
    const std::string command =
        "msgfmt --check --statistics -o /dev/null '" + PoPath(GetParam()) + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string said;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) said += buffer;
    // The exit status is there only after the output has been read to its end. It is also not 0
    // when the shell finds no msgfmt.
    EXPECT_EQ(pclose(pipe), 0) << said;
    EXPECT_EQ(said.find("fuzzy"), std::string::npos) << said;
    EXPECT_EQ(said.find("untranslated"), std::string::npos) << said;
    EXPECT_EQ(said.find("warning"), std::string::npos) << said;
}
#endif

char Lower(char c) {
    // char may be signed, and À (0xC0) would then be negative and miss the ranges below. Small
    // letters lie 32 above their capitals: Ä, 0xC4, gives ä, 0xE4.
    const auto b = static_cast<unsigned char>(c);
    // The Windows character set's capitals: A-Z and À-Þ but ×.
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7))
        return static_cast<char>(b + 32);
    return c;
}

// Each popup gets a map of its own, since a mnemonic need only be unique among the items shown
// together: &Copy under Edit and &Convert Time under Options do not clash. where grows into the
// path of the popup for the failure messages.
void ExpectMnemonicsApart(const win::MenuItem* items, int count, const std::string& where) {
    std::map<char, std::string> taken;
    for (int i = 0; i < count; ++i) {
        const win::MenuItem& item = items[i];
        // A separator has no text, and a std::string must not be made from null.
        if (item.text == nullptr) continue;
        const std::string text = item.text;
        const std::size_t amp = text.find('&');
        EXPECT_NE(amp, std::string::npos) << where << ": '" << text << "' has no mnemonic";
        // Without any & amp is npos, amp + 1 wraps to 0 and the search finds nothing, so that case
        // is reported once, by the line above.
        EXPECT_EQ(text.find('&', amp + 1), std::string::npos) << where << ": " << text;
        if (amp != std::string::npos && amp + 1 < text.size()) {
            const char letter = Lower(text[amp + 1]);
            EXPECT_NE(letter, ' ') << where << ": " << text;
            // emplace leaves an entry that is already there alone, so at->second is the earlier
            // item with the same letter.
            const auto [at, fresh] = taken.emplace(letter, text);
            EXPECT_TRUE(fresh) << where << ": '" << text << "' and '" << at->second
                               << "' share their mnemonic";
        }
        if (item.popup != nullptr)
            ExpectMnemonicsApart(item.popup, item.popupCount, where + "/" + text);
    }
}

TEST_P(CatalogTest, NoMenuRepeatsAMnemonic) {
    const win::MenuResource* bar = resources::Table(GetParam()).FindMenu("hourMill");
    ASSERT_NE(bar, nullptr);
    ExpectMnemonicsApart(bar->items, bar->count, GetParam());
}

// A conversion's message holds its longest figure and all its words: the message box's text
// is cut at 48 characters.
TEST_P(CatalogTest, ConversionMessagesHoldTheirLongestFigures) {
    const win::ResourceTable& table = resources::Table(GetParam());
    // The lengths are 13 for the days and 11 for the others, which leaves 35 and 37 characters for
    // the words.
    const std::pair<unsigned, std::size_t> messages[] = {
        {ids::kStrDaysMessage, std::string("-24855.134803").size()},
        {ids::kStrFilmFramesMessage, std::string("-2147483648").size()},
        {ids::kStrTvFramesMessage, std::string("-2147483648").size()},
        {ids::kStrSpokenWordsMessage, std::string("-2147483648").size()},
    };
    for (const auto& [id, figure] : messages) {
        const std::string text = table.FindString(id);
        EXPECT_LE(figure + text.size(), 48u) << text;
    }
    const std::string weekdays = table.FindString(ids::kStrWeekdays);
    const std::string months = table.FindString(ids::kStrMonths);
    // The catalog test only compares the bars with those of the English text. Here their number is
    // fixed, so a wrong English text does not pass by being translated faithfully.
    EXPECT_EQ(std::count(weekdays.begin(), weekdays.end(), '|'), 7) << weekdays;
    EXPECT_EQ(std::count(months.begin(), months.end(), '|'), 12) << months;
}

INSTANTIATE_TEST_SUITE_P(Languages, CatalogTest, ::testing::ValuesIn(resources::Languages()),
                         [](const ::testing::TestParamInfo<std::string>& row) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names: "pt_BR" will do, "pt-BR" would not.
                             return row.param;
                         });

// Collects context and text pairs as the template keys them. A popup's items take their context
// from the popup, so one word under two popups makes two messages.
void MenuTexts(const win::MenuItem* items, int count, const std::string& context,
               std::set<std::pair<std::string, std::string>>& out) {
    for (int i = 0; i < count; ++i) {
        if (items[i].text == nullptr) continue;
        out.insert({context, items[i].text});
        if (items[i].popup == nullptr) continue;
        MenuTexts(items[i].popup, items[i].popupCount,
                  resources::PopupContext(context, items[i].text), out);
    }
}

// A text added to the resource tables reaches the catalogs only through the template: the
// template is extracted again (the hourmill-update-po target) whenever the tables change.
TEST(Catalogs, TheTemplateHoldsEveryTextOfTheTables) {
    std::set<std::pair<std::string, std::string>> pot;
    for (const PoEntry& e : ReadPo(std::string(HOURMILL_PO_DIR) + "/hourmill.pot")) {
        pot.insert({e.context, e.id});
    }
    std::set<std::pair<std::string, std::string>> tables;
    // The table asked for without a language is the English one, whose texts are the msgids.
    const win::ResourceTable& english = resources::Table();
    for (const win::StringResource& s : english.strings) tables.insert({"strings", s.text});
    for (const win::MenuResource& m : english.menus) MenuTexts(m.items, m.count, "menu", tables);
    for (const win::DialogTemplate& d : english.dialogs) {
        const std::string context = std::string("dialog ") + d.name;
        tables.insert({context, d.caption});
        for (int i = 0; i < d.count; ++i) {
            const win::DialogControl& c = d.controls[i];
            const std::string text = c.text ? c.text : "";
            // An icon's text is the name of a resource, such as "HOURMILL", and is not for
            // translation. A text empty or of blanks has nothing to translate.
            if (c.kind == win::ControlKind::Icon ||
                text.find_first_not_of(' ') == std::string::npos) {
                continue;
            }
            tables.insert({context, text});
        }
    }
    // This looks one way only: a message in the template that the tables no longer use does not
    // fail here.
    for (const auto& [context, text] : tables) {
        EXPECT_TRUE(pot.count({context, text}))
            << "[" << context << "] '" << text << "': run the hourmill-update-po target";
    }
}

TEST(LanguageChoice, TakesTheFirstLanguageTheProgramSpeaks) {
    struct Case {
        std::vector<std::string> wanted;
        std::string chosen;
    };
    // A region falls back to its language, de_AT to de, but a bare language does not stand for a
    // region: pt gives en, not pt_BR. English counts as spoken, so en_GB ahead of de gives en.
    const Case cases[] = {
        {{"de_AT"}, "de"},       {{"pt_BR"}, "pt_BR"},    {{"pt"}, "en"},
        {{"pt_PT", "fr"}, "fr"}, {{"xx", "nl_BE"}, "nl"}, {{}, "en"},
        {{"C"}, "en"},           {{"en_GB", "de"}, "en"}, {{"es_MX", "it"}, "es"},
    };
    for (const Case& c : cases) {
        std::string all;
        for (const std::string& w : c.wanted) all += w + " ";
        EXPECT_EQ(resources::ChooseLanguage(c.wanted), c.chosen) << all;
    }
}

TEST(LanguageChoice, AnUnknownLanguageIsTheEnglishTable) {
    // The addresses are compared: an unknown language gets the English table itself, never a null
    // or a copy.
    EXPECT_EQ(&resources::Table("xx"), &resources::Table());
    EXPECT_EQ(&resources::Table("en"), &resources::Table());
}

#ifndef _WIN32
// As gettext reads the environment: LANGUAGE's list first, then the first of LC_ALL,
// LC_MESSAGES and LANG that is set, without character set or modifier.
TEST(UserLanguages, ComeFromTheEnvironmentAsGettextReadsIt) {
    struct Case {
        const char* language;
        const char* all;
        const char* messages;
        const char* lang;
        std::vector<std::string> wanted;
    };
    // LANGUAGE adds to the locale rather than replacing it: fr:de with nl_NL.UTF-8 gives all
    // three. LC_ALL hides the two after it, so it_IT wins over es_ES.
    const Case cases[] = {
        {"", "", "", "de_DE.UTF-8", {"de_DE"}},
        {"fr:de", "", "", "nl_NL.UTF-8", {"fr", "de", "nl_NL"}},
        {"", "it_IT.ISO-8859-15@euro", "es_ES.UTF-8", "de_DE", {"it_IT"}},
        {"", "", "pt_BR.UTF-8", "de_DE", {"pt_BR"}},
        {"::es", "", "", "", {"es"}},
        {"", "", "", "", {}},
    };
    for (const Case& c : cases) {
        // Every row sets all four variables, so the settings of whoever runs the tests do not
        // decide the outcome.
        test_support::ScopedEnv language("LANGUAGE", c.language);
        test_support::ScopedEnv all("LC_ALL", c.all);
        test_support::ScopedEnv messages("LC_MESSAGES", c.messages);
        test_support::ScopedEnv lang("LANG", c.lang);
        EXPECT_EQ(win::UserLanguages(), c.wanted) << c.language << " " << c.all << " " << c.lang;
    }
}
#endif

}  // namespace
