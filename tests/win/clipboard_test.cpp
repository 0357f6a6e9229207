// Global memory blocks and the desktop's clipboard as text in the Windows character set.

#include <cstring>
#include <optional>
#include <string>

#include "platform_fixture.h"

namespace wintest {
namespace {

using WinClipboardTest = PlatformTest;

// A block holding the bytes and their terminator, as the program's Copy makes it.
HGLOBAL TextBlock(const std::string& bytes) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size() + 1));
    if (block == HGLOBAL{}) return block;
    auto* p = static_cast<char*>(GlobalLock(block));
    std::memcpy(p, bytes.c_str(), bytes.size() + 1);
    GlobalUnlock(block);
    return block;
}

// What the program reads with Paste: the clipboard's text as bytes, or nullopt for none.
std::optional<std::string> PasteText(HWND hwnd) {
    if (!OpenClipboard(hwnd)) return std::nullopt;
    std::optional<std::string> text;
    if (HGLOBAL data = GetClipboardData(CF_TEXT); data != HGLOBAL{}) {
        const auto* p = static_cast<const char*>(GlobalLock(data));
        if (p) text = std::string(p);
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

TEST_F(WinClipboardTest, BlocksAreZeroedCountTheirLocksAndFailWhenTold) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 50);
    ASSERT_NE(block, HGLOBAL{});
    auto* p = static_cast<unsigned char*>(GlobalLock(block));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(p[i], 0) << i;
    EXPECT_EQ(GlobalLock(block), p);   // it never moves
    EXPECT_TRUE(GlobalUnlock(block));  // still locked once
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GlobalFree(block), HGLOBAL{});
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GlobalFree(block), block);  // not a block any more

    win::testing::FailNextGlobalAlloc();
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 50), HGLOBAL{});
    HGLOBAL next = GlobalAlloc(GMEM_MOVEABLE, 50);
    EXPECT_NE(next, HGLOBAL{});
    win::testing::FailNextGlobalLock();
    EXPECT_EQ(GlobalLock(next), nullptr);
    EXPECT_NE(GlobalLock(next), nullptr);
}

TEST_F(WinClipboardTest, TextCrossesInTheWindowsCharacterSetBothWays) {
    HWND hwnd = MainWindow();
    // Copy: bytes of code page 1252 become the desktop's Unicode text.
    HGLOBAL block = TextBlock("caf\xE9 1:30:00 +\0ignored");
    ASSERT_TRUE(OpenClipboard(hwnd));
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_NE(SetClipboardData(CF_TEXT, block), HGLOBAL{});
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(win::testing::ClipboardText(), "caf\xC3\xA9 1:30:00 +");
    EXPECT_EQ(GlobalLock(block), nullptr);  // the clipboard took the block and let it go
    EXPECT_EQ(PasteText(hwnd), "caf\xE9 1:30:00 +");

    // Paste: what the set cannot hold reads as one '?' a character.
    win::testing::SetClipboardText("\xC3\xA9t\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC 5\xE2\x82\xAC");
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(PasteText(hwnd), "\xE9t\xE9 ?? 5\x80");
}

TEST_F(WinClipboardTest, APictureAloneIsNoTextAndAnEmptiedClipboardHoldsNothing) {
    HWND hwnd = MainWindow();
    win::testing::SetClipboardImageOnly();
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(PasteText(hwnd), std::nullopt);

    win::testing::SetClipboardText("12");
    ASSERT_TRUE(OpenClipboard(hwnd));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
}

TEST_F(WinClipboardTest, TheClipboardOpensOnceAtATimeAndOnlyOpenItCanBeUsed) {
    HWND hwnd = MainWindow();
    win::testing::SetClipboardText("5400");
    EXPECT_EQ(GetClipboardData(CF_TEXT), HGLOBAL{});
    HGLOBAL block = TextBlock("1");
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), HGLOBAL{});  // the caller keeps its block
    EXPECT_NE(GlobalLock(block), nullptr);
    EXPECT_FALSE(CloseClipboard());

    ASSERT_TRUE(OpenClipboard(hwnd));
    EXPECT_FALSE(OpenClipboard(hwnd));
    HGLOBAL data = GetClipboardData(CF_TEXT);
    ASSERT_NE(data, HGLOBAL{});
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(data)), "5400");
    CloseClipboard();
    EXPECT_EQ(GlobalLock(data), nullptr);  // the clipboard's block lasted until it closed
    EXPECT_EQ(win::testing::ClipboardText(), "5400");

    win::testing::FailNextOpenClipboard();
    EXPECT_FALSE(OpenClipboard(hwnd));
    EXPECT_TRUE(OpenClipboard(hwnd));
    CloseClipboard();
}

}  // namespace
}  // namespace wintest
