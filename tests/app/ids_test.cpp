// The command and key ids agree across the parts that send and receive them: what the menu and
// the accelerators send, the main window handles; what a Keypad key sends, the engine reports
// as that key.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "app/keypad_table.h"
#include "ids/commands.h"
#include "resources/resources.h"
#include "shell_fixture.h"

namespace {

using namespace ids;
using namespace resources;
using win::AccelTable;
using win::MenuItem;
using win::MenuResource;

void CollectMenuCommands(const MenuItem* items, int count, std::set<unsigned>& ids) {
    for (int i = 0; i < count; ++i) {
        if (items[i].popup) CollectMenuCommands(items[i].popup, items[i].popupCount, ids);
        if (items[i].id != 0) ids.insert(items[i].id);
    }
}

std::set<unsigned> SentCommands() {
    std::set<unsigned> ids;
    const MenuResource* menu = Table().FindMenu("hourMill");
    const AccelTable* table = Table().FindAccelerators("hourMill");
    EXPECT_NE(menu, nullptr);
    EXPECT_NE(table, nullptr);
    if (menu) CollectMenuCommands(menu->items, menu->count, ids);
    if (table) {
        for (int i = 0; i < table->count; ++i) ids.insert(table->entries[i].cmd);
    }
    for (const app::KeyInfo& key : app::kKeys) {
        if (key.message == win::WM_COMMAND) ids.insert(static_cast<unsigned>(key.wParam));
    }
    return ids;
}

TEST(CommandIds, EveryMenuItemAcceleratorAndKeypadCommandIsHandled) {
    for (unsigned id : SentCommands()) {
        EXPECT_TRUE(app::HandlesCommand(static_cast<win::WORD>(id))) << "command " << id;
    }
}

TEST(CommandIds, EveryHandledCommandCanBeSent) {
    const std::set<unsigned> sent = SentCommands();
    for (unsigned id = 1; id <= 0xFFFF; ++id) {
        if (app::HandlesCommand(static_cast<win::WORD>(id))) {
            EXPECT_TRUE(sent.count(id)) << "command " << id << " is handled but never sent";
        }
    }
}

// A name a test can carry: "MPlus", "Digit7", "Colon".
std::string KeyName(int id) {
    const std::string label = app::KeyById(id).label;
    if (label == "M+") return "MPlus";
    if (label.size() == 1 && label[0] >= '0' && label[0] <= '9') return "Digit" + label;
    if (label.size() > 1 || (label[0] >= 'A' && label[0] <= 'Z')) return label;
    switch (label[0]) {
        case ':':
            return "Colon";
        case '.':
            return "Point";
        case '=':
            return "Equals";
        case '+':
            return "Plus";
        case '-':
            return "Minus";
        case '/':
            return "Divide";
        default:
            return "Times";
    }
}

class KeypadIdTest : public shell_test::ShellTest, public ::testing::WithParamInterface<int> {};

// A click goes the way a keystroke does, through the engine, whose report is the one the
// Keypad flashes; a digit typed first gives Back and the memory keys something to act on.
TEST_P(KeypadIdTest, ClickedKeyIsReportedAsItself) {
    Start();
    Type("1");
    ASSERT_TRUE(win::testing::RunUntil([] { return app::CurrentShell().keyFlash == 0; },
                                       win::testing::kPatientMs, app::DeliverMessage));
    // With the timer stopped no tick can end the flash before it is read, however slow the run.
    win::KillTimer(shell.mainWindow, app::kMainTimerId);
    ClickKey(GetParam());
    EXPECT_EQ(app::CurrentShell().keyFlash, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Keys, KeypadIdTest, ::testing::Range(1, kKeyCount + 1),
                         [](const ::testing::TestParamInfo<int>& row) {
                             return KeyName(row.param);
                         });

}  // namespace
