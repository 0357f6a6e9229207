// The program in each of its languages, on the real windows: the menus, the dialogs, the
// messages and the help in the language it was started in, and a Tape written in one language
// read in another with its lines as they were.
#include <fstream>
#include <sstream>
#include <vector>

#include "shell_fixture.h"
#include "win/charset.h"
#include "win/languages.h"

namespace {

using namespace shell_test;

std::string Utf8(const char* text) {
    return win::charset::ToUtf8(text ? text : "");
}

std::string TextOf(HWND window) {
    char buffer[256] = "";
    wt::GetWindowText(window, buffer, sizeof buffer);
    return buffer;
}

// The menu texts the test hooks give for a popup, as the table holds them.
std::vector<std::string> Expected(const win::MenuItem& popup) {
    std::vector<std::string> texts;
    for (int i = 0; i < popup.popupCount; ++i) {
        const win::MenuItem& item = popup.popup[i];
        texts.push_back(Utf8(item.text));
        if (item.popup == nullptr) continue;
        for (int k = 0; k < item.popupCount; ++k) {
            texts.push_back("> " + Utf8(item.popup[k].text));
        }
    }
    return texts;
}

// LANGUAGE as a person sets it, on a system whose locale is C.
class ScopedLanguage {
  public:
    explicit ScopedLanguage(const std::string& language) : language_("LANGUAGE", language) {}

  private:
    test_support::ScopedEnv all_{"LC_ALL", ""};
    test_support::ScopedEnv messages_{"LC_MESSAGES", ""};
    test_support::ScopedEnv lang_{"LANG", "C.UTF-8"};
    test_support::ScopedEnv language_;
};

class LanguageTest : public ShellTest, public ::testing::WithParamInterface<std::string> {
  protected:
    LanguageTest() : ShellTest(resources::Table(GetParam())) {}
    const win::ResourceTable& Table() { return resources::Table(GetParam()); }
    void Choose(UINT id) {
        wt::ChooseMenuItem(shell.mainWindow, id);
        Run();
    }
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        const int n = SendMessage(shell.tape, LB_GETCOUNT, 0, 0);
        for (int i = 0; i < n; ++i) lines.push_back(wt::ListboxLine(shell.tape, i));
        return lines;
    }
};

#ifndef _WIN32
TEST_P(LanguageTest, IsChosenFromTheEnvironment) {
    {
        ScopedLanguage language(GetParam());
        EXPECT_EQ(resources::ChooseLanguage(win::UserLanguages()), GetParam());
    }
    // A region of the language reads it too, where there is no catalog of the region's own.
    const std::string base = GetParam().substr(0, GetParam().find('_'));
    ScopedLanguage regional(base == GetParam() ? base + "_XX.UTF-8" : GetParam() + ".UTF-8");
    EXPECT_EQ(resources::ChooseLanguage(win::UserLanguages()), GetParam());
}
#endif

#ifdef _WIN32
// The Windows suite runs this once a language with Wine's locale (LC_ALL) set to it, which
// Wine makes the user's interface language: the program starts in it, menus and all.
TEST_P(LanguageTest, IsTheUsersInterfaceLanguage) {
    // Wine keeps LC_ALL to itself: the suite names the same locale to the test beside it.
    const char* locale = std::getenv("HOURMILL_WINE_LOCALE");
    const std::string wanted =
        locale ? std::string(locale).substr(0, std::string(locale).find('.')) : "";
    if (resources::ChooseLanguage({wanted}) != GetParam()) {
        GTEST_SKIP() << "Wine's locale is " << (locale ? locale : "not named");
    }
    // The fixture's table is that language's: the one the program would start on.
    ASSERT_EQ(resources::ChooseLanguage(win::UserLanguages()), GetParam());
    Start();
    const win::MenuResource* bar = Table().FindMenu("hourMill");
    for (int i = 0; i < bar->count; ++i) {
        EXPECT_EQ(wt::MenuTexts(shell.mainWindow, i), Expected(bar->items[i]));
    }
}
#endif

TEST_P(LanguageTest, MenusAreInTheLanguage) {
    Start();
    const win::MenuResource* bar = Table().FindMenu("hourMill");
    const win::MenuResource* english = resources::Table().FindMenu("hourMill");
    ASSERT_NE(bar, nullptr);
    for (int i = 0; i < bar->count; ++i) {
        SCOPED_TRACE(Utf8(bar->items[i].text));
        EXPECT_EQ(wt::MenuTexts(shell.mainWindow, i), Expected(bar->items[i]));
        EXPECT_NE(Expected(bar->items[i]), Expected(english->items[i]));
    }
}

TEST_P(LanguageTest, DialogsAreInTheLanguage) {
    test_support::TempDir zones;
    { std::ofstream(zones.At("ZONES.TZT"), std::ios::binary) << "Paris +1\nTokyo +9\n"; }
    WriteSettings("[hourMill]\nTZFilePath=" + zones.At("ZONES.TZT") + "\nTZFile=ZONES.TZT\n");
    Start();
    for (const auto& [name, command] :
         {std::pair{"ABOUTBOX", ids::kCmdAbout}, std::pair{"CLOCK", ids::kCmdClockCalculator},
          std::pair{"TZTIME", ids::kCmdTimeZones}}) {
        SCOPED_TRACE(name);
        const win::DialogTemplate* tmpl = Table().FindDialog(name);
        ASSERT_NE(tmpl, nullptr);
        std::vector<std::string> shown, expected;
        std::string caption;
        for (int i = 0; i < tmpl->count; ++i) {
            const win::DialogControl& c = tmpl->controls[i];
            if (c.kind != win::ControlKind::Icon && c.id == -1 && c.text)
                expected.push_back(c.text);
        }
        wt::WhenDialogShown([&](HWND dialog) {
            caption = TextOf(dialog);
            for (const wt::ChildWindow& child : wt::ChildWindows(dialog)) {
                const std::string text = TextOf(child.hwnd);
                if (child.id == static_cast<WORD>(-1) && !text.empty()) shown.push_back(text);
            }
            PostMessage(dialog, WM_COMMAND, IDOK, 0);
        });
        Choose(command);
        if (wt::ActiveDialog() != HWND{}) EndDialog(wt::ActiveDialog(), IDOK);
        Run();
        std::sort(shown.begin(), shown.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected);
        const std::string prefix = std::string(tmpl->caption);
        EXPECT_EQ(caption.substr(0, prefix.size()), prefix);
        EXPECT_STRNE(tmpl->caption, resources::Table().FindDialog(name)->caption);
    }
}

TEST_P(LanguageTest, MessagesAndTheTapesWordsAreInTheLanguage) {
    Start();
    Type("1:30:00");
    wt::ClearMessageBoxes();
    Choose(ids::kCmdConvertDays);
    const std::string unit = Table().FindString(ids::kStrInDays);
    const std::string suffix = Table().FindString(ids::kStrDaysMessage);
    ASSERT_EQ(wt::MessageBoxes().size(), 1u);
    EXPECT_EQ(wt::MessageBoxes()[0].caption, "1:30:00" + unit);
    EXPECT_EQ(wt::MessageBoxes()[0].text, "0.062500" + suffix);
    EXPECT_NE(suffix, resources::Table().FindString(ids::kStrDaysMessage));
    const std::vector<std::string> lines = Lines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[lines.size() - 3].substr(lines[lines.size() - 3].find_first_not_of(' ')),
              unit.substr(1) + " =");
}

std::string Heading(const std::string& page) {
    std::ifstream in(page, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    const std::string text = s.str();
    const std::size_t open = text.find("<h1>");
    const std::size_t close = text.find("</h1>");
    if (open == std::string::npos || close == std::string::npos) return std::string();
    return text.substr(open + 4, close - open - 4);
}

TEST_P(LanguageTest, HelpOpensInTheLanguage) {
    Start();
    const std::string page = Table().helpTopics[0].file;
    const std::string heading = Heading(std::string(HOURMILL_HELP_DIR) + "/" + page);
    const std::string english = Heading(std::string(HOURMILL_HELP_DIR) + "/index.html");
    ASSERT_FALSE(heading.empty()) << page;
    if (page == "index.html") GTEST_SKIP() << "no help pages in " << GetParam() << " yet";
    EXPECT_NE(heading, english);
    Choose(ids::kCmdHelpContents);
    ASSERT_TRUE(wt::HelpViewerOpen());
    EXPECT_GE(wt::HelpViewerTextEnd(heading), 0) << heading;
    EXPECT_LT(wt::HelpViewerTextEnd(english), 0) << english;
}

// The Tape keeps the words it was written with: the next language in the list reads them back
// line for line, and saves them again as they were.
TEST_P(LanguageTest, ATapeWrittenInTheLanguageLoadsInAnother) {
    test_support::TempDir tapes;
    Start();
    Type("1:30:00+45=");
    Choose(ids::kCmdConvertFilmFrames);
    Choose(ids::kCmdConvertSpokenWords);
    wt::AnswerFileDialogs(std::vector<std::optional<std::string>>{tapes.At("WORDS.TAP")});
    Choose(ids::kCmdSaveTapeAs);
    const std::vector<std::string> written = Lines();

    const std::vector<std::string> all = resources::Languages();
    const auto at = std::find(all.begin(), all.end(), GetParam());
    const std::string other = at + 1 == all.end() ? "en" : *(at + 1);
    SCOPED_TRACE("read in " + other);
    Restart(resources::Table(other));
    wt::AnswerFileDialogs(std::vector<std::optional<std::string>>{tapes.At("WORDS.TAP")});
    Choose(ids::kCmdOpenTape);
    EXPECT_EQ(Lines(), written);
    std::ifstream before(tapes.At("WORDS.TAP"), std::ios::binary);
    std::stringstream bytes;
    bytes << before.rdbuf();
    Choose(ids::kCmdSaveTape);
    std::ifstream after(tapes.At("WORDS.TAP"), std::ios::binary);
    std::stringstream again;
    again << after.rdbuf();
    EXPECT_EQ(again.str(), bytes.str());
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageTest, ::testing::ValuesIn(resources::Languages()),
                         [](const ::testing::TestParamInfo<std::string>& row) {
                             return row.param;
                         });

}  // namespace
