// The settings lie in the user's application data folder.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "resources/resources.h"
#include "win/paths.h"
#include "win/testing.h"
#include "win/win.h"

namespace {

using namespace win;

TEST(Settings, LieInTheApplicationDataFolder) {
    win::testing::Platform platform{resources::Table()};
    ASSERT_TRUE(WritePrivateProfileString("hourMill", "WindowXPos", "120", "hourMill.ini"));
    EXPECT_EQ(GetPrivateProfileInt("HOURMILL", "windowxpos", 5, "hourMill.ini"), 120u);
    const std::string path = paths::SettingsDirectory() + "\\hourMill.ini";
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("WindowXPos=120"), std::string::npos);
}

}  // namespace
