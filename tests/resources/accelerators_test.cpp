/*
 * Checks the program's accelerator table and the menu texts that name its keys. One test compares
 * the table with a list written out here, entry by entry and in order. The other walks the menu
 * tree and, for each item that shows a key after a tab, builds that key's name from the table and
 * compares the two strings.
 */
#include "resources/resources.h"

#include <gtest/gtest.h>

#include <string>

#include "ids/commands.h"

namespace {

using namespace ids;
using namespace resources;
using win::AccelEntry;
using win::AccelTable;
using win::FALT;
using win::FCONTROL;
using win::FSHIFT;
using win::FVIRTKEY;

const win::AccelTable* FindAccelerators(const char* name) {
    return resources::Table().FindAccelerators(name);
}

// The name a person reads for an accelerator: "Ctrl+N" for character 14, "Alt+F4".
std::string KeyName(const AccelEntry& entry) {
    if ((entry.flags & FVIRTKEY) == 0) {
        // Without FVIRTKEY the key is a character code, and 1 to 26 are the control characters: 14
        // added to '@' (64) gives 78, the letter N.
        if (entry.key >= 1 && entry.key <= 26)
            return "Ctrl+" + std::string(1, char('@' + entry.key));
        return std::string(1, static_cast<char>(entry.key));
    }
    std::string name;
    if (entry.flags & FCONTROL) name += "Ctrl+";
    if (entry.flags & FSHIFT) name += "Shift+";
    if (entry.flags & FALT) name += "Alt+";
    // Virtual keys 0x70 to 0x7B are F1 to F12: 0x73 less 0x6F gives F4.
    if (entry.key >= 0x70 && entry.key <= 0x7B)
        return name + "F" + std::to_string(entry.key - 0x6F);
    return name + "VK " + std::to_string(entry.key);
}

TEST(Accelerators, HourMillTableInOrder) {
    const AccelTable* table = FindAccelerators("hourMill");
    ASSERT_NE(table, nullptr);
    struct Expected {
        unsigned char flags;
        unsigned short key;
        unsigned short cmd;
    };
    const Expected expected[] = {
        {FVIRTKEY | FALT, 0x73, kCmdExit},   // Alt+F4, Exit
        {0, 14, kCmdNewTape},                // Ctrl+N, New Tape
        {0, 15, kCmdOpenTape},               // Ctrl+O, Open Tape
        {0, 19, kCmdMemoryStore},            // Ctrl+S, memory store
        {0, 12, kCmdMemoryClear},            // Ctrl+L, memory clear
        {0, 18, kCmdMemoryRecall},           // Ctrl+R, memory recall
        {0, 16, kCmdMemoryAdd},              // Ctrl+P, memory add
        {0, 3, kCmdCopy},                    // Ctrl+C, Copy
        {0, 22, kCmdPaste},                  // Ctrl+V, Paste
        {FVIRTKEY, 0x70, kCmdHelpContents},  // F1, Help contents
    };
    // Must end the test on a mismatch, as the loop runs to the table's count and a longer table
    // would index past the end of expected.
    ASSERT_EQ(table->count, static_cast<int>(std::size(expected)));
    for (int i = 0; i < table->count; ++i) {
        const AccelEntry& entry = table->entries[i];
        const Expected& want = expected[i];
        EXPECT_EQ(entry.flags, want.flags) << "entry " << i;
        EXPECT_EQ(entry.key, want.key) << "entry " << i;
        EXPECT_EQ(entry.cmd, want.cmd) << "entry " << i;
    }
}

// Goes into popups first and adds to one shown counter across all levels.
void CheckShownKeys(const win::MenuItem* items, int count, const AccelTable& table, int& shown) {
    for (int i = 0; i < count; ++i) {
        const win::MenuItem& item = items[i];
        if (item.popup != nullptr) CheckShownKeys(item.popup, item.popupCount, table, shown);
        if (item.text == nullptr) continue;
        const std::string text = item.text;
        const std::size_t tab = text.find('\t');
        if (tab == std::string::npos) continue;
        ++shown;
        std::string found;
        for (int k = 0; k < table.count; ++k) {
            // The last entry with the item's command wins; with none, found stays empty and fails
            // against any key shown.
            if (table.entries[k].cmd == item.id) found = KeyName(table.entries[k]);
        }
        EXPECT_EQ(found, text.substr(tab + 1)) << "menu item " << item.id;
    }
}

// A key shown in a menu item must be the key that gives the item's command.
TEST(Accelerators, KeysShownInTheMenuGiveTheirCommands) {
    const AccelTable* table = FindAccelerators("hourMill");
    const win::MenuResource* menu = resources::Table().FindMenu("hourMill");
    ASSERT_NE(table, nullptr);
    ASSERT_NE(menu, nullptr);
    int shown = 0;
    CheckShownKeys(menu->items, menu->count, *table, shown);
    // Guards against passing when no item showed a key and nothing was compared.
    EXPECT_GT(shown, 0);
}

}  // namespace
