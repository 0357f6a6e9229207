// A file is replaced whole, and a read-only one is refused, with nothing left behind.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "resources/resources.h"
#include "win/paths.h"
#include "win/testing.h"
#include "win/win.h"

namespace {

using namespace win;

TEST(Files, ReplacedWholeAndReadOnlyRefused) {
    win::testing::Platform platform{resources::Table()};
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(paths::SettingsDirectory()).parent_path();
    const std::string target = (dir / "A.TAP").string();
    ASSERT_TRUE(ReplaceFile(target, "old\r\n"));
    ASSERT_TRUE(ReplaceFile(target, "new\n"));
    std::ifstream in(target, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    EXPECT_EQ(text.str(), "new\n");  // bytes as written, no line ends made up

    fs::permissions(target, fs::perms::owner_write, fs::perm_options::remove);
    FileReplacement file;
    EXPECT_FALSE(file.Create(target));
    EXPECT_EQ(file.Error(), EACCES);
    fs::permissions(target, fs::perms::owner_write, fs::perm_options::add);
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++entries;
    EXPECT_EQ(entries, 1u);  // no fresh file left behind
}

}  // namespace
