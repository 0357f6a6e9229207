// Saving and opening a Tape, and the conversions, through the real program's menus.
#include <fstream>
#include <sstream>
#include <vector>

#include "shell_fixture.h"

namespace {

using namespace shell_test;

class TapeFilesTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        dir = std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "tapes";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Start();
    }
    void Choose(UINT id) {
        wt::ChooseMenuItem(shell.mainWindow, id);
        Run();
    }
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        int n = SendMessage(shell.tape, LB_GETCOUNT, 0, 0);
        for (int i = 0; i < n; ++i) lines.push_back(wt::ListboxLine(shell.tape, i));
        return lines;
    }
    static std::string Bytes(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path dir;
};

TEST_F(TapeFilesTest, SaveAsWritesTheTapeByteForByteAndOpenBringsItBack) {
    Type("1:30+45\r");
    wt::AnswerFileDialogs(std::vector<std::optional<std::string>>{(dir / "SUMS").string()});
    Choose(resources::kCmdSaveTapeAs);
    std::vector<std::string> saved = Lines();
    ASSERT_EQ(saved.size(), 19u);
    EXPECT_EQ(saved[14], "SUMS.TAP");  // the default extension was added
    std::string expected;
    for (int i = 0; i < 14; ++i) expected += " \n";
    expected += "SUMS.TAP\n";
    for (std::size_t i = 15; i < saved.size(); ++i) expected += saved[i] + "\n";
    EXPECT_EQ(Bytes(dir / "SUMS.TAP"), expected);

    Choose(resources::kCmdNewTape);
    EXPECT_EQ(Lines().size(), 16u);
    wt::AnswerFileDialogs(std::vector<std::optional<std::string>>{(dir / "SUMS.TAP").string()});
    Choose(resources::kCmdOpenTape);
    EXPECT_EQ(Lines(), saved);
    EXPECT_EQ(app::CurrentShell().tapeState->TapeCount(), 19);

    // The title line still matches: Save writes again without asking.
    std::size_t asked = wt::FileDialogs().size();
    Type("1+");
    Choose(resources::kCmdSaveTape);
    EXPECT_EQ(wt::FileDialogs().size(), asked);
    EXPECT_EQ(Bytes(dir / "SUMS.TAP").size(), expected.size() + Lines()[19].size() + 1);
}

TEST_F(TapeFilesTest, DaysFromTheKeyboardWritesFourLinesOnOk) {
    Type("1:30:00");
    wt::ClearMessageBoxes();
    wt::Modifiers alt;
    alt.alt = true;
    wt::PressKey('O', 'o', alt);
    Run();
    wt::PressKey('C', 'c');
    Run();
    wt::PressKey('D', 'd');
    Run();
    ASSERT_EQ(wt::MessageBoxes().size(), 1u);
    EXPECT_EQ(wt::MessageBoxes()[0].caption, "1:30:00 in Days");
    EXPECT_EQ(wt::MessageBoxes()[0].text, "0.062500 Days\nCopy to tape?");
    EXPECT_EQ(TapeText(15), "1:30:00  ");  // a blank symbol
    EXPECT_EQ(TapeText(16), "in Days =");
    EXPECT_EQ(TapeText(17), "0.062500  ");
    EXPECT_EQ(app::CurrentShell().tapeState->TapeCount(), 19);
    EXPECT_EQ(Display(), "1:30:00");
}

TEST_F(TapeFilesTest, Screenshot) {
    Type("1:30+45\r");
    wt::AnswerMessageBoxes(IDOK);
    Choose(3102);  // Film Frames
    wt::RunFor(150, app::DeliverMessage);
    std::filesystem::create_directories(HOURMILL_SCREENSHOT_DIR);
    EXPECT_TRUE(wt::SaveScreenshot(shell.mainWindow,
                                   std::string(HOURMILL_SCREENSHOT_DIR) + "/tape_with_frames.png"));
}

}  // namespace
