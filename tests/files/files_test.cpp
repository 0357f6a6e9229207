// The file operations that the Tape and the zone lists share, with no window: a file read
// whole, the filter texts of the file dialogs and the line ends of a text.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#endif

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>

#include "files/dialogs.h"
#include "files/read.h"
#include "resources/resources.h"
#include "win/testing.h"

namespace wt = win::testing;

using namespace win;

namespace {

int MakePipe(int ends[2]) {
#ifdef _WIN32
    return _pipe(ends, 65536, _O_BINARY);
#else
    return pipe(ends);
#endif
}

// The platform's handle of a descriptor, for ReadAll to read and close.
HFILE HandleOf(int fd) {
#ifdef _WIN32
    // The descriptor is left holding the closed handle; nothing uses it after.
    return _get_osfhandle(fd);
#else
    return fd;
#endif
}

// Bytes whose amount is not known until the end, from a pipe, arrive whole however the reads
// fall, their line feeds counted.
TEST(FileRead, ReadsAllOfAFileOfUnknownSize) {
    std::string bytes;
    for (int i = 0; bytes.size() < 300'000; ++i) bytes += std::to_string(i) + "\n";
    int ends[2];
    ASSERT_EQ(MakePipe(ends), 0);
    std::thread writer([&] {
        for (std::size_t at = 0; at < bytes.size();) {
            const ssize_t put =
                write(ends[1], bytes.data() + at, std::min<std::size_t>(5000, bytes.size() - at));
            if (put <= 0) break;
            at += static_cast<std::size_t>(put);
        }
        close(ends[1]);
    });
    files::FileBytes read;
    const bool ok = files::ReadAll(HandleOf(ends[0]), read, bytes.size() + 10);
    writer.join();
    ASSERT_TRUE(ok);
    EXPECT_EQ(std::string(read.data.get(), read.size), bytes);
    EXPECT_EQ(read.lineFeeds,
              static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')));
}

TEST(FileFilterText, SeparatorsBecomeTerminators) {
    const wt::Platform platform{resources::Table()};  // the string table is the platform's
    struct Case {
        UINT id;
        int size;
        int count;
        std::string expected;  // the buffer up to and including the loaded characters
    };
    for (const Case& c : {
             Case{5, 256, 19, std::string("Tape (*.TAP)\0*.TAP\0", 19)},
             Case{6, 6, 4, std::string("TAP\0", 4)},
             Case{3, 256, 25, std::string("Time Zones (*.TZT)\0*.TZT\0", 25)},
             Case{4, 6, 4, std::string("TZT\0", 4)},
             // Cut by the room: the last character loaded is the separator.
             Case{5, 6, 5, std::string("Tape\0", 5)},
         }) {
        char buffer[256];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(files::LoadFilterText(buffer, c.size, c.id), c.count) << c.id;
        EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(c.count)), c.expected) << c.id;
        EXPECT_EQ(buffer[c.count], '\0') << c.id;
    }
    char none[8] = "xxxxxxx";
    EXPECT_EQ(files::LoadFilterText(none, sizeof none, 999), 0);
    EXPECT_STREQ(none, "");
}

TEST(FileStripLineEnd, EndsTheTextAtTheFirstLineEnd) {
    for (auto [in, out] :
         {std::pair{"abc\n", "abc"}, std::pair{"abc\r\n", "abc"}, std::pair{"ab\rc\n", "ab"},
          std::pair{"\n", ""}, std::pair{"abc", "abc"}}) {
        std::string text = in;
        files::StripLineEnd(text.data());
        EXPECT_STREQ(text.c_str(), out) << in;
    }
}

}  // namespace
