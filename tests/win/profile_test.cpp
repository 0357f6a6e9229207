/*
 * Checks the reading and writing of ini settings through the win profile calls, against real files
 * on disk. A ConfigHomeGuard comes first in each test, because it points the settings variable at
 * a temporary directory; a profile call made before it would reach the settings of the person
 * running the tests. The tests then put raw text in the file or write through the call, and
 * compare the values read back or the exact bytes of the file. Three parameterised suites cover
 * the parsing of numbers, files that are set aside and names that are refused. The last tests take
 * away permissions or the directory and check that a failed write leaves the old content.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "support/case_name.h"
#include "support/named_pipe.h"
#include "support/temp_dir.h"
#include "win/win.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kFile = "hourMill.ini";

// The variable that names the folder the settings folder is made in.
#ifdef _WIN32
constexpr const char* kSettingsHome = "APPDATA";
#else
constexpr const char* kSettingsHome = "XDG_CONFIG_HOME";
#endif

// Points the settings home at a fresh directory for the test's lifetime, then puts it back.
class ConfigHomeGuard {
  public:
    ConfigHomeGuard() : root_(dir_.Path()) {}

    const fs::path& Root() const { return root_; }
    // The folder is all lower case while the file name has a capital M; on a case-sensitive file
    // system both must be spelled just as the profile calls spell them.
    fs::path SettingsDir() const { return root_ / "hourmill"; }
    fs::path SettingsFile() const { return SettingsDir() / kFile; }

    // Makes the directory if needed and replaces the whole file. Binary mode keeps \n and \r\n as
    // given, on which the exact comparisons rest. The temporary stream closes at the end of its
    // statement, so the text is in the file before the next call reads it.
    void WriteSettings(const std::string& text) const {
        fs::create_directories(SettingsDir());
        std::ofstream(SettingsFile(), std::ios::binary) << text;
    }
    std::string ReadSettings() const { return ReadText(SettingsFile()); }

    // A file that is missing or cannot be opened gives an empty string, not an error. A comparison
    // with text that is not empty therefore also proves that the file is there and readable.
    static std::string ReadText(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

  private:
    // The order of these members matters: env_ and root_ take their path from dir_, so dir_ must
    // be built first. Destruction runs the other way, so the variable is put back before the
    // directory object goes.
    test_support::TempDir dir_{"hourmill-profile-"};
    test_support::ScopedEnv env_{kSettingsHome, dir_.Path()};
    fs::path root_;
};

// The Windows call returns an unsigned number, so -3 arrives as 4294967293; the cast gives it its
// sign back.
int ReadInt(const char* section, const char* key, int def) {
    return static_cast<int>(win::GetPrivateProfileInt(section, key, def, kFile));
}

// Each read also checks the returned length, which counts the characters without the closing null.
// The values read through here are far shorter than 256 bytes, so cutting is tested separately
// with a small buffer.
std::string ReadString(const char* section, const char* key, const char* def) {
    char buffer[256];
    const int n = win::GetPrivateProfileString(section, key, def, buffer, sizeof buffer, kFile);
    EXPECT_EQ(n, static_cast<int>(std::string(buffer).size()));
    return buffer;
}

TEST(Profile, MissingFileGivesTheDefaults) {
    ConfigHomeGuard home;
    EXPECT_EQ(ReadInt("hourMill", "ShowTape", 1), 1);
    // A default below zero must come back unchanged too, neither clamped to 0 nor made positive.
    EXPECT_EQ(ReadInt("hourMill", "WindowXPos", -7), -7);
    EXPECT_EQ(ReadString("hourMill", "TZFile", "COUNTRY.TZT"), "COUNTRY.TZT");
    EXPECT_FALSE(fs::exists(home.SettingsDir())) << "a read must not create anything";
}

struct IntCase {
    const char* text;  // nullptr: no such key
    int expected;      // what GetPrivateProfileInt gives with default 555
};

// GoogleTest finds this overload by argument-dependent lookup when it prints a parameter. The null
// row needs its own word, because streaming a null const char* is undefined.
void PrintTo(const IntCase& c, std::ostream* os) {
    if (c.text == nullptr) {
        *os << "Missing";
    } else {
        *os << '"' << c.text << '"';
    }
}

class ProfileIntTest : public testing::TestWithParam<IntCase> {};

// The number the value begins with, as the 16-bit system reads it; the default only when the
// key is not there at all.
TEST_P(ProfileIntTest, TheLeadingNumberCountsAndOnlyAMissingKeyGivesTheDefault) {
    ConfigHomeGuard home;
    const IntCase& c = GetParam();
    // The text follows the equals sign directly, so blanks and tabs in a row belong to the value.
    // The null row still writes the section, with another key in it, so that the key alone is
    // missing.
    home.WriteSettings(c.text == nullptr ? std::string("[hourMill]\nOther=7\n")
                                         : std::string("[hourMill]\nValue=") + c.text + "\n");
    EXPECT_EQ(ReadInt("hourMill", "Value", 555), c.expected);
}

// Results are held to the signed 16-bit range: 32768 gives 32767 and -32769 gives -32768, and so
// do numbers too long for 64 bits. One sign is accepted and must touch the digits, so "-3" is -3
// but "+-3" and "- 3" are 0. Reading stops at the first character that is no digit: "0x10" gives 0
// and "1.5" gives 1. No row holds 555, so that result can only be the default.
INSTANTIATE_TEST_SUITE_P(
    Values, ProfileIntTest,
    testing::Values(IntCase{"abc", 0}, IntCase{"150x", 150}, IntCase{" 7", 7}, IntCase{"-3", -3},
                    IntCase{"+5", 5}, IntCase{"99999999999", 32767}, IntCase{"", 0},
                    IntCase{nullptr, 555}, IntCase{"42", 42}, IntCase{"\t42 \t", 42},
                    IntCase{"0", 0}, IntCase{"32767", 32767}, IntCase{"-32768", -32768},
                    IntCase{"32768", 32767}, IntCase{"-32769", -32768},
                    IntCase{"-99999999999999999999999", -32768}, IntCase{"007", 7},
                    IntCase{"1 2", 1}, IntCase{"0x10", 0}, IntCase{"1.5", 1}, IntCase{"-", 0},
                    IntCase{"+-3", 0}, IntCase{"- 3", 0}, IntCase{"3xyz", 3}),
    test_support::PrintedName());

TEST(Profile, NegativeNumberWrittenReadsBackNegative) {
    ConfigHomeGuard home;
    ASSERT_EQ(win::WritePrivateProfileString("hourMill", "WindowXPos", "-12", kFile), win::TRUE);
    EXPECT_EQ(ReadInt("hourMill", "WindowXPos", 0), -12);
}

TEST(Profile, SectionsAndKeysMatchRegardlessOfCaseAndBlanks) {
    ConfigHomeGuard home;
    // [Other] comes first with a ShowTape of its own, so a search that ignored sections would give
    // 5 instead of 0. Blanks outside and inside the brackets and around the equals sign are
    // dropped, while the one within "My Zones.TZT" stays.
    home.WriteSettings(
        "[Other]\nShowTape=5\n"
        "  [ HOURMILL ]  \n"
        "  showtape =  0  \n"
        "tzfile =  My Zones.TZT \n");
    EXPECT_EQ(ReadInt("hourMill", "ShowTape", 1), 0);
    EXPECT_EQ(ReadString("hourmill", "TZFILE", ""), "My Zones.TZT");
    EXPECT_EQ(ReadInt("Other", "SHOWTAPE", 1), 5);
    EXPECT_EQ(ReadString("hourMill", "Missing", "dflt"), "dflt");
    EXPECT_EQ(ReadString("Missing", "ShowTape", "dflt"), "dflt");
}

// A file edited by hand may name a section or a key twice: the first of each is read, and
// written.
TEST(Profile, FirstSectionAndFirstKeyOfANameCount) {
    ConfigHomeGuard home;
    home.WriteSettings(
        "[hourMill]\nShowTape=2\nshowtape=3\n[Other]\nx=1\n[HOURMILL]\nShowTape=4\n"
        "WindowXPos=5\n");
    EXPECT_EQ(ReadInt("hourMill", "ShowTape", 1), 2);
    // WindowXPos stands only in the second section of that name, which is not consulted, so the
    // default 7 comes back and not 5.
    EXPECT_EQ(ReadInt("hourMill", "WindowXPos", 7), 7);
    // The write must follow the same rule as the read. It adds the key at the end of the first
    // section; had it changed the 5 in the later one, the next read would still give 7.
    ASSERT_EQ(win::WritePrivateProfileString("hourMill", "WindowXPos", "9", kFile), win::TRUE);
    EXPECT_EQ(ReadInt("hourMill", "WindowXPos", 7), 9);
    EXPECT_EQ(home.ReadSettings(),
              "[hourMill]\nShowTape=2\nshowtape=3\nWindowXPos=9\n[Other]\nx=1\n[HOURMILL]\n"
              "ShowTape=4\nWindowXPos=5\n");
}

TEST(Profile, CommentsAndLinesOutsideTheSectionAreNotKeys) {
    ConfigHomeGuard home;
    // The first ShowTape stands before any section header and the other behind a semicolon, so
    // neither 7 nor 8 may come back.
    home.WriteSettings("ShowTape=7\n[hourMill]\n;ShowTape=8\n");
    EXPECT_EQ(ReadInt("hourMill", "ShowTape", 1), 1);
}

TEST(Profile, ReadsTheFileAfreshEachTime) {
    ConfigHomeGuard home;
    home.WriteSettings("[hourMill]\nShowTape=0\n");
    EXPECT_EQ(ReadInt("hourMill", "ShowTape", 1), 0);
    // Another instance of the program changes the file.
    home.WriteSettings("[hourMill]\nShowTape=3\n");
    EXPECT_EQ(ReadInt("hourMill", "ShowTape", 1), 3);
    {
        ConfigHomeGuard other;  // a different settings directory takes effect at once
        // The second directory has no settings file, so the default 1 is right; a remembered path
        // or value would give 3.
        EXPECT_EQ(ReadInt("hourMill", "ShowTape", 1), 1);
    }
}

// ---- Files that are no settings file of ours ------------------------------------------------

// Set aside: not read (every key gives its default, nothing waits for a pipe's writer or reads
// a device without end), never replaced, and named once on standard error.
struct SetAsideCase {
    // Becomes part of the test's name, so it must be unique within the suite and free of blanks
    // and punctuation.
    const char* name;
    // Creates the odd entry at the given path. The directory must exist already, and a lambda
    // given here may capture nothing, as it converts to a plain function pointer.
    void (*make)(const fs::path& file);
    // The reason, word for word as it must follow the path in the message.
    const char* why;
};

void PrintTo(const SetAsideCase& c, std::ostream* os) {
    *os << c.name;
}

// A settings file of `size` bytes whose first lines set ShowTape to 0.
void WriteSettingsOfSize(const fs::path& file, std::size_t size) {
    std::string text = "[hourMill]\nShowTape=0\n";
    // One comment line fills the rest, and the 2 stands for its semicolon and line end. With a
    // size of 1048576 the first lines take 22 bytes, the x's 1048552 and those two the remainder.
    // A size below 24 would wrap round in the unsigned subtraction.
    text += ";" + std::string(size - text.size() - 2, 'x') + "\n";
    std::ofstream(file, std::ios::binary) << text;
}

// What a name stands for on the disk, to see that nothing replaced it.
std::string Describe(const fs::path& path) {
    struct stat info {};
#ifdef _WIN32
    // No links to tell apart from what they name.
    if (::stat(path.string().c_str(), &info) != 0) return "missing";
#else
    // lstat describes a link itself and not its target, so a link replaced by something else shows
    // up as a change.
    if (::lstat(path.c_str(), &info) != 0) return "missing";
#endif
    // A file put in place of the old one normally has another inode number, even when mode and
    // size agree.
    std::string text = std::to_string(info.st_ino) + " " + std::to_string(info.st_mode) + " " +
                       std::to_string(info.st_size);
    // Content is read for regular files only: opening the pipe would wait for a writer, and
    // /dev/zero never ends.
    if (S_ISREG(info.st_mode)) text += " " + ConfigHomeGuard::ReadText(path);
    return text;
}

class ProfileSetAside : public testing::TestWithParam<SetAsideCase> {};

TEST_P(ProfileSetAside, GivesTheDefaultsAndIsNeverWritten) {
    ConfigHomeGuard home;
    fs::create_directories(home.SettingsDir());
    GetParam().make(home.SettingsFile());
    const std::string before = Describe(home.SettingsFile());
    // Capture covers all four profile calls that follow. The text is compared whole, so a notice
    // repeated by a second call would fail the test just as a missing one would.
    testing::internal::CaptureStderr();
    // For the file that is too large this default tells most: its first lines hold ShowTape=0, so
    // 0 here would mean that it was read.
    EXPECT_EQ(ReadInt("hourMill", "ShowTape", 1), 1);
    EXPECT_EQ(ReadString("hourMill", "TZFile", "COUNTRY.TZT"), "COUNTRY.TZT");
    EXPECT_EQ(win::WritePrivateProfileString("hourMill", "ShowTape", "1", kFile), win::FALSE);
    EXPECT_EQ(ReadInt("hourMill", "ShowTape", 1), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "hourmill: " + home.SettingsFile().string() + " " + GetParam().why +
                  ": it is not read (the defaults are used) and not written\n");
    EXPECT_EQ(Describe(home.SettingsFile()), before);
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(home.SettingsDir())) ++entries;
    EXPECT_EQ(entries, 1) << "nothing was left beside it";
}

// 1 << 20 bytes is the largest size still accepted, so the last row is refused for a single byte;
// the other side of that limit has a test of its own below.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileSetAside,
    testing::Values(SetAsideCase{"NamedPipe",
                                 [](const fs::path& f) { test_support::MakeNamedPipe(f.string()); },
                                 "is not a regular file"},
                    SetAsideCase{"LinkToADevice",
                                 [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
                                 "is not a regular file"},
                    SetAsideCase{"OneByteOverOneMegabyte",
                                 [](const fs::path& f) { WriteSettingsOfSize(f, (1 << 20) + 1); },
                                 "is larger than 1 MB"}),
    [](const testing::TestParamInfo<SetAsideCase>& row) { return row.param.name; });

TEST(Profile, FileOfOneMegabyteIsReadAndWritten) {
    ConfigHomeGuard home;
    fs::create_directories(home.SettingsDir());
    WriteSettingsOfSize(home.SettingsFile(), 1 << 20);
    EXPECT_EQ(ReadInt("hourMill", "ShowTape", 1), 0);
    ASSERT_EQ(win::WritePrivateProfileString("hourMill", "ShowTape", "1", kFile), win::TRUE);
    // The default is 0 this time, so that 1 can only come from the file.
    EXPECT_EQ(ReadInt("hourMill", "ShowTape", 0), 1);
    // Old and new value are one character each, so the size must stay exactly the same; a lost
    // filler line or a second ShowTape would change it.
    EXPECT_EQ(fs::file_size(home.SettingsFile()), std::uintmax_t{1} << 20);
}

TEST(Profile, StringIsCutToTheBufferAndTerminated) {
    ConfigHomeGuard home;
    home.WriteSettings("[hourMill]\nTZFile=COUNTRY.TZT\n");
    // The # marks show which bytes a call has touched; the eighth byte is the literal's own null.
    char buffer[8] = "#######";
    // The size counts the closing null: 5 leaves room for four characters, hence "COUN" and 4.
    // buffer[5] lies past the given size and must keep its mark.
    EXPECT_EQ(win::GetPrivateProfileString("hourMill", "TZFile", "", buffer, 5, kFile), 4);
    EXPECT_STREQ(buffer, "COUN");
    EXPECT_EQ(buffer[5], '#');
    // A default is cut by the same rule as a value: size 4 gives "def" and 3.
    EXPECT_EQ(win::GetPrivateProfileString("hourMill", "None", "defaults", buffer, 4, kFile), 3);
    EXPECT_STREQ(buffer, "def");
    // An empty value is a value, not a missing key.
    home.WriteSettings("[hourMill]\nTZFile=\n");
    EXPECT_EQ(win::GetPrivateProfileString("hourMill", "TZFile", "x", buffer, 8, kFile), 0);
    EXPECT_STREQ(buffer, "");
}

TEST(Profile, FirstWriteCreatesDirectoryFileSectionAndKey) {
    ConfigHomeGuard home;
    // The guard has made only the root, so this call must create the hourmill folder as well as
    // the file.
    ASSERT_EQ(win::WritePrivateProfileString("hourMill", "ShowTape", "0", kFile), win::TRUE);
    EXPECT_EQ(home.ReadSettings(), "[hourMill]\nShowTape=0\n");
    ASSERT_EQ(win::WritePrivateProfileString("hourMill", "WindowYPos", "98", kFile), win::TRUE);
    EXPECT_EQ(home.ReadSettings(), "[hourMill]\nShowTape=0\nWindowYPos=98\n");
}

TEST(Profile, WriteChangesOnlyItsKeyAndKeepsEveryOtherLine) {
    ConfigHomeGuard home;
    // The text holds what a careless rewrite would damage: the same key in another section, a
    // header and a key in different case, uneven blanks, a line without an equals sign, and a
    // blank line before the next section.
    const std::string before =
        "; written by hand\n"
        "[Other]\n"
        "WindowXPos=1\n"
        "\n"
        "[HourMill]\n"
        "Unknown = kept  as is\n"
        "windowxpos = 5\n"
        "garbage line\n"
        "\n"
        "[Third]\n"
        "a=b\n";
    home.WriteSettings(before);

    // The line is found regardless of case and keeps the file's spelling of the key, but not the
    // blanks round the equals sign: "windowxpos = 5" becomes "windowxpos=-12".
    ASSERT_EQ(win::WritePrivateProfileString("hourMill", "WindowXPos", "-12", kFile), win::TRUE);
    // A new key goes after the last line of its section that is not blank, so the empty line still
    // parts the section from [Third].
    ASSERT_EQ(win::WritePrivateProfileString("hourMill", "ShowTape", "1", kFile), win::TRUE);
    // A section the file does not have is added at the end, with a blank line before it.
    ASSERT_EQ(win::WritePrivateProfileString("Clocks", "Clock1", "43200", kFile), win::TRUE);

    EXPECT_EQ(home.ReadSettings(),
              "; written by hand\n"
              "[Other]\n"
              "WindowXPos=1\n"
              "\n"
              "[HourMill]\n"
              "Unknown = kept  as is\n"
              "windowxpos=-12\n"
              "garbage line\n"
              "ShowTape=1\n"
              "\n"
              "[Third]\n"
              "a=b\n"
              "\n"
              "[Clocks]\n"
              "Clock1=43200\n");
}

// One write that must be refused. The first field only names the test; the other three go to the
// call as they are.
struct MisreadName {
    const char* name;
    const char* section;
    const char* key;
    const char* value;
};
void PrintTo(const MisreadName& row, std::ostream* os) {
    *os << row.name;
}

class ProfileMisreadTest : public testing::TestWithParam<MisreadName> {};

// A name the file would read back as another one is refused, and the file stays as it was.
TEST_P(ProfileMisreadTest, IsRefusedAndLeavesTheFile) {
    ConfigHomeGuard home;
    const std::string before = "[hourMill]\nShowTape=0\n";
    home.WriteSettings(before);
    const MisreadName& row = GetParam();
    EXPECT_EQ(win::WritePrivateProfileString(row.section, row.key, row.value, kFile), win::FALSE);
    EXPECT_EQ(home.ReadSettings(), before);
}

// Blanks at the ends of a name are dropped on reading, so " hourMill" would come back as hourMill.
// A key that begins with [ or ; would make its line a header or a comment, and Show=Tape would
// read as the key Show with the value Tape=1. The line break in the last row would put a header
// [x] into the file.
INSTANTIATE_TEST_SUITE_P(
    win, ProfileMisreadTest,
    testing::Values(MisreadName{"BlankSection", "\t", "K", "1 1"},
                    MisreadName{"EmptySection", "", "ShowTape", "1"},
                    MisreadName{"SectionWithLeadingBlank", " hourMill", "ShowTape", "1"},
                    MisreadName{"SectionWithTrailingBlank", "hourMill\t", "ShowTape", "1"},
                    MisreadName{"SectionWithBracket", "hour]Mill", "ShowTape", "1"},
                    MisreadName{"SectionWithLineBreak", "hour\nMill", "ShowTape", "1"},
                    MisreadName{"KeyWithBlanks", "hourMill", " ShowTape ", "1"},
                    MisreadName{"KeyLikeASection", "hourMill", "[ShowTape", "1"},
                    MisreadName{"KeyLikeAComment", "hourMill", ";ShowTape", "1"},
                    MisreadName{"KeyWithEquals", "hourMill", "Show=Tape", "1"},
                    MisreadName{"EmptyKey", "hourMill", "", "1"},
                    MisreadName{"ValueWithLineBreak", "hourMill", "ShowTape", "1\r\n[x]"}),
    [](const testing::TestParamInfo<MisreadName>& row) { return row.param.name; });

TEST(Profile, WindowsLineEndsAreKept) {
    ConfigHomeGuard home;
    home.WriteSettings("[hourMill]\r\nShowTape=0\r\n");
    EXPECT_EQ(ReadInt("hourMill", "ShowTape", 1), 0);
    ASSERT_EQ(win::WritePrivateProfileString("hourMill", "ShowTape", "1", kFile), win::TRUE);
    ASSERT_EQ(win::WritePrivateProfileString("hourMill", "WindowXPos", "3", kFile), win::TRUE);
    // The changed line and the added one both end in \r\n, although neither call asks for it: the
    // ending follows the file, whereas a new file gets \n.
    EXPECT_EQ(home.ReadSettings(), "[hourMill]\r\nShowTape=1\r\nWindowXPos=3\r\n");
}

TEST(Profile, NameWithADirectoryIsUsedAsGiven) {
    ConfigHomeGuard home;
    // A name that contains a directory bypasses the settings folder; a bare one such as kFile is
    // looked for inside it.
    const fs::path elsewhere = home.Root() / "elsewhere.ini";
    ASSERT_EQ(win::WritePrivateProfileString("s", "k", "v", elsewhere.string().c_str()), win::TRUE);
    EXPECT_EQ(ConfigHomeGuard::ReadText(elsewhere), "[s]\nk=v\n");
    EXPECT_FALSE(fs::exists(home.SettingsFile()));
}

#ifndef _WIN32
// Windows asks the system for the person's application-data folder instead.
TEST(Profile, SettingsDirectoryFallsBackToHomeConfig) {
    ConfigHomeGuard home;
    const char* oldHome = std::getenv("HOME");
    // Copied at once, because the pointer from getenv may no longer hold after setenv. The guard
    // looks after XDG_CONFIG_HOME only, so HOME has to be saved and put back by hand.
    const std::string savedHome = oldHome != nullptr ? oldHome : "";
    ::setenv("XDG_CONFIG_HOME", "", 1);  // set but empty counts as unset
    ::setenv("HOME", home.Root().c_str(), 1);
    const win::BOOL written = win::WritePrivateProfileString("hourMill", "ShowTape", "0", kFile);
    // HOME is put back before the first assertion, since a failed ASSERT leaves the test at once
    // and later tests would run with the temporary folder as their home.
    if (oldHome != nullptr) {
        ::setenv("HOME", savedHome.c_str(), 1);
    } else {
        ::unsetenv("HOME");
    }
    ASSERT_EQ(written, win::TRUE);
    EXPECT_EQ(ConfigHomeGuard::ReadText(home.Root() / ".config/hourmill" / kFile),
              "[hourMill]\nShowTape=0\n");
}
#endif

// Makes the settings file or its directory read-only; false when the process ignores that.
using Protect = bool (*)(const ConfigHomeGuard&);

// Shared by the three permission tests. Protection comes after the settings are written, as it may
// take away the right to write them. The function must return void, because GTEST_SKIP leaves it
// with a plain return.
void ExpectRefusedWriteLeavesTheOldFile(Protect protect) {
    ConfigHomeGuard home;
    const std::string before = "[hourMill]\nShowTape=0\n";
    home.WriteSettings(before);
    if (!protect(home)) GTEST_SKIP() << "running with rights that ignore permissions";
    EXPECT_EQ(win::WritePrivateProfileString("hourMill", "ShowTape", "1", kFile), win::FALSE);
    EXPECT_EQ(home.ReadSettings(), before);
    // Reading must still work after the refusal. The 0 comes from the file, as both the default
    // and the refused value are 1.
    EXPECT_EQ(ReadInt("hourMill", "ShowTape", 1), 0);
}

TEST(Profile, ReadOnlyDirectoryRefusesTheWriteAndKeepsTheOldFile) {
    ExpectRefusedWriteLeavesTheOldFile([](const ConfigHomeGuard& home) {
        // Read and execute rights stay, so the file can still be reached and read; without the
        // write right no new file can be made beside it.
        fs::permissions(home.SettingsDir(), fs::perms::owner_read | fs::perms::owner_exec);
        const fs::path probe = home.SettingsDir() / "probe";
        // Only a real attempt shows whether permissions bind this process, which they need not for
        // root. The temporary stream is closed again by the end of the statement, so the probe can
        // be removed.
        const bool refused = !std::ofstream(probe).is_open();
        if (!refused) fs::remove(probe);
        return refused;
    });
}

TEST(Profile, ReadOnlyFileRefusesTheWrite) {
    ExpectRefusedWriteLeavesTheOldFile([](const ConfigHomeGuard& home) {
        fs::permissions(home.SettingsFile(), fs::perms::owner_read);
        // Append mode tries the right to write without emptying the file when the opening
        // succeeds.
        return !std::ofstream(home.SettingsFile(), std::ios::app).is_open();
    });
}

// A file without write bits is meant to stay as it is, even for a user whom permissions do
// not stop.
TEST(Profile, FileWithoutWriteBitsIsNotReplacedByAnyUser) {
    ExpectRefusedWriteLeavesTheOldFile([](const ConfigHomeGuard& home) {
        fs::permissions(home.SettingsFile(), fs::perms::owner_read);
        // No attempt is made here, so the test is not skipped for root. For such a user opening
        // the file would succeed, and the refusal has to come from the mode bits themselves.
        return true;
    });
}

TEST(Profile, WriteWhereNoDirectoryCanBeReturnsFalse) {
    ConfigHomeGuard home;
    // A regular file where the settings directory would go refuses even root.
    const fs::path blocker = home.Root() / "not-a-directory";
    std::ofstream(blocker) << "x";
    // Built after home and so undone before it: the variable first returns to the guard's
    // directory, then to its outer value.
    test_support::ScopedEnv blocked(kSettingsHome, blocker.string());
    EXPECT_EQ(win::WritePrivateProfileString("hourMill", "ShowTape", "1", kFile), win::FALSE);
    EXPECT_EQ(ReadInt("hourMill", "ShowTape", 1), 1);
    EXPECT_EQ(ConfigHomeGuard::ReadText(blocker), "x");
}

TEST(Profile, DirectoryInTheFilesPlaceIsLeftAloneWithNoStrayFiles) {
    ConfigHomeGuard home;
    // The whole path is made as directories, so hourMill.ini is itself a directory.
    fs::create_directories(home.SettingsFile());
    EXPECT_EQ(win::WritePrivateProfileString("hourMill", "ShowTape", "1", kFile), win::FALSE);
    int entries = 0;
    // A count of 2 would mean that the failed write left a temporary file behind.
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(home.SettingsDir())) ++entries;
    EXPECT_EQ(entries, 1) << "only the directory standing in for the file";
}

TEST(Profile, UnreadableFileIsNotReplaced) {
    ConfigHomeGuard home;
    const std::string before = "[hourMill]\nShowTape=0\nWindowXPos=5\n";
    home.WriteSettings(before);
    fs::permissions(home.SettingsFile(), fs::perms::none);
    if (std::ifstream(home.SettingsFile()).is_open()) {
        GTEST_SKIP() << "running with rights that ignore file permissions";
    }
    // Without the right to read, the other lines cannot be carried over; a write that went ahead
    // all the same would lose WindowXPos=5.
    EXPECT_EQ(win::WritePrivateProfileString("hourMill", "ShowTape", "1", kFile), win::FALSE);
    // The read right must return before the comparison, as ReadSettings would otherwise give an
    // empty string.
    fs::permissions(home.SettingsFile(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(home.ReadSettings(), before);
}

}  // namespace
