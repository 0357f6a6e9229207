#include "tape/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "files/busy.h"
#include "ids/commands.h"
#include "support/case_name.h"
#include "support/file_size_limit.h"
#include "support/named_pipe.h"
#include "support/temp_dir.h"
#include "tape_fixture.h"
#include "win/testing.h"

using namespace win;
namespace wt = win::testing;
namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

// Read in binary so that line ends arrive as they are on the disk. A file that cannot be opened
// gives an empty string, which lets a test compare "missing before" with "missing after".
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held. The stream closes on return, so the bytes are on hand for whatever
// opens the file next.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Whether no permission stops this process reading or writing a file: root's, and on Windows
// anyone's, which has no write-only files and lets a folder's read-only mark be.
bool PermissionsDoNotStopUs() {
#ifdef _WIN32
    return true;
#else
    return geteuid() == 0;
#endif
}

using test_support::MakeNamedPipe;

// A descriptor of the C library's that owns the platform's handle `file`, to write and close.
int Descriptor(HFILE file) {
#ifdef _WIN32
    return _open_osfhandle(file, _O_BINARY);
#else
    return static_cast<int>(file);
#endif
}

#ifdef _WIN32
constexpr char kPathListSeparator = ';';
constexpr const char* kSettingsHome = "APPDATA";
#else
constexpr char kPathListSeparator = ':';
constexpr const char* kSettingsHome = "XDG_CONFIG_HOME";
#endif

// Takes the bytes by value because SplitTapeFile works in the buffer itself, turning NUL bytes
// into blanks. The callback receives a line's start and length and returns true to go on; the
// count returned must match the number of lines handed over.
Lines Split(std::string bytes, std::size_t maxLines = tape::kMaxTapeLines) {
    Lines lines;
    const std::size_t count = tape::SplitTapeFile(bytes.data(), bytes.size(), maxLines,
                                                  [&](char* text, std::size_t length) {
                                                      lines.emplace_back(text, length);
                                                      return true;
                                                  });
    EXPECT_EQ(count, lines.size());
    return lines;
}

// The longest piece a file line is cut into. The tables build on it to sit right at that edge.
const std::string k49(49, 'x');

// ---- Lines of a file -----------------------------------------------------------------------

struct SplitCase {
    const char* name;
    std::string bytes;
    Lines expected;
};
void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

class TapeFileSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(TapeFileSplit, GivesTheTapeLines) {
    EXPECT_EQ(Split(GetParam().bytes), GetParam().expected);
}

// Lines longer than 49 characters are cut into pieces, so 60 come out as 49 and 11. When the 50th
// character is a carriage return, the next piece starts at it: its text is empty and the ten
// characters behind it are dropped. The NUL case gives its length, 10, because std::string would
// otherwise end at the first NUL of the literal.
INSTANTIATE_TEST_SUITE_P(
    Cases, TapeFileSplit,
    ::testing::Values(
        SplitCase{"Empty", "", {}},
        SplitCase{"LineFeeds", " \nSUMS.TAP\n   1:30 +\n", {" ", "SUMS.TAP", "   1:30 +"}},
        SplitCase{"CarriageReturnLineFeed", " \r\nSUMS.TAP\r\n", {" ", "SUMS.TAP"}},
        SplitCase{"EmptyLines", "\n\n", {"", ""}},
        // A last line without a line end is kept.
        SplitCase{"LastLineWithoutLineEnd", "a\nlast", {"a", "last"}},
        SplitCase{"SixtyCharacters",
                  std::string(60, 'y') + "\n",
                  {std::string(49, 'y'), std::string(11, 'y')}},
        // The line feed right after 49 characters ends that line: no empty line follows.
        SplitCase{"FortyNineCharacters", k49 + "\nz\n", {k49, "z"}},
        SplitCase{"NinetyEightCharacters", k49 + k49 + "\n", {k49, k49}},
        SplitCase{"FortyNineThenEmptyLine", k49 + "\n\nz\n", {k49, "", "z"}},
        SplitCase{"FortyNineAtTheEnd", k49, {k49}},
        // The carriage return of a line end does not count toward the 49.
        SplitCase{"FortyNineWithCarriageReturn", k49 + "\r\nz\r\n", {k49, "z"}},
        SplitCase{"FortyEightWithCarriageReturn",
                  std::string(48, 'x') + "\r\nz\r\n",
                  {std::string(48, 'x'), "z"}},
        // A carriage return inside a line ends that line's text.
        SplitCase{"CarriageReturnInside", "ab\rcd\nef\n", {"ab", "ef"}},
        SplitCase{"CarriageReturnAfterFortyNine",
                  k49 + "\r" + std::string(10, 'y') + "\nz\n",
                  {k49, "", "z"}},
        SplitCase{"NulBecomesBlank", std::string("ab\0cd\n\0\nef", 10), {"ab cd", " ", "ef"}},
        SplitCase{"WindowsBytesStay", "Z\xfcrich \x80 5\n", {"Z\xfcrich \x80 5"}}),
    [](const ::testing::TestParamInfo<SplitCase>& param) { return param.param.name; });

TEST(TapeFileSplitLimit, StopsOneLinePastTheLimit) {
    // A limit of 2 still hands over a third line, which is enough to tell a longer file from one
    // that just fits. The fourth is not reached.
    EXPECT_EQ(Split("a\nb\nc\nd\n", 2), (Lines{"a", "b", "c"}));
}

TEST(TapeFileSplitLimit, StopsAtTheFirstLineNotWanted) {
    std::string bytes = "a\nb\nc\n";
    Lines seen;
    const auto count = tape::SplitTapeFile(bytes.data(), bytes.size(), tape::kMaxTapeLines,
                                           [&](char* text, std::size_t length) {
                                               seen.emplace_back(text, length);
                                               // Returns false at the second line. That line still
                                               // counts, so the result is 2, and "c" is not handed
                                               // over.
                                               return seen.size() < 2;
                                           });
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(seen, (Lines{"a", "b"}));
}

// Changes the current directory for a scope. It belongs to the whole process, so it has to be put
// back even when an ASSERT leaves the test early; otherwise later tests would resolve bare names
// in a folder that has been removed.
class CurrentDirectory {
  public:
    // The old directory is stored by the initialiser, before the body changes it.
    explicit CurrentDirectory(const std::string& dir) : old_(fs::current_path()) {
        fs::current_path(dir);
    }
    ~CurrentDirectory() { fs::current_path(old_); }

  private:
    fs::path old_;
};

using EnvironmentVariable = test_support::ScopedEnv;

// ---- The commands on a real Tape -----------------------------------------------------------

#ifndef _WIN32
using test_support::FileSizeLimit;
#endif

// The shared ground for the command tests: a Tape with its windows from the base class, a fresh
// folder, and helpers that queue a dialog answer before running a command. The answer has to be
// queued first, because the dialog comes up inside the command.
class TapeFiles : public tape_test::TapeWindowTest {
  protected:
    void SetUp() override { TapeWindowTest::SetUp(); }
    void TearDown() override {
        // Every command leaves the cursor and the mouse as it found them.
        EXPECT_FALSE(wt::WaitCursorShown());
        EXPECT_EQ(wt::MouseCapture(), HWND{});
        TapeWindowTest::TearDown();
    }

    // In the platform's own spelling, as its dialogs and OpenFile give a path back.
    std::string At(const std::string& name) const {
        std::string path = dir + "/" + name;
#ifdef _WIN32
        std::replace(path.begin(), path.end(), '/', '\\');
#endif
        return path;
    }
    // std::nullopt is a cancelled dialog, a path the file chosen in it.
    void Open(std::optional<std::string> answer) {
        wt::AnswerFileDialogs({std::move(answer)});
        tape::OpenTapeCommand(parent, state);
    }
    // Without an answer it serves two ends: a test that expects no dialog, and one that expects a
    // dialog and cancels it. Callers tell which happened from the number of dialogs recorded.
    void Save(bool saveAs, std::optional<std::string> answer = std::nullopt) {
        wt::AnswerFileDialogs({std::move(answer)});
        tape::SaveTapeCommand(parent, state, saveAs);
    }
    // SUMS.TAP as the first Save of a new Tape with one written line makes it.
    std::string SaveSums() {
        Write("1:30", '+');
        Save(false, At("SUMS.TAP"));
        return ReadBytes(At("SUMS.TAP"));
    }
    // Every name under the test's folder, sorted.
    std::vector<std::string> Tree() const {
        // Sorted because a directory lists its entries in no fixed order, and two lists taken
        // before and after a command are compared.
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            names.push_back(fs::relative(entry.path(), dir).string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // Looks at the top folder alone. Comparing the whole list also catches a helper file that a
    // save left behind.
    std::vector<std::string> FilesInDir() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // Counts the boxes since they were last cleared. The ASSERT leaves just this helper, so a
    // calling test runs on after a missing message and reports its other checks too.
    void ExpectOneMessage(const std::string& text) {
        ASSERT_EQ(wt::MessageBoxes().size(), 1u);
        const wt::MessageBoxRecord& box = wt::MessageBoxes()[0];
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.owner, HWND{});
        EXPECT_EQ(box.caption, "Error");
        EXPECT_EQ(box.type, MB_ICONEXCLAMATION | MB_OK);
    }

    // Must stand before dir: members are initialised in the order of their declaration, and dir is
    // read from it.
    test_support::TempDir temp{"hourmill-test-tape-"};
    const std::string dir = temp.Path();
};

// The folder an Open dialog starts in, from the caller's file in this platform's spelling.
struct StartFolderCase {
    const char* name;
    const char* path;
    const char* folder;
};
void PrintTo(const StartFolderCase& c, std::ostream* os) {
    *os << c.name;
}

class TapeFilesStartFolder : public TapeFiles,
                             public ::testing::WithParamInterface<StartFolderCase> {};

TEST_P(TapeFilesStartFolder, IsTheFolderOfTheCallersFile) {
    char path[files::kPathSize];
    char title[files::kTitleSize] = "";
    std::snprintf(path, sizeof path, "%s", GetParam().path);
    wt::AnswerFileDialogs({std::nullopt});
    EXPECT_EQ(files::ChooseFile(parent, path, title, ids::kStrTapeFilter, false), 0);
    ASSERT_EQ(wt::FileDialogs().size(), 1u);
    EXPECT_EQ(wt::FileDialogs()[0].folder, GetParam().folder);
}

// The folder is what stands before the last separator, and a bare name has none. A root keeps its
// separator: "/SUMS.TAP" gives "/", while "/a/b/SUMS.TAP" gives "/a/b". On Windows "C:" alone
// would mean the current directory of that drive, and either kind of slash counts as the last one.
const StartFolderCase kStartFolderCases[] = {
    {"NoFile", "", ""},
    {"NameOnly", "SUMS.TAP", ""},
    {"Root", "/SUMS.TAP", "/"},
    {"Folder", "/a/b/SUMS.TAP", "/a/b"},
#ifdef _WIN32
    {"DriveRoot", "C:\\SUMS.TAP", "C:\\"},
    {"DriveFolder", "C:\\a\\SUMS.TAP", "C:\\a"},
    {"MixedSeparators", "C:\\a/b\\SUMS.TAP", "C:\\a/b"},
#endif
};
INSTANTIATE_TEST_SUITE_P(Cases, TapeFilesStartFolder, ::testing::ValuesIn(kStartFolderCases),
                         test_support::PrintedName());

TEST_F(TapeFiles, FirstSaveOfANewTapeAsksAndWritesSixteenLinesByteForByte) {
    const std::string bytes = SaveSums();
    const std::string written = wt::ListboxLine(list, 15);
    std::string expected;
    // A new Tape starts with fourteen lines of a single blank. Row 14 takes the file's title when
    // it is saved, and row 15 is the line SaveSums wrote.
    for (int i = 0; i < 14; ++i) expected += " \n";
    expected += "SUMS.TAP\n" + written + "\n";
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(wt::ListboxLine(list, 14), "SUMS.TAP");
    EXPECT_EQ(state.TapeTitle(), "SUMS.TAP");
    EXPECT_EQ(state.TapePath(), At("SUMS.TAP"));
    EXPECT_TRUE(wt::MessageBoxes().empty());
    ASSERT_EQ(wt::FileDialogs().size(), 1u);
    const wt::FileDialogRecord& dialog = wt::FileDialogs()[0];
    EXPECT_TRUE(dialog.save);
    EXPECT_EQ(dialog.owner, parent);
    EXPECT_EQ(dialog.flags, 0x8006u);
    EXPECT_EQ(dialog.filters,
              (std::vector<std::pair<std::string, std::string>>{{"Tape (*.TAP)", "*.TAP"}}));
    EXPECT_EQ(dialog.defaultExtension, "TAP");
    EXPECT_EQ(FilesInDir(), std::vector<std::string>{"SUMS.TAP"});
}

TEST_F(TapeFiles, ReopenedTapeHasTheSameLinesAndSavesWithoutADialog) {
    const std::string bytes = SaveSums();
    const Lines saved = TapeLines();
    // Empties the tape in between, so that the lines compared below can have come from the file
    // alone.
    state.NewTapeCommand(parent);
    Open(At("SUMS.TAP"));
    ASSERT_EQ(wt::FileDialogs().size(), 2u);
    EXPECT_FALSE(wt::FileDialogs()[1].save);
    EXPECT_EQ(wt::FileDialogs()[1].flags, 0x0804u);
    EXPECT_EQ(TapeLines(), saved);
    EXPECT_EQ(state.TapeCount(), 16);
    // 16 − 13, as far as fourteen rows allow: the last line is the lowest one shown.
    EXPECT_EQ(wt::ListboxTopIndex(list), 2);

    Write("45", '=');
    // The title line read from the file matches its name, so no dialog is asked for and the new
    // line is added to the old contents.
    Save(false);
    EXPECT_EQ(wt::FileDialogs().size(), 2u);
    EXPECT_EQ(ReadBytes(At("SUMS.TAP")), bytes + wt::ListboxLine(list, 16) + "\n");
}

TEST_F(TapeFiles, RenamedFileMakesSaveAsk) {
    SaveSums();
    // Renaming changes the name on the disk but not the title line inside the file. After opening,
    // TapeTitle says OTHER.TAP while row 14 still says SUMS.TAP, and this mismatch is what makes a
    // plain Save ask.
    fs::rename(At("SUMS.TAP"), At("OTHER.TAP"));
    Open(At("OTHER.TAP"));
    EXPECT_EQ(state.TapeTitle(), "OTHER.TAP");
    EXPECT_EQ(wt::ListboxLine(list, 14), "SUMS.TAP");
    const std::size_t asked = wt::FileDialogs().size();
    Save(false, std::nullopt);
    EXPECT_EQ(wt::FileDialogs().size(), asked + 1);
    // The cancelled Save must not have brought the title line up to date.
    EXPECT_EQ(wt::ListboxLine(list, 14), "SUMS.TAP");
}

TEST_F(TapeFiles, TypedNameWithoutExtensionGetsTheDefault) {
    Write("1:30", '+');
    // The answer has no extension. The path, the title and the file on disk must agree on the one
    // that is added.
    Save(true, At("SUMS"));
    EXPECT_EQ(state.TapePath(), At("SUMS.TAP"));
    EXPECT_EQ(state.TapeTitle(), "SUMS.TAP");
    EXPECT_EQ(FilesInDir(), std::vector<std::string>{"SUMS.TAP"});
}

TEST_F(TapeFiles, LongFileNameIsCutToTheTitleRoom) {
    // 49 characters in all. The title keeps the first 39 and so loses the extension, but the path
    // stays whole, so the file is still made under its full name.
    const std::string name = std::string(45, 'n') + ".TAP";
    Save(true, At(name));
    EXPECT_EQ(state.TapePath(), At(name));
    EXPECT_EQ(state.TapeTitle(), name.substr(0, 39));
    EXPECT_EQ(wt::ListboxLine(list, 14), name.substr(0, 39));
    EXPECT_TRUE(fs::exists(At(name)));
}

TEST_F(TapeFiles, CancelledDialogsChangeNothing) {
    const Lines before = TapeLines();
    Open(std::nullopt);
    Save(true, std::nullopt);
    EXPECT_EQ(TapeLines(), before);
    EXPECT_EQ(state.TapeCount(), 15);
    // The cancelled Save As must not have given the new Tape a file.
    EXPECT_TRUE(state.TapePath().empty());
    EXPECT_TRUE(FilesInDir().empty());
}

// ---- Files that load -----------------------------------------------------------------------

struct LoadCase {
    const char* name;
    std::string bytes;
    Lines expected;
};
void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

// Runs cases like those of TapeFileSplit through the Open command, to see that the lines reach the
// Tape and its Listbox unchanged and without a message.
class TapeFilesLoad : public TapeFiles, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(TapeFilesLoad, GivesTheTapeTheFileLines) {
    WriteBytes(At("IN.TAP"), GetParam().bytes);
    Open(At("IN.TAP"));
    EXPECT_EQ(TapeLines(), GetParam().expected);
    EXPECT_EQ(state.TapeCount(), static_cast<int>(GetParam().expected.size()));
    EXPECT_TRUE(wt::MessageBoxes().empty());
}

// As in the split table, the case with a NUL gives its length, 9, so that the bytes behind the NUL
// are part of the file.
INSTANTIATE_TEST_SUITE_P(
    Cases, TapeFilesLoad,
    ::testing::Values(LoadCase{"Empty", "", {}},
                      LoadCase{"CarriageReturnLineFeed", "a\r\nb\r\n", {"a", "b"}},
                      LoadCase{"LastLineWithoutLineEnd", "a\nlast", {"a", "last"}},
                      LoadCase{"SixtyCharacters",
                               std::string(60, 'y') + "\n",
                               {std::string(49, 'y'), std::string(11, 'y')}},
                      LoadCase{"FortyNineCharacters", k49 + "\n", {k49}},
                      LoadCase{"SixtyCharactersWithoutLineEnd",
                               "a\n" + std::string(60, 'y'),
                               {"a", std::string(49, 'y'), std::string(11, 'y')}},
                      LoadCase{"NulBytes", std::string("ab\0cd\nef\n", 9), {"ab cd", "ef"}},
                      LoadCase{"CarriageReturnInside", "ab\rcd\nef\n", {"ab", "ef"}},
                      // The piece after the first 49 characters starts at a carriage return.
                      LoadCase{"CarriageReturnAfterFortyNine",
                               k49 + "\r" + std::string(10, 'y') + "\nz\n",
                               {k49, "", "z"}},
                      LoadCase{"WindowsBytes", "Z\xfcrich\n", {"Z\xfcrich"}}),
    [](const ::testing::TestParamInfo<LoadCase>& param) { return param.param.name; });

TEST_F(TapeFiles, WindowsBytesRoundTripUnchanged) {
    std::string bytes;
    // Row 14 holds the title line in Windows-1252. It has to match the converted file name, or the
    // Save below would ask.
    for (int i = 0; i < 15; ++i) bytes += i == 14 ? "Z\xfcRICH.TAP\n" : " \n";
    bytes += "    1:30 \xe9\n";
    WriteBytes(At("Z\xc3\xbcRICH.TAP"), bytes);
    Open(At("Z\xc3\xbcRICH.TAP"));
    // The name is UTF-8 on the disk and Windows-1252 in the program.
    EXPECT_EQ(state.TapeTitle(), "Z\xfcRICH.TAP");
    Save(false);
    // The one dialog is that of Open. Two bytes of the name on the disk became one in the title,
    // and the match with row 14 still held.
    EXPECT_EQ(wt::FileDialogs().size(), 1u);
    EXPECT_EQ(ReadBytes(At("Z\xc3\xbcRICH.TAP")), bytes);
}

// A name that is no UTF-8 (written in an 8-bit character set, as "caf\xE9" is in Latin-1) is
// the system's bytes all the way: Save writes to the file that was opened, without asking, as
// the title line names it (on Windows the name is the same bytes in its own character set).
TEST_F(TapeFiles, NameInAnEightBitCharacterSetSavesToTheFileOpened) {
    const std::string name = "caf\xe9.TAP";
    std::string bytes;
    for (int i = 0; i < 15; ++i) bytes += i == 14 ? name + "\n" : " \n";
    bytes += "    1:30 +\n";
    WriteBytes(At(name), bytes);
    Open(At(name));
    EXPECT_EQ(state.TapePath(), At(name));
    EXPECT_EQ(state.TapeTitle(), name);
    Write("45", '=');
    Save(false);
    EXPECT_EQ(wt::FileDialogs().size(), 1u) << "Save asked for a name";
    EXPECT_EQ(ReadBytes(At(name)), bytes + wt::ListboxLine(list, 16) + "\n");
    EXPECT_EQ(FilesInDir(), std::vector<std::string>{fs::path(At(name)).filename().string()});
}

// The real Save As dialog opens on such a name as its toolkit can show it, and kept, it is the
// file's own bytes again: the file opened is the one replaced, and no other is made.
TEST_F(TapeFiles, RealSaveAsDialogKeepsTheBytesOfANameThatIsNoUtf8) {
    const std::string name = "caf\xe9.TAP";
    WriteBytes(At(name), " \nfirst\n");
    Open(At(name));
    ASSERT_EQ(state.TapePath(), At(name));
    Write("45", '=');
    // Qt holds names as text: the byte that is no UTF-8 shows as U+FFFD.
    const std::string shown = "caf\xef\xbf\xbd.TAP";
    wt::AnswerMessageBoxes(IDOK);  // replace it
    wt::ClearMessageBoxes();
    wt::AnswerFileDialogs(wt::FileDialogAnswer{});  // the real dialog, from now on
    wt::WhenFileDialogShown([&](const std::vector<std::string>&) { return shown; });
    {
        CurrentDirectory cwd(dir);
        tape::SaveTapeCommand(parent, state, true);
    }
    ASSERT_EQ(wt::MessageBoxes().size(), 1u);
    EXPECT_EQ(wt::MessageBoxes()[0].text, name + " already exists.\nReplace it?");
    EXPECT_EQ(state.TapePath(), At(name));
    EXPECT_EQ(state.TapeTitle(), name);
    EXPECT_EQ(FilesInDir(), std::vector<std::string>{fs::path(At(name)).filename().string()});
    EXPECT_EQ(ReadBytes(At(name)), " \nfirst\n" + wt::ListboxLine(list, 2) + "\n");
}

// What another program (another copy of this one) does to the Tape's file between the Tape's
// Open and its Save.
struct ChangeCase {
    const char* name;
    void (*change)(const std::string& path);
};
void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

// Another copy of the program's Save: the file gets one more line.
void AddALine(const std::string& path) {
    std::ofstream(path, std::ios::binary | std::ios::app) << "    2:00 +\n";
}
// The same number of bytes written later: only the time of the last write tells.
void RewriteInPlace(const std::string& path) {
    const auto written = fs::last_write_time(path);
    std::string bytes = ReadBytes(path);
    bytes.back() = '-';
    {
        std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
        out << bytes;
    }
    fs::last_write_time(path, written + std::chrono::seconds(2));
}
// Another file of the same bytes and time put in its place: only the file's identity tells.
void ReplaceByACopy(const std::string& path) {
    const auto written = fs::last_write_time(path);
    const std::string copy = path + ".new";
    WriteBytes(copy, ReadBytes(path));
    fs::last_write_time(copy, written);
    fs::rename(copy, path);
}

class TapeFilesChangedOnDisk : public TapeFiles,
                               public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(TapeFilesChangedOnDisk, SaveAsksBeforeReplacingAndNoKeepsBoth) {
    SaveSums();
    state.NewTapeCommand(parent);
    Open(At("SUMS.TAP"));
    Write("45", '=');
    const Lines tape = TapeLines();
    GetParam().change(At("SUMS.TAP"));
    const std::string theirs = ReadBytes(At("SUMS.TAP"));

    wt::AnswerMessageBoxes(IDNO);
    wt::ClearMessageBoxes();
    Save(false);
    ASSERT_EQ(wt::MessageBoxes().size(), 1u) << "Save did not ask";
    const wt::MessageBoxRecord& box = wt::MessageBoxes()[0];
    EXPECT_EQ(box.text, "SUMS.TAP was changed by another program.\nReplace it?");
    EXPECT_EQ(box.caption, "Save Tape");
    EXPECT_EQ(box.type, MB_YESNO | MB_ICONEXCLAMATION);
    EXPECT_EQ(box.owner, parent);
    EXPECT_EQ(ReadBytes(At("SUMS.TAP")), theirs);
    EXPECT_EQ(TapeLines(), tape);
    EXPECT_EQ(wt::FileDialogs().size(), 2u) << "no dialog for Save";

    // Still changed: asked again, and Yes writes the Tape over it.
    wt::AnswerMessageBoxes(IDYES);
    wt::ClearMessageBoxes();
    Save(false);
    ASSERT_EQ(wt::MessageBoxes().size(), 1u);
    std::string ours;
    for (const std::string& line : tape) ours += line + "\n";
    EXPECT_EQ(ReadBytes(At("SUMS.TAP")), ours);

    // Saved by this Tape: the file is as the Tape left it, and the next Save just writes.
    wt::ClearMessageBoxes();
    Write("1", '+');
    Save(false);
    EXPECT_TRUE(wt::MessageBoxes().empty());
    EXPECT_EQ(ReadBytes(At("SUMS.TAP")), ours + wt::ListboxLine(list, 17) + "\n");
}

const ChangeCase kChangeCases[] = {
    {"SizeChanged", AddALine},
    {"SameSizeWrittenLater", RewriteInPlace},
    {"ReplacedByAnotherFile", ReplaceByACopy},
};
INSTANTIATE_TEST_SUITE_P(Cases, TapeFilesChangedOnDisk, ::testing::ValuesIn(kChangeCases),
                         test_support::PrintedName());

TEST_F(TapeFiles, SaveDoesNotAskForAFileOnlyThisTapeWrote) {
    SaveSums();
    state.NewTapeCommand(parent);
    Open(At("SUMS.TAP"));
    // Read again by another program: nothing it does without writing counts.
    ReadBytes(At("SUMS.TAP"));
    Write("45", '=');
    wt::AnswerMessageBoxes(IDNO);
    wt::ClearMessageBoxes();
    Save(false);
    Write("1", '+');
    Save(false);
    EXPECT_TRUE(wt::MessageBoxes().empty());
    std::string ours;
    for (const std::string& line : TapeLines()) ours += line + "\n";
    EXPECT_EQ(ReadBytes(At("SUMS.TAP")), ours);
}

// A Save whose title line is the title already: the line stays, and the selected title line
// loses its selection as when a new title line is written; a line selected below it keeps its.
TEST_F(TapeFiles, SaveUnderTheSameTitleKeepsTheLinesAndTheSelectionBelow) {
    SaveSums();
    Write("45", '=');
    const Lines before = TapeLines();
    for (const int selected : {tape::kTitleIndex, tape::kTitleIndex + 1}) {
        SCOPED_TRACE(selected);
        SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
        Save(false);
        EXPECT_EQ(TapeLines(), before);
        EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0),
                  selected == tape::kTitleIndex ? LB_ERR : selected);
    }
    std::string ours;
    for (const std::string& line : before) ours += line + "\n";
    EXPECT_EQ(ReadBytes(At("SUMS.TAP")), ours);
}

TEST_F(TapeFiles, SaveAsAnotherNameDoesNotAskAboutTheFileOpened) {
    SaveSums();
    state.NewTapeCommand(parent);
    Open(At("SUMS.TAP"));
    AddALine(At("SUMS.TAP"));
    const std::string theirs = ReadBytes(At("SUMS.TAP"));
    wt::AnswerMessageBoxes(IDNO);
    wt::ClearMessageBoxes();
    Save(true, At("OTHER.TAP"));
    EXPECT_TRUE(wt::MessageBoxes().empty());
    EXPECT_EQ(state.TapePath(), At("OTHER.TAP"));
    EXPECT_EQ(ReadBytes(At("SUMS.TAP")), theirs);
    // OTHER.TAP is now the Tape's file, unchanged since: Save writes it without a question.
    Write("1", '+');
    Save(false);
    EXPECT_TRUE(wt::MessageBoxes().empty());
    EXPECT_NE(ReadBytes(At("OTHER.TAP")).find("1 +\n"), std::string::npos);
}

// Open and Save again leave the file as it was, however often: a line of 49 characters, its
// line end and what follows read back as they were written.
TEST_F(TapeFiles, LinesOfFortyNineRoundTripUnchanged) {
    std::string bytes;
    for (int i = 0; i < 15; ++i) bytes += i == 14 ? "EDGE.TAP\n" : " \n";
    // Four lines after the first fifteen: two of 49 characters, an empty one and one of 48, which
    // makes 19. A line end miscounted after 49 characters would add an empty line with each round.
    bytes += k49 + "\n" + k49 + "\n\n" + std::string(48, 'w') + "\n";
    WriteBytes(At("EDGE.TAP"), bytes);
    for (int round = 0; round < 2; ++round) {
        Open(At("EDGE.TAP"));
        EXPECT_EQ(state.TapeCount(), 19);
        Save(false);
        EXPECT_EQ(ReadBytes(At("EDGE.TAP")), bytes) << "round " << round;
    }
    // One dialog for each of the two Opens and none for the Saves.
    EXPECT_EQ(wt::FileDialogs().size(), 2u);
}

TEST_F(TapeFiles, BinaryFileLoadsAsLinesThatFit) {
    std::string bytes;
    for (int round = 0; round < 1000; ++round) {
        // As 7 is odd, b * 7 runs through every byte value once in 256 steps, and the round shifts
        // the order. Each round thus has one line feed, one carriage return and one NUL at
        // changing places.
        for (int b = 0; b < 256; ++b) bytes += static_cast<char>((b * 7 + round) & 0xFF);
    }
    WriteBytes(At("BIN.TAP"), bytes);
    Open(At("BIN.TAP"));
    // A thousand line feeds alone make a thousand lines, and longer stretches between them are cut
    // into more.
    EXPECT_GT(state.TapeCount(), 1000);
    EXPECT_EQ(state.TapeCount(), SendMessage(list, LB_GETCOUNT, 0, 0));
    for (const std::string& line : TapeLines()) EXPECT_LE(line.size(), 49u);
    EXPECT_TRUE(wt::MessageBoxes().empty());
}

TEST_F(TapeFiles, TenMegabyteLineLoadsInPieces) {
    WriteBytes(At("LONG.TAP"), std::string(10'000'000, 'x') + "\n");
    Open(At("LONG.TAP"));
    // 204,081 pieces of 49 and one of 31.
    ASSERT_EQ(state.TapeCount(), 204'082);
    EXPECT_EQ(wt::ListboxLine(list, 0), k49);
    EXPECT_EQ(wt::ListboxLine(list, 204'081), std::string(31, 'x'));
}

TEST_F(TapeFiles, MillionLinesLoadAndSave) {
    std::string bytes;
    for (int i = 0; i < 1'000'000; ++i) bytes += "     " + std::to_string(i) + " +\n";
    WriteBytes(At("BIG.TAP"), bytes);
    Open(At("BIG.TAP"));
    ASSERT_EQ(state.TapeCount(), 1'000'000);
    EXPECT_EQ(wt::ListboxLine(list, 999'999), "     999999 +");
    // Fourteen rows are visible, so this puts the last line at the bottom.
    EXPECT_EQ(wt::ListboxTopIndex(list), 1'000'000 - 14);
    EXPECT_TRUE(wt::MessageBoxes().empty());
    // The title line becomes the file's name, and nothing else changes.
    Save(true, At("COPY.TAP"));
    std::string copy = bytes;
    // Row 14 of this file reads "     14 +", ten bytes with its line end. The five blanks in front
    // keep the search from finding the digits in a longer number such as 114.
    copy.replace(copy.find("     14 +\n"), 10, "COPY.TAP\n");
    EXPECT_EQ(ReadBytes(At("COPY.TAP")), copy);
}

TEST_F(TapeFiles, MoreLinesThanFitSayTapeIsFullOnce) {
    // Lowers the Listbox's room, so that a short file is enough to fill it. The 150 lines that do
    // not fit must bring one message, not one each.
    wt::SetListboxCapacity(100);
    std::string bytes;
    for (int i = 0; i < 250; ++i) bytes += std::to_string(i) + "\n";
    WriteBytes(At("FULL.TAP"), bytes);
    Open(At("FULL.TAP"));
    ASSERT_EQ(wt::MessageBoxes().size(), 1u);
    EXPECT_EQ(wt::MessageBoxes()[0].text, "Tape is full.  Clear tape to continue.");
    EXPECT_EQ(state.TapeCount(), 100);
    EXPECT_EQ(wt::ListboxLine(list, 99), "99");
}

// The Tape holds the first 100 lines of FULL.TAP, whose title line still names it: a plain Save
// there would cut the file to those lines, so Save asks, as for a new Tape, until the Tape has
// a file of its own.
TEST_F(TapeFiles, TapeLoadedInPartMakesSaveAskAndLeavesTheFileWhole) {
    wt::SetListboxCapacity(100);
    std::string bytes;
    // Row 14 is given the file's own name, so the title line cannot be what makes Save ask; the
    // reason left is that the load was incomplete.
    for (int i = 0; i < 250; ++i) bytes += i == 14 ? "FULL.TAP\n" : std::to_string(i) + "\n";
    WriteBytes(At("FULL.TAP"), bytes);
    Open(At("FULL.TAP"));
    ASSERT_EQ(state.TapeCount(), 100);
    EXPECT_EQ(state.TapeTitle(), "FULL.TAP");

    Save(false, std::nullopt);
    ASSERT_EQ(wt::FileDialogs().size(), 2u);
    EXPECT_TRUE(wt::FileDialogs()[1].save);
    // The dialog offers the file the lines came from. It is cancelled here, and the 250 lines on
    // the disk must still be there.
    EXPECT_EQ(wt::FileDialogs()[1].file, At("FULL.TAP"));
    EXPECT_EQ(ReadBytes(At("FULL.TAP")), bytes);

    Save(false, At("PART.TAP"));
    EXPECT_EQ(wt::FileDialogs().size(), 3u);
    // PART.TAP holds exactly what the Tape holds, so a plain Save may write it without asking.
    Save(false);
    EXPECT_EQ(wt::FileDialogs().size(), 3u) << "the Tape now belongs to PART.TAP";
    EXPECT_EQ(ReadBytes(At("FULL.TAP")), bytes);
    EXPECT_EQ(FilesInDir(), (std::vector<std::string>{"FULL.TAP", "PART.TAP"}));
}

// ---- Files that cannot be opened -----------------------------------------------------------

struct OpenFailureCase {
    const char* name;
    // Makes what the dialog will answer in `dir`; returns its path there.
    std::string (*make)(const std::string& dir);
    // Set where the failure rests on file permissions. Such a case is skipped for a process they
    // do not stop.
    bool needsPermissions;
};
void PrintTo(const OpenFailureCase& c, std::ostream* os) {
    *os << c.name;
}

// What a name stands for on the disk, to see that nothing touched it.
std::string Describe(const std::string& path) {
    // symlink_status looks at the link itself, so a link replaced by a file would show, and a
    // missing name gives a type of its own rather than an error. Size and mode are added for
    // regular files, the others being told apart by type alone.
    const fs::file_status status = fs::symlink_status(path);
    std::string text = std::to_string(static_cast<int>(status.type()));
    if (status.type() == fs::file_type::regular) {
        struct stat info {};
        stat(path.c_str(), &info);
        text += " " + std::to_string(info.st_size) + " " + std::to_string(info.st_mode);
    }
    return text;
}

class TapeFilesOpenFailure : public TapeFiles,
                             public ::testing::WithParamInterface<OpenFailureCase> {};

// The Tape came from SUMS.TAP; a name that fails to open changes neither the Tape nor the file
// it belongs to, so Save goes on writing SUMS.TAP and leaves the failed name alone.
TEST_P(TapeFilesOpenFailure, SaysUnableToOpenAndKeepsTheTapeAndItsFile) {
    if (GetParam().needsPermissions && PermissionsDoNotStopUs()) {
        GTEST_SKIP() << "no permission stops this process reading a file";
    }
    SaveSums();
    // Written after the save, so that the Tape and SUMS.TAP differ and the Save further down has
    // something to prove.
    Write("45", '=');
    const Lines before = TapeLines();
    const std::string name = GetParam().make(dir);
    // Taken after the case has set up its name and before Open, so it can be held against the
    // state at the end.
    const std::string untouched = Describe(At(name));
    Open(At(name));
    // The message gives the file name without its folder: "B/SUMS.TAP" is reported as "SUMS.TAP".
    ExpectOneMessage("Unable to open " + fs::path(name).filename().string());
    EXPECT_EQ(TapeLines(), before);
    EXPECT_EQ(state.TapeCount(), 17);
    EXPECT_EQ(state.TapeTitle(), "SUMS.TAP");
    EXPECT_EQ(state.TapePath(), At("SUMS.TAP"));

    const std::size_t asked = wt::FileDialogs().size();
    Save(false);
    EXPECT_EQ(wt::FileDialogs().size(), asked);
    // On the disk a tape is its lines with a line feed after each, the last one included.
    std::string expected;
    for (const std::string& line : before) expected += line + "\n";
    EXPECT_EQ(ReadBytes(At("SUMS.TAP")), expected);
    EXPECT_EQ(Describe(At(name)), untouched);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TapeFilesOpenFailure,
    ::testing::Values(OpenFailureCase{"Missing",
                                      [](const std::string&) { return std::string("NONE.TAP"); },
                                      false},
                      // The same name in another folder: the title line would match it.
                      OpenFailureCase{"MissingInAnotherFolder",
                                      [](const std::string& d) {
                                          // The folder is made but the file is not, so nothing but
                                          // the file is missing.
                                          fs::create_directory(d + "/B");
                                          return std::string("B/SUMS.TAP");
                                      },
                                      false},
                      OpenFailureCase{"Folder",
                                      [](const std::string& d) {
                                          fs::create_directory(d + "/DIR.TAP");
                                          return std::string("DIR.TAP");
                                      },
                                      false},
                      // Opening a pipe that nobody writes to would wait for good.
                      OpenFailureCase{"NamedPipe",
                                      [](const std::string& d) {
                                          MakeNamedPipe(d + "/PIPE.TAP");
                                          return std::string("PIPE.TAP");
                                      },
                                      false},
                      // A device reads without end.
                      OpenFailureCase{"LinkToADevice",
                                      [](const std::string& d) {
                                          fs::create_symlink("/dev/zero", d + "/ZERO.TAP");
                                          return std::string("ZERO.TAP");
                                      },
                                      false},
                      OpenFailureCase{"WriteOnlyInAnotherFolder",
                                      [](const std::string& d) {
                                          fs::create_directory(d + "/W");
                                          WriteBytes(d + "/W/SUMS.TAP", "a\n");
                                          // Mode 0200 lets the owner write but not read, so
                                          // opening for reading is refused. This is the case that
                                          // needs permissions to count.
                                          chmod((d + "/W/SUMS.TAP").c_str(), 0200);
                                          return std::string("W/SUMS.TAP");
                                      },
                                      true}),
    [](const ::testing::TestParamInfo<OpenFailureCase>& param) { return param.param.name; });

TEST_F(TapeFiles, FileRemovedAfterTheDialogSaysUnableToOpen) {
    WriteBytes(At("GONE.TAP"), "a\n");
    const Lines before = TapeLines();
    // Removes the file while the dialog is giving its answer: the name is still chosen, but the
    // file is gone by the time the command opens it.
    wt::AnswerFileDialogs([&](const wt::FileDialogRecord&) -> std::optional<std::string> {
        fs::remove(At("GONE.TAP"));
        return At("GONE.TAP");
    });
    tape::OpenTapeCommand(parent, state);
    ExpectOneMessage("Unable to open GONE.TAP");
    EXPECT_EQ(TapeLines(), before);
}

TEST_F(TapeFiles, OpenFailureMessageIsCutAtFortyNine) {
    const std::string name = std::string(45, 'm') + ".TAP";
    Open(At(name));
    // "Unable to open " takes 15 of the 49 characters, which leaves room for 34 of the name.
    ExpectOneMessage(("Unable to open " + name).substr(0, 49));
}

// ---- Saves that fail -----------------------------------------------------------------------

TEST_F(TapeFiles, UnwritableFolderSaysUnableToOpenAndChangesNothing) {
    // No file can be created in /proc, not even by root, so this folder tests the failure under
    // any account. The read-only folder is added where permissions count.
    std::vector<std::string> folders{"/proc"};
    if (!PermissionsDoNotStopUs()) {
        fs::create_directory(At("ro"));
        chmod(At("ro").c_str(), 0555);
        folders.push_back(At("ro"));
    }
    Write("1:30", '+');
    const Lines before = TapeLines();
    for (const std::string& folder : folders) {
        // ExpectOneMessage wants exactly one box, and this loop brings up one for each folder.
        wt::ClearMessageBoxes();
        Save(true, folder + "/SUMS.TAP");
        ExpectOneMessage("Unable to open SUMS.TAP");
        EXPECT_EQ(TapeLines(), before) << folder;
        EXPECT_FALSE(fs::exists(folder + "/SUMS.TAP")) << folder;
    }
}

// Save Tape without a dialog, to a file it cannot make: the message names the file and the
// reason, the Tape keeps its lines and the old file, if any, stays as it was.
struct PlainSaveFailureCase {
    const char* name;
    // Takes from the saved dir/B/SUMS.TAP what a save needs; returns the reason expected.
    int (*spoil)(const std::string& dir);
};
void PrintTo(const PlainSaveFailureCase& c, std::ostream* os) {
    *os << c.name;
}

class TapeFilesPlainSaveFailure : public TapeFiles,
                                  public ::testing::WithParamInterface<PlainSaveFailureCase> {};

// The first Save makes the file and ties the Tape to it, so that the later one runs without a
// dialog. The state is recorded after spoil has done its damage: what the failed Save must leave
// alone is the spoiled folder, not the earlier one.
TEST_P(TapeFilesPlainSaveFailure, SaysUnableToSaveWithTheReason) {
    fs::create_directory(At("B"));
    Write("1:30", '+');
    Save(false, At("B/SUMS.TAP"));
    const int error = GetParam().spoil(dir);
    const std::string untouched = Describe(At("B/SUMS.TAP"));
    const std::string bytes = ReadBytes(At("B/SUMS.TAP"));
    const std::vector<std::string> names = Tree();
    Write("45", '=');
    const Lines before = TapeLines();
    const std::size_t asked = wt::FileDialogs().size();
    Save(false);
    EXPECT_EQ(wt::FileDialogs().size(), asked);
    // The reason is built with strerror from the error the case names, so the test does not depend
    // on the wording of the system.
    ExpectOneMessage("Unable to save SUMS.TAP\n" + std::string(std::strerror(error)));
    EXPECT_EQ(TapeLines(), before);
    EXPECT_EQ(Describe(At("B/SUMS.TAP")), untouched);
    EXPECT_EQ(ReadBytes(At("B/SUMS.TAP")), bytes);
    // Compares the names in the whole tree, so a partly written file left in the subfolder would
    // show as well.
    EXPECT_EQ(Tree(), names) << "nothing was left beside it";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TapeFilesPlainSaveFailure,
    ::testing::Values(PlainSaveFailureCase{"ReadOnlyFile",
                                           [](const std::string& d) {
                                               // This case is not skipped for root. The refusal
                                               // must therefore come from the file's read-only
                                               // mark, even where the system itself would let the
                                               // write through.
                                               chmod((d + "/B/SUMS.TAP").c_str(), 0444);
                                               return EACCES;
                                           }},
                      PlainSaveFailureCase{"FolderRemoved",
                                           [](const std::string& d) {
                                               // Takes the whole folder away. Both states compared
                                               // afterwards are then "missing", so a Save that made
                                               // the folder anew would fail the test.
                                               fs::remove_all(d + "/B");
                                               return ENOENT;
                                           }}),
    [](const ::testing::TestParamInfo<PlainSaveFailureCase>& param) { return param.param.name; });

#ifndef _WIN32
// Windows sets no limit on the size of a file a process writes, with which a write fails for
// real.
TEST_F(TapeFiles, FailedWriteKeepsTheOldFileAndSaysUnableToSave) {
    const std::string bytes = SaveSums();
    // "1:00:00" with its blank, symbol and line end is at least ten bytes, so 500 lines come to
    // 5000 or more and pass the limit of 4096.
    for (int i = 0; i < 500; ++i) Write("1:00:00", '+');
    const Lines before = TapeLines();
    {
        // The block ends before the results are checked, which puts the old limit back before
        // anything else is written.
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.SignalIgnored()) << "a write past the limit would end the program";
        Save(false);
        // The same failure for a file that did not exist before. The list of files below shows
        // that no NEW.TAP is left.
        Save(true, At("NEW.TAP"));
    }
    ASSERT_EQ(wt::MessageBoxes().size(), 2u);
    for (const wt::MessageBoxRecord& box : wt::MessageBoxes()) {
        EXPECT_EQ(box.owner, HWND{});
        EXPECT_EQ(box.caption, "Error");
        EXPECT_EQ(box.type, MB_ICONEXCLAMATION | MB_OK);
    }
    const std::string reason = std::strerror(EFBIG);
    EXPECT_EQ(wt::MessageBoxes()[0].text, "Unable to save SUMS.TAP\n" + reason);
    EXPECT_EQ(wt::MessageBoxes()[1].text, "Unable to save NEW.TAP\n" + reason);
    EXPECT_EQ(ReadBytes(At("SUMS.TAP")), bytes);
    EXPECT_EQ(FilesInDir(), std::vector<std::string>{"SUMS.TAP"});
    // The title line stays as it was until a save succeeds.
    EXPECT_EQ(wt::ListboxLine(list, 14), "SUMS.TAP");
    // The Save As must not have put NEW.TAP into the title line either.
    EXPECT_EQ(TapeLines(), before);
}
#endif

TEST_F(TapeFiles, SaveThroughALinkReplacesTheFileItNames) {
    SaveSums();
    fs::create_symlink(At("SUMS.TAP"), At("LINK.TAP"));
    Write("45", '=');
    Save(true, At("LINK.TAP"));
    EXPECT_TRUE(fs::is_symlink(At("LINK.TAP")));
    // The fourteen lines of a blank and a line feed are 28 bytes, so the title line starts at
    // offset 28. It bears the name of the link, though the bytes are in the file the link points
    // to.
    EXPECT_EQ(ReadBytes(At("SUMS.TAP")).substr(28, 9), "LINK.TAP\n");
}

// ---- The Save As dialog --------------------------------------------------------------------

TEST_F(TapeFiles, SaveAsRefusesAReadOnlyFileAndAsksAgain) {
    WriteBytes(At("RO.TAP"), "keep\n");
    chmod(At("RO.TAP").c_str(), 0444);
    // The first answer is refused, and the dialog comes up again with that name in it. The second
    // answer ends the command.
    wt::AnswerFileDialogs({At("RO.TAP"), At("OK.TAP")});
    tape::SaveTapeCommand(parent, state, true);
    ASSERT_EQ(wt::FileDialogs().size(), 2u);
    EXPECT_EQ(wt::FileDialogs()[1].file, At("RO.TAP"));
    ASSERT_EQ(wt::MessageBoxes().size(), 1u);
    EXPECT_NE(wt::MessageBoxes()[0].text.find("read-only"), std::string::npos);
    EXPECT_EQ(ReadBytes(At("RO.TAP")), "keep\n");
    EXPECT_EQ(state.TapeTitle(), "OK.TAP");
    EXPECT_TRUE(fs::exists(At("OK.TAP")));
}

TEST_F(TapeFiles, SaveAsAsksBeforeReplacing) {
    WriteBytes(At("OLD.TAP"), "keep\n");
    // Cancel is the answer to the question about replacing. The dialog then opens again, and the
    // second answer, std::nullopt, leaves it without a save.
    wt::AnswerMessageBoxes(IDCANCEL);
    wt::AnswerFileDialogs({At("OLD.TAP"), std::nullopt});
    tape::SaveTapeCommand(parent, state, true);
    ASSERT_EQ(wt::MessageBoxes().size(), 1u);
    EXPECT_EQ(wt::MessageBoxes()[0].type, MB_OKCANCEL | MB_ICONEXCLAMATION);
    EXPECT_EQ(wt::FileDialogs().size(), 2u);
    EXPECT_EQ(ReadBytes(At("OLD.TAP")), "keep\n");

    // With OK the same choice goes through, which shows that it was the answer and not the file
    // that stopped the first try.
    wt::AnswerMessageBoxes(IDOK);
    Save(true, At("OLD.TAP"));
    EXPECT_NE(ReadBytes(At("OLD.TAP")), "keep\n");
}

TEST_F(TapeFiles, RealDialogListsTapesOfEitherCaseAndAddsTheExtension) {
    WriteBytes(At("a.tap"), "lower\n");
    WriteBytes(At("B.TAP"), "upper\n");
    WriteBytes(At("c.txt"), "other\n");
    std::vector<std::string> listed;
    wt::WhenFileDialogShown([&](const std::vector<std::string>& names) {
        // A name typed without an extension. It must lead to B.TAP, which also tells the two tapes
        // apart by their contents.
        listed = names;
        return std::optional<std::string>(At("B"));
    });
    {
        // The Tape has no file yet, so the dialog lists the current directory, which is the test's
        // folder for the length of this block.
        CurrentDirectory cwd(dir);
        tape::OpenTapeCommand(parent, state);
    }
    // Both spellings of the extension pass the filter and c.txt does not. Capital letters sort
    // before small ones.
    EXPECT_EQ(listed, (std::vector<std::string>{"B.TAP", "a.tap"}));
    EXPECT_EQ(state.TapePath(), At("B.TAP"));
    EXPECT_EQ(state.TapeTitle(), "B.TAP");
    EXPECT_EQ(TapeLines(), Lines{"upper"});
}

// A name that is not there is the program's to refuse, as for any file it cannot open: the
// dialog gives back what was typed, in the folder it shows or as a whole path, and Open Tape
// says so. (Typed without its extension, the system's dialog gives the name back bare where no
// file of the name with it is there.)
TEST_F(TapeFiles, RealDialogGivesBackANameThatIsNotThere) {
    WriteBytes(At("B.TAP"), "upper\n");
    Write("1:30", '+');
    const Lines before = TapeLines();
    CurrentDirectory cwd(dir);
    for (const std::string& typed : {std::string("NOPE.TAP"), At("NOPE.TAP")}) {
        wt::ClearMessageBoxes();
        std::vector<std::string> listed;
        wt::WhenFileDialogShown([&](const std::vector<std::string>& names) {
            listed = names;
            return std::optional<std::string>(typed);
        });
        tape::OpenTapeCommand(parent, state);
        EXPECT_EQ(listed, std::vector<std::string>{"B.TAP"}) << typed;
        ExpectOneMessage("Unable to open NOPE.TAP");
        EXPECT_EQ(TapeLines(), before) << typed;
    }
}

// Only the folder must be there: a name in one that is not is refused by the dialog itself,
// which asks again.
TEST_F(TapeFiles, OpenDialogRefusesAFolderThatIsNotThereAndAsksAgain) {
    const Lines before = TapeLines();
    wt::AnswerFileDialogs({At("NODIR/SUMS.TAP"), std::nullopt});
    tape::OpenTapeCommand(parent, state);
    ASSERT_EQ(wt::FileDialogs().size(), 2u);
    EXPECT_EQ(wt::FileDialogs()[1].file, At("NODIR/SUMS.TAP"));
    ASSERT_EQ(wt::MessageBoxes().size(), 1u);
    EXPECT_EQ(wt::MessageBoxes()[0].text,
              At("NODIR") + "\nThis folder does not exist. Check the path and try again.");
    EXPECT_EQ(wt::MessageBoxes()[0].type, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(TapeLines(), before);
    EXPECT_EQ(state.TapeTitle(), "");
}

// ---- The busy cursor -----------------------------------------------------------------------

TEST_F(TapeFiles, BusyShowsTheWaitCursorAndHoldsTheMouse) {
    files::BeginBusy(parent);
    EXPECT_TRUE(wt::WaitCursorShown());
    EXPECT_EQ(wt::MouseCapture(), parent);
    files::EndBusy();
    EXPECT_FALSE(wt::WaitCursorShown());
    EXPECT_EQ(wt::MouseCapture(), HWND{});
}

// ---- OpenFile ------------------------------------------------------------------------------

TEST_F(TapeFiles, OpenFileLooksForABareNameWhereTheProgramKeepsFiles) {
    const std::string settings = (fs::path(std::getenv(kSettingsHome)) / "hourmill").string();
    fs::create_directories(settings);
    fs::create_directories(At("cwd"));
    fs::create_directories(At("bin"));
    WriteBytes(settings + "/BOTH.TZT", "settings");
    WriteBytes(At("cwd/BOTH.TZT"), "cwd");
    WriteBytes(settings + "/SET.TZT", "settings");
    WriteBytes(At("bin/PATH.TZT"), "path");
    fs::create_directory(At("cwd/DIR.TZT"));
    MakeNamedPipe(At("cwd/PIPE.TZT"));
    CurrentDirectory cwd(At("cwd"));
    EnvironmentVariable path("PATH",
                             "/nonexistent" + std::string(1, kPathListSeparator) + At("bin"));

    struct Case {
        std::string name;
        std::string path;  // empty: not found
        int error;
    };
    for (const Case& c : {
             Case{"BOTH.TZT", At("cwd/BOTH.TZT"), 0},
             Case{"SET.TZT", (fs::path(settings) / "SET.TZT").string(), 0},
             Case{"PATH.TZT", At("bin/PATH.TZT"), 0},
             Case{"NONE.TZT", "", ENOENT},
             Case{"DIR.TZT", "", EISDIR},
             Case{At("cwd/DIR.TZT"), "", EISDIR},
#ifndef _WIN32
             // Refused at once: no writer is waited for.
             Case{"PIPE.TZT", "", EINVAL},
#endif
         }) {
        OFSTRUCT of;
        const HFILE file = OpenFile(c.name.c_str(), &of, OF_READ);
        if (c.path.empty()) {
            EXPECT_EQ(file, HFILE_ERROR) << c.name;
            EXPECT_EQ(of.nErrCode, c.error) << c.name;
            continue;
        }
        ASSERT_NE(file, HFILE_ERROR) << c.name;
        EXPECT_STREQ(of.szPathName, c.path.c_str());
        const int fd = Descriptor(file);
#ifndef _WIN32
        EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0) << c.name;
#endif
        char byte = 0;
        EXPECT_EQ(write(fd, &byte, 1), -1) << "opened for reading only: " << c.name;
        close(fd);
    }
}

TEST_F(TapeFiles, OpenFileCreatesABareNameInTheCurrentDirectory) {
    CurrentDirectory cwd(dir);
    WriteBytes(At("NEW.TAP"), "old contents\n");
    OFSTRUCT of;
    const HFILE file = OpenFile("NEW.TAP", &of, OF_CREATE);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_STREQ(of.szPathName, At("NEW.TAP").c_str());
    const int fd = Descriptor(file);
    EXPECT_EQ(write(fd, "x", 1), 1);
    close(fd);
    EXPECT_EQ(ReadBytes(At("NEW.TAP")), "x");
}

}  // namespace
