// Reading a file the program reads: a plain file up to the limit is read whole; anything else
// is refused at once, never waited on, with the reason in errno.
#include "win/regular_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/named_pipe.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using test_support::TempDir;

// Each row builds one path in a fresh temporary folder and names the outcome expected from reading
// it. The single test below takes that path through win::ReadRegularFile and then
// win::OpenRegularFileForReading, which must agree on what counts as a plain file. Test files hold
// nothing but the letter z, so a byte count is enough to describe the expected content.
struct ReadCase {
    const char* name;
    // Lays out the folder and answers the path to read.
    std::string (*prepare)(const TempDir& dir);
    win::ReadStatus status;
    int error;          // errno after a refusal
    std::size_t bytes;  // what is read, when it is
};

// GoogleTest finds this by overload and prints the name in place of the struct's raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr std::size_t kLimit = 100;

std::string FileOf(const TempDir& dir, std::size_t size) {
    // The stream is a temporary, so the file is flushed and closed before the path is returned.
    std::ofstream(dir.At("A.TZT"), std::ios::binary) << std::string(size, 'z');
    return dir.At("A.TZT");
}

class RegularFileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(RegularFileRead, ReadsPlainFilesAndRefusesTheRestAtOnce) {
    TempDir dir;
    const std::string path = GetParam().prepare(dir);
    // The old content must go even when the read is refused: the expected text is then empty.
    std::string out = "stale";
    errno = 0;
    EXPECT_EQ(win::ReadRegularFile(path, kLimit, out), GetParam().status);
    if (GetParam().status == win::ReadStatus::Failed) {
        EXPECT_EQ(errno, GetParam().error);
    }
    EXPECT_EQ(out, std::string(GetParam().bytes, 'z'));

    errno = 0;
    // Opening knows no limit, so a file that is too large to read still opens.
    const int fd = win::OpenRegularFileForReading(path);
    if (GetParam().status == win::ReadStatus::Ok ||
        GetParam().status == win::ReadStatus::TooLarge) {
        ASSERT_GE(fd, 0);
        char byte = 0;
        EXPECT_EQ(::write(fd, &byte, 1), -1) << "opened for reading only";
        ::close(fd);
    } else {
        EXPECT_EQ(fd, -1);
        EXPECT_NE(errno, 0);
    }
}

// The limit itself is allowed: 100 bytes are read, 101 are too many. A path that leads through a
// plain file counts as missing, just like an absent name.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegularFileRead,
    ::testing::Values(
        ReadCase{"Empty", [](const TempDir& d) { return FileOf(d, 0); }, win::ReadStatus::Ok, 0, 0},
        ReadCase{"AtTheLimit", [](const TempDir& d) { return FileOf(d, kLimit); },
                 win::ReadStatus::Ok, 0, kLimit},
        ReadCase{"OverTheLimit", [](const TempDir& d) { return FileOf(d, kLimit + 1); },
                 win::ReadStatus::TooLarge, 0, 0},
        ReadCase{"Missing", [](const TempDir& d) { return d.At("NONE.TZT"); },
                 win::ReadStatus::Missing, 0, 0},
        ReadCase{"FileOnTheWay", [](const TempDir& d) { return FileOf(d, 1) + "/NONE.TZT"; },
                 win::ReadStatus::Missing, 0, 0},
        ReadCase{"Folder", [](const TempDir& d) { return d.Path(); }, win::ReadStatus::Failed,
                 EISDIR, 0},
        ReadCase{"NamedPipe",
                 [](const TempDir& d) {
                     // Nobody writes to this pipe, so an ordinary blocking open for reading would
                     // hang here.
                     test_support::MakeNamedPipe(d.At("PIPE.TZT"));
                     return d.At("PIPE.TZT");
                 },
                 win::ReadStatus::Failed, EINVAL, 0},
        ReadCase{"LinkToADevice",
                 [](const TempDir& d) {
                     // The link is followed and its target judged. /dev/zero never ends, so
                     // reading until the end would not return.
                     fs::create_symlink("/dev/zero", d.At("ZERO.TZT"));
                     return d.At("ZERO.TZT");
                 },
                 win::ReadStatus::Failed, EINVAL, 0}),
    [](const ::testing::TestParamInfo<ReadCase>& row) { return row.param.name; });

}  // namespace
