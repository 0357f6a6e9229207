// A file is replaced whole or not at all: on success the target holds the new bytes and keeps
// its mode and its links; on a refusal the target, and any link to it, is as it was, and no
// fresh file is left beside it.
#include "win/win.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>

#include "win/seam/durable_calls.h"
#endif

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using test_support::TempDir;

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

unsigned Mode(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

int Entries(const TempDir& dir) {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.Path())) ++n;
    return n;
}

struct RefusalCase {
    const char* name;
    // Lays out the folder and answers the path to save to.
    std::function<std::string(const TempDir&)> prepare;
    int error;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class FileReplacementRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(FileReplacementRefusal, LeavesEverythingAsItWas) {
    TempDir dir;
    const std::string target = GetParam().prepare(dir);
    const int before = Entries(dir);
    win::FileReplacement file;
    EXPECT_FALSE(file.Create(target));
    file.WriteLine("new");
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(file.Error(), GetParam().error);
    EXPECT_EQ(Entries(dir), before) << "a fresh file was left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileReplacementRefusal,
    ::testing::Values(RefusalCase{"FileWithoutWriteBits",
                                  [](const TempDir& d) {
                                      Write(d.At("A.TAP"), "old\n");
                                      fs::permissions(d.At("A.TAP"), fs::perms::owner_read);
                                      return d.At("A.TAP");
                                  },
                                  EACCES},
                      RefusalCase{"Directory",
                                  [](const TempDir& d) {
                                      fs::create_directory(d.At("A.TAP"));
                                      return d.At("A.TAP");
                                  },
                                  EISDIR},
                      RefusalCase{"LinkToNothing",
                                  [](const TempDir& d) {
                                      fs::create_symlink(d.At("GONE.TAP"), d.At("LINK.TAP"));
                                      return d.At("LINK.TAP");
                                  },
                                  ENOENT},
                      RefusalCase{"MissingFolder",
                                  [](const TempDir& d) { return d.At("none/A.TAP"); }, ENOENT}),
    [](const ::testing::TestParamInfo<RefusalCase>& row) { return row.param.name; });

#ifndef _WIN32
// The modes a file is made with and keeps, and its symbolic links, are POSIX's: Windows has
// neither a umask nor mode bits beyond read-only, and Wine makes no symbolic links.
TEST(FileReplacement, NewFileTakesTheUmaskMode) {
    TempDir dir;
    const mode_t old = ::umask(027);
    EXPECT_TRUE(win::ReplaceFile(dir.At("A.TAP"), "one\ntwo\n"));
    ::umask(old);
    EXPECT_EQ(Read(dir.At("A.TAP")), "one\ntwo\n");
    EXPECT_EQ(Mode(dir.At("A.TAP")), 0640u);
    EXPECT_EQ(Entries(dir), 1);
}

TEST(FileReplacement, ReplacedFileKeepsItsModeAndItsLinks) {
    TempDir dir;
    Write(dir.At("A.TAP"), "old\n");
    fs::permissions(dir.At("A.TAP"), fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(dir.At("A.TAP"), dir.At("LINK.TAP"));
    EXPECT_TRUE(win::ReplaceFile(dir.At("LINK.TAP"), "new\n"));
    EXPECT_TRUE(fs::is_symlink(dir.At("LINK.TAP")));
    EXPECT_EQ(Read(dir.At("A.TAP")), "new\n");
    EXPECT_EQ(Mode(dir.At("A.TAP")), 0600u);
    EXPECT_EQ(Entries(dir), 2);
}
#endif

TEST(FileReplacement, NothingChangesUntilCommit) {
    TempDir dir;
    Write(dir.At("A.TAP"), "old\n");
    {
        win::FileReplacement file;
        ASSERT_TRUE(file.Create(dir.At("A.TAP")));
        file.WriteLine("new");
        EXPECT_EQ(Read(dir.At("A.TAP")), "old\n");
    }  // dropped without Commit
    EXPECT_EQ(Read(dir.At("A.TAP")), "old\n");
    EXPECT_EQ(Entries(dir), 1);
}

#ifndef _WIN32
// A save killed while it writes leaves the old file and nothing beside it: the fresh file has no
// name until every byte is written. (Unnamed files and fork are Linux's.)
TEST(FileReplacement, SaveKilledWhileWritingLeavesNothingBehind) {
    TempDir dir;
    const int probe = ::open(dir.Path().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (probe < 0) GTEST_SKIP() << "this file system makes no unnamed files";
    ::close(probe);
    Write(dir.At("A.TAP"), "old\n");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        win::FileReplacement file;
        if (!file.Create(dir.At("A.TAP"))) ::_exit(1);
        // More than the stream holds, so that bytes are on the disk when the kill comes.
        for (int i = 0; i < 400'000; ++i) file.WriteLine("1:00:00 +");
        if (!file.Ok()) ::_exit(2);
        ::raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    EXPECT_EQ(Read(dir.At("A.TAP")), "old\n");
    EXPECT_EQ(Entries(dir), 1);
}
#endif

#ifndef _WIN32
// The POSIX replacement's syncs; on Windows the move itself writes through
// (MOVEFILE_WRITE_THROUGH). What Commit asked to make lasting, in order: "file" and "folder" for a
// sync of a file or a folder (with its inode), "rename" for the new name. The system's calls are
// put back after.
struct DurableStep {
    std::string what;
    ino_t inode = 0;
    friend bool operator==(const DurableStep&, const DurableStep&) = default;
    friend void PrintTo(const DurableStep& s, std::ostream* os) { *os << s.what << " " << s.inode; }
};
std::vector<DurableStep>* heardSteps = nullptr;

class DurableOrder : public ::testing::Test {
  protected:
    void SetUp() override {
        heardSteps = &steps;
        win::seam::ReplacementDurableCalls() = {
            [](int fd) {
                struct stat info {};
                ::fstat(fd, &info);
                heardSteps->push_back({S_ISDIR(info.st_mode) ? "folder" : "file", info.st_ino});
                return win::seam::SystemDurableCalls().sync(fd);
            },
            [](const char* from, const char* to) {
                heardSteps->push_back({"rename", 0});
                return win::seam::SystemDurableCalls().rename(from, to);
            }};
    }
    void TearDown() override {
        win::seam::ReplacementDurableCalls() = win::seam::SystemDurableCalls();
        heardSteps = nullptr;
    }
    static ino_t Inode(const std::string& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
    }
    std::vector<DurableStep> steps;
};

// A crash at any moment leaves the old file or the whole new one: the bytes are on the disk
// before the name takes the target's place, and the folder, with that name, after it.
TEST_F(DurableOrder, FileBytesThenTheNameThenTheFolder) {
    for (const bool existed : {false, true}) {
        SCOPED_TRACE(existed ? "replacing a file" : "a new file");
        steps.clear();
        TempDir dir;
        if (existed) Write(dir.At("A.TAP"), "old\n");
        ASSERT_TRUE(win::ReplaceFile(dir.At("A.TAP"), "new\n"));
        EXPECT_EQ(Read(dir.At("A.TAP")), "new\n");
        const std::vector<DurableStep> expected{
            {"file", Inode(dir.At("A.TAP"))}, {"rename", 0}, {"folder", Inode(dir.Path())}};
        EXPECT_EQ(steps, expected);
    }
}

// A file whose bytes cannot be made lasting does not take the target's place.
TEST_F(DurableOrder, AFailedSyncKeepsTheOldFile) {
    TempDir dir;
    Write(dir.At("A.TAP"), "old\n");
    win::seam::ReplacementDurableCalls().sync = [](int) {
        errno = EIO;
        return -1;
    };
    win::FileReplacement file;
    ASSERT_TRUE(file.Create(dir.At("A.TAP")));
    file.WriteLine("new");
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(file.Error(), EIO);
    EXPECT_EQ(Read(dir.At("A.TAP")), "old\n");
    EXPECT_EQ(Entries(dir), 1);
}
#endif

}  // namespace
