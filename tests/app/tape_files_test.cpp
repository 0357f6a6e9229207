// Saving and opening a Tape, and the conversions, through the real program's menus.
#include <fstream>
#include <sstream>
#include <vector>

#include "shell_fixture.h"
#include "tape/files.h"
#include "win/paths.h"

namespace {

using namespace shell_test;

// Adds to ShellTest a folder for Tape files inside the test's own settings home, so what a test
// saves disappears with that home.
class TapeFilesTest : public ShellTest {
  protected:
    // The base SetUp has to come first: it points kSettingsHome at the temporary directory. Read
    // any earlier, the variable would give the user's real settings home, and remove_all would
    // delete a folder there.
    void SetUp() override {
        ShellTest::SetUp();
        dir = std::filesystem::path(std::getenv(kSettingsHome)) / "tapes";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Start();
    }
    // Run delivers the messages the command leaves behind, so a caller can check the windows and
    // files straight afterwards.
    void Choose(UINT id) {
        wt::ChooseMenuItem(shell.mainWindow, id);
        Run();
    }
    // Copies the listbox as strings, so a result kept from one moment can be compared with the
    // Tape after later commands. An error count of -1 gives an empty vector.
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        int n = SendMessage(shell.tape, LB_GETCOUNT, 0, 0);
        for (int i = 0; i < n; ++i) lines.push_back(wt::ListboxLine(shell.tape, i));
        return lines;
    }
    // Binary mode keeps Windows from turning "\r\n" into "\n", which would hide a difference in
    // line ends. A file that cannot be opened reads as an empty string.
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
    Choose(ids::kCmdSaveTapeAs);
    std::vector<std::string> saved = Lines();
    ASSERT_EQ(saved.size(), 19u);
    EXPECT_EQ(saved[14], "SUMS.TAP");  // the default extension was added
    std::string expected;
    for (int i = 0; i < 14; ++i) expected += " \n";
    expected += "SUMS.TAP\n";
    for (std::size_t i = 15; i < saved.size(); ++i) expected += saved[i] + "\n";
    EXPECT_EQ(Bytes(dir / "SUMS.TAP"), expected);

    Choose(ids::kCmdNewTape);
    EXPECT_EQ(Lines().size(), 16u);
    wt::AnswerFileDialogs(std::vector<std::optional<std::string>>{(dir / "SUMS.TAP").string()});
    Choose(ids::kCmdOpenTape);
    EXPECT_EQ(Lines(), saved);
    EXPECT_EQ(app::CurrentShell().tapeState->TapeCount(), 19);

    // The title line still matches: Save writes again without asking.
    std::size_t asked = wt::FileDialogs().size();
    Type("1+");
    Choose(ids::kCmdSaveTape);
    EXPECT_EQ(wt::FileDialogs().size(), asked);
    EXPECT_EQ(Bytes(dir / "SUMS.TAP").size(), expected.size() + Lines()[19].size() + 1);
}

// 1:30:00 is 5400 seconds, and 5400 / 86400 is 0.0625 of a day. The fixture answers message boxes
// with IDOK, which is what lets the lines reach the Tape.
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
    // TapeText strips leading blanks but not trailing ones, so the two here are the separator and
    // the symbol's own place.
    EXPECT_EQ(TapeText(15), "1:30:00  ");  // a blank symbol
    EXPECT_EQ(TapeText(16), "in Days =");
    EXPECT_EQ(TapeText(17), "0.062500  ");
    // The fourth line is checked through the count alone: 15 lines at the start plus 4.
    EXPECT_EQ(app::CurrentShell().tapeState->TapeCount(), 19);
    EXPECT_EQ(Display(), "1:30:00");
}

TEST_F(TapeFilesTest, Screenshot) {
    Type("1:30+45\r");
    wt::AnswerMessageBoxes(IDOK);
    Choose(3102);  // Film Frames
    EXPECT_TRUE(wt::RunUntil([] { return app::CurrentShell().keyFlash == 0; }, wt::kPatientMs,
                             app::DeliverMessage));
    std::filesystem::create_directories(HOURMILL_SCREENSHOT_DIR);
    EXPECT_TRUE(wt::SaveScreenshot(shell.mainWindow,
                                   std::string(HOURMILL_SCREENSHOT_DIR) + "/tape_with_frames.png"));
}

TEST_F(TapeFilesTest, FileDialogsStartInTheTapesFolderElseInTheLastOneUsed) {
    std::filesystem::create_directories(dir / "a");
    std::filesystem::create_directories(dir / "b");
    { std::ofstream(dir / "b" / "OTHER.TAP", std::ios::binary) << " \n"; }
    Type("1+");
    wt::AnswerFileDialogs(std::vector<std::optional<std::string>>{
        (dir / "a" / "SUMS.TAP").string(), (dir / "b" / "OTHER.TAP").string(), std::nullopt,
        std::nullopt});
    Choose(ids::kCmdSaveTapeAs);  // nothing used yet: the platform's choice
    Choose(ids::kCmdOpenTape);    // the Tape's file is in a
    Choose(ids::kCmdNewTape);
    Choose(ids::kCmdOpenTape);  // no file: b, where the last one was chosen
    Type("1+");
    Choose(ids::kCmdSaveTapeAs);
    const auto& asked = wt::FileDialogs();
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[0].folder, "");
    EXPECT_EQ(asked[1].folder, (dir / "a").string());
    EXPECT_FALSE(asked[1].save);
    EXPECT_EQ(asked[2].folder, (dir / "b").string());
    EXPECT_EQ(asked[3].folder, (dir / "b").string());
    EXPECT_TRUE(asked[3].save);
}

// A Tape file named on the command line, in a folder that is the current one while it runs.
class TapeAtStartTest : public TapeFilesTest {
  protected:
    // The program is already running when the current folder changes, because the base SetUp
    // starts it. The old folder is noted before the change so that TearDown can go back to it.
    void SetUp() override {
        TapeFilesTest::SetUp();
        WriteTape(dir / "SUMS.TAP");
        previous = std::filesystem::current_path();
        std::filesystem::current_path(dir);
    }
    // The current folder belongs to the whole process, so later tests would inherit it; Windows
    // also refuses to delete a directory that is still current.
    void TearDown() override {
        std::filesystem::current_path(previous);
        TapeFilesTest::TearDown();
    }
    // Builds a 16-line Tape with its title at index 14, where a saved Tape has it, and one entry
    // below. The title equals the name SUMS.TAP, which a Save without a dialog depends on.
    static void WriteTape(const std::filesystem::path& p) {
        std::ofstream out(p, std::ios::binary);
        for (int i = 0; i < 14; ++i) out << " \n";
        out << "SUMS.TAP\n      1:30 +\n";
    }
    std::filesystem::path previous;
};

TEST_F(TapeAtStartTest, ANameOpensTheFileOfTheCurrentFolderAsOpenTapeDoes) {
    wt::ClearMessageBoxes();
    app::OpenTapeAtStart("SUMS.TAP");
    Run();
    EXPECT_TRUE(wt::MessageBoxes().empty());
    ASSERT_EQ(Lines().size(), 16u);
    EXPECT_EQ(Lines()[15], "      1:30 +");
    const tape::Tape& t = *app::CurrentShell().tapeState;
    EXPECT_EQ(t.TapeCount(), 16);
    EXPECT_EQ(t.TapeTitle(), "SUMS.TAP");
    EXPECT_EQ(t.TapePath(), (dir / "SUMS.TAP").string());
    // The title line matches, so Save writes without asking.
    Type("1+");
    Choose(ids::kCmdSaveTape);
    EXPECT_TRUE(wt::FileDialogs().empty());
    EXPECT_NE(Bytes(dir / "SUMS.TAP").find("1 +\n"), std::string::npos);
}

// A name that is no UTF-8 ("caf\xE9" in Latin-1, or in the Windows set on Windows) is the
// system's bytes from the command line to the Save that writes it back.
TEST_F(TapeAtStartTest, ANameInAnEightBitCharacterSetIsTheFileSaveWrites) {
    const std::string name = "caf\xe9.TAP";
    std::string bytes;
    for (int i = 0; i < 14; ++i) bytes += " \n";
    bytes += name + "\n      1:30 +\n";
    { std::ofstream(name, std::ios::binary) << bytes; }
    wt::ClearMessageBoxes();
    app::OpenTapeAtStart(name.c_str());
    Run();
    EXPECT_TRUE(wt::MessageBoxes().empty());
    const tape::Tape& t = *app::CurrentShell().tapeState;
    EXPECT_EQ(t.TapeTitle(), name);
    EXPECT_EQ(t.TapePath(),
              (dir / "SUMS.TAP").string().substr(0, (dir / "SUMS.TAP").string().size() - 8) + name);
    ASSERT_EQ(Lines().size(), 16u);
    Type("1+");
    Choose(ids::kCmdSaveTape);
    EXPECT_TRUE(wt::FileDialogs().empty()) << "Save asked for a name";
    std::ifstream in(name, std::ios::binary);
    std::stringstream saved;
    saved << in.rdbuf();
    EXPECT_EQ(saved.str(), bytes + Lines()[16] + "\n");
}

// The file named where the program starts is read while its window is made: the open then
// shows what it would have shown, with the file's state on the disk, and a file that was not
// there yet is looked for again.
TEST_F(TapeAtStartTest, AFileReadAheadOpensAsAnyOther) {
    wt::ClearMessageBoxes();
    tape::ReadAheadTapeFile(win::paths::Absolute("SUMS.TAP"));
    app::OpenTapeAtStart("SUMS.TAP");
    Run();
    EXPECT_TRUE(wt::MessageBoxes().empty());
    ASSERT_EQ(Lines().size(), 16u);
    EXPECT_EQ(Lines()[15], "      1:30 +");
    const tape::Tape& t = *app::CurrentShell().tapeState;
    EXPECT_EQ(t.TapePath(), (dir / "SUMS.TAP").string());
    EXPECT_FALSE(t.LoadedInPart());
    Type("1+");
    Choose(ids::kCmdSaveTape);
    EXPECT_TRUE(wt::FileDialogs().empty());
    EXPECT_TRUE(wt::MessageBoxes().empty()) << "the file counted as changed on the disk";

    tape::ReadAheadTapeFile(win::paths::Absolute("LATER.TAP"));
    // Whole or not there, whenever the read ahead looks.
    WriteTape(dir / "LATER.TMP");
    std::filesystem::rename(dir / "LATER.TMP", dir / "LATER.TAP");
    app::OpenTapeAtStart("LATER.TAP");
    Run();
    EXPECT_TRUE(wt::MessageBoxes().empty());
    EXPECT_EQ(t.TapeTitle(), "LATER.TAP");
    EXPECT_EQ(Lines().size(), 16u);
}

TEST_F(TapeAtStartTest, AFileThatCannotBeOpenedGivesOpenTapesMessageAndKeepsTheTape) {
    // Only the current folder counts: a file of that name among the settings is not taken.
    WriteTape(std::filesystem::path(std::getenv(kSettingsHome)) / "hourmill" / "OTHER.TAP");
    const std::vector<std::string> before = Lines();
    // A reference, so the checks in the loop see the live state, while the path and title below
    // are copies from before.
    const tape::Tape& state = *app::CurrentShell().tapeState;
    const std::string path = state.TapePath();
    const std::string title = state.TapeTitle();
    // One name has no file in the current folder; the other names a folder that does not exist.
    // The message gives just the last part of the path, "NOPE.TAP" for the second.
    for (const char* name : {"OTHER.TAP", "missing/NOPE.TAP"}) {
        wt::ClearMessageBoxes();
        app::OpenTapeAtStart(name);
        Run();
        ASSERT_EQ(wt::MessageBoxes().size(), 1u) << name;
        EXPECT_EQ(wt::MessageBoxes()[0].text,
                  "Unable to open " + std::filesystem::path(name).filename().string());
        EXPECT_EQ(wt::MessageBoxes()[0].type, UINT{MB_OK | MB_ICONEXCLAMATION});
        EXPECT_EQ(Lines(), before);
        // The Tape's file is still the one it had: a later Save does not write to that name.
        EXPECT_EQ(state.TapePath(), path);
        EXPECT_EQ(state.TapeTitle(), title);
    }
}

// Built on ShellTest directly because the settings must be written before Start, and
// TapeFilesTest::SetUp has already started the program.
class HiddenTapeAtStartTest : public ShellTest {};

TEST_F(HiddenTapeAtStartTest, AHiddenTapeIsShownForTheFile) {
    WriteSettings("[hourMill]\nShowTape=0\n");
    Start();
    // Checking for the narrow window first makes the wide one below proof of a change.
    ASSERT_EQ(MainRect().right - MainRect().left, shell.narrowWidth);
    test_support::TempDir files;
    { std::ofstream(files.At("A.TAP"), std::ios::binary) << " \n"; }
    app::OpenTapeAtStart(files.At("A.TAP").c_str());
    Run();
    EXPECT_EQ(MainRect().right - MainRect().left, shell.wideWidth);
    EXPECT_EQ(SendMessage(shell.tape, LB_GETCOUNT, 0, 0), 1);
    // The default passed is 0, so a 1 has to come from the settings file, written while the
    // program is still running.
    EXPECT_EQ(Setting("ShowTape", 0), 1);
}

}  // namespace
