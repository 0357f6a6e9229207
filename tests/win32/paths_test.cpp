// The settings lie in the user's application data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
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
    // Section and key are found whatever their case; 5 is the fallback, so 120 shows that the
    // stored value was read.
    EXPECT_EQ(GetPrivateProfileInt("HOURMILL", "windowxpos", 5, "hourMill.ini"), 120u);
    const std::string path = paths::SettingsDirectory() + "\\hourMill.ini";
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("WindowXPos=120"), std::string::npos);
}

// Without APPDATA the folder is the system's answer, from the shell, which is loaded only then.
TEST(Settings, LieInTheSystemsApplicationDataFolderWhereTheEnvironmentNamesNone) {
    const char* set = std::getenv("APPDATA");
    ASSERT_NE(set, nullptr);
    // Copied before the variable is changed, as the pointer from getenv may not outlive that.
    const std::string appData = set;
    // An empty value removes the variable in the Microsoft runtime.
    ASSERT_EQ(_putenv("APPDATA="), 0);
    const std::string found = paths::SettingsDirectory();
    // Put back before the comparison, so a mismatch does not leave later tests without APPDATA.
    ASSERT_EQ(_putenv(("APPDATA=" + appData).c_str()), 0);
    const auto lower = [](std::string s) {
        // The cast matters: tolower is undefined for a negative char, which a folder name outside
        // ASCII can hold.
        std::transform(s.begin(), s.end(), s.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return s;
    };
    EXPECT_EQ(lower(found), lower(appData + "\\hourmill"));
}

}  // namespace
