// The running program as a screen reader finds it: the Keypad's keys as push buttons that
// press, the Display as a label, the memory cell, the Tape as a list of its lines, and named
// dialog controls.
#include <algorithm>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/keypad_table.h"
#include "resources/resources.h"
#include "shell_fixture.h"
#include "support/case_name.h"

namespace {

using namespace shell_test;

// Every node below `node` (itself included) that `match` takes, in tree order.
template <typename Match>
void Collect(const wt::AccessibleNode& node, Match&& match,
             std::vector<const wt::AccessibleNode*>& out) {
    if (match(node)) out.push_back(&node);
    for (const wt::AccessibleNode& child : node.children) Collect(child, match, out);
}

class AccessibilityTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        Start();
    }
    std::vector<const wt::AccessibleNode*> Nodes(const std::string& role) {
        tree = wt::AccessibleTree(shell.mainWindow);
        std::vector<const wt::AccessibleNode*> out;
        Collect(
            tree, [&](const wt::AccessibleNode& n) { return n.role == role; }, out);
        return out;
    }
    const wt::AccessibleNode* Node(const std::string& role, const std::string& name) {
        for (const wt::AccessibleNode* n : Nodes(role)) {
            if (n->name == name) return n;
        }
        return nullptr;
    }
    bool Press(const std::string& label) {
        const bool pressed = wt::DoAccessibleAction(shell.mainWindow, "PushButton", label, "Press");
        Run();
        return pressed;
    }
    // A Tape line as a reader is given it: without the blanks around it.
    std::string Trimmed(int index) {
        const std::string line = wt::ListboxLine(shell.tape, index);
        const std::size_t first = line.find_first_not_of(' ');
        if (first == std::string::npos) return "";
        return line.substr(first, line.find_last_not_of(' ') - first + 1);
    }
    wt::AccessibleNode tree;
};

TEST_F(AccessibilityTest, TheKeysAreTwentySevenPushButtonsNamedByTheirLabels) {
    std::set<std::string> expected;
    for (const app::KeyInfo& key : app::kKeys) expected.insert(key.label);
    std::set<std::string> found;
    for (const wt::AccessibleNode* n : Nodes("PushButton")) {
        found.insert(n->name);
        EXPECT_EQ(n->actions, std::vector<std::string>{"Press"}) << n->name;
    }
    EXPECT_EQ(Nodes("PushButton").size(), 27u);
    EXPECT_EQ(found, expected);
    // Read row by row: the first row, then "MC" and "7".
    std::vector<std::string> order;
    for (const wt::AccessibleNode* n : Nodes("PushButton")) order.push_back(n->name);
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 6),
              (std::vector<std::string>{"C", "CE", "Back", "/", "MC", "7"}));
}

struct PressCase {
    std::vector<const char*> keys;
    const char* display;
    friend void PrintTo(const PressCase& c, std::ostream* os) {
        for (const char* k : c.keys) *os << k << " ";
    }
};

class KeyPressTest : public AccessibilityTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(KeyPressTest, APressReachesTheCalculatorAsAClickDoes) {
    for (const char* key : GetParam().keys) ASSERT_TRUE(Press(key)) << key;
    EXPECT_EQ(Display(), GetParam().display);
    const wt::AccessibleNode* display = Node("StaticText", GetParam().display);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->value, GetParam().display);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, KeyPressTest,
    ::testing::Values(PressCase{{"7"}, "7"}, PressCase{{"1", ":", "3", "0"}, "1:30"},
                      PressCase{{"4", "5", "Back"}, "4"},
                      PressCase{{"1", ":", "3", "0", "+", "4", "5", "="}, ":02:15"},
                      PressCase{{"9", "CE"}, "0"}, PressCase{{"2", "Hours"}, "2:00:00"}),
    test_support::PrintedName());

TEST_F(AccessibilityTest, NothingElseIsPressedAndALabelHasNoPress) {
    EXPECT_FALSE(wt::DoAccessibleAction(shell.mainWindow, "PushButton", "Memory", "Press"));
    EXPECT_FALSE(wt::DoAccessibleAction(shell.mainWindow, "StaticText", "Memory", "Press"));
    EXPECT_FALSE(wt::DoAccessibleAction(shell.mainWindow, "PushButton", "7", "Open"));
    Run();
    EXPECT_EQ(Display(), "0");
}

TEST_F(AccessibilityTest, TheMemoryCellSaysWhetherTheMemoryHoldsAValue) {
    wt::ListenAsScreenReader();
    const wt::AccessibleNode* cell = Node("StaticText", "Memory");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->value, "");
    ASSERT_TRUE(Press("7"));
    ASSERT_TRUE(Press("MS"));
    cell = Node("StaticText", "Memory");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->value, "M");
    const auto& events = wt::AccessibleEvents();
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const wt::AccessibleEventRecord& e) {
        return e.type == "ValueChanged" && e.name == "Memory" && e.value == "M";
    }));
    ASSERT_TRUE(Press("MC"));
    EXPECT_EQ(Node("StaticText", "Memory")->value, "");
}

TEST_F(AccessibilityTest, TheDisplayTellsItsNewText) {
    wt::ListenAsScreenReader();
    Type("1:3");
    const auto& events = wt::AccessibleEvents();
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const wt::AccessibleEventRecord& e) {
        return e.type == "ValueChanged" && e.role == "StaticText" && e.value == "1:3";
    }));
}

TEST_F(AccessibilityTest, TheTapeIsAListOfItsLinesWithTheSelectedOneReportedWhileBrowsing) {
    Type("1+2=");
    const std::vector<const wt::AccessibleNode*> lists = Nodes("List");
    ASSERT_EQ(lists.size(), 1u);
    const wt::AccessibleNode& list = *lists[0];
    EXPECT_EQ(list.name, "Tape");
    const int count = SendMessage(shell.tape, LB_GETCOUNT, 0, 0);
    ASSERT_EQ(static_cast<int>(list.children.size()), count);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(list.children[static_cast<std::size_t>(i)].role, "ListItem");
    }
    EXPECT_EQ(list.children[14].name, "UNTITLED");
    EXPECT_EQ(list.children[15].name, "1 +");

    wt::ListenAsScreenReader();
    Type(" ");  // browsing starts on the last line
    wt::PressKey(VK_UP);
    Run();
    const int selected = SendMessage(shell.tape, LB_GETCURSEL, 0, 0);
    ASSERT_EQ(selected, 17);
    std::vector<std::string> reported;
    for (const wt::AccessibleEventRecord& e : wt::AccessibleEvents()) {
        if (e.type == "Selection" && e.role == "ListItem") reported.push_back(e.name);
    }
    EXPECT_EQ(reported, (std::vector<std::string>{Trimmed(18), Trimmed(17)}));
    const std::vector<const wt::AccessibleNode*> now = Nodes("List");
    ASSERT_EQ(now.size(), 1u);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(now[0]->children[static_cast<std::size_t>(i)].selected, i == selected) << i;
    }
}

BOOL EndOnCommand(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message == WM_COMMAND || message == WM_CLOSE) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    return message == WM_INITDIALOG;
}

struct DialogCase {
    const char* name;
    UINT command;  // the menu command that opens it; 0: opened by itself
    friend void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }
};

class DialogNamesTest : public AccessibilityTest,
                        public ::testing::WithParamInterface<DialogCase> {};

// As the program opens it, with what its procedure writes into it.
TEST_P(DialogNamesTest, EveryControlHasAName) {
    const DialogCase& c = GetParam();
    ASSERT_NE(resources::Table().FindDialog(c.name), nullptr)
        << "the program has no dialog " << c.name;
    // The time-zone dialog opens on a zone list, wherever the test runs.
    test_support::TempDir zones;
    { std::ofstream(zones.At("ZONES.TZT"), std::ios::binary) << "Paris +1\nTokyo +9\n"; }
    WriteSettings("[hourMill]\nTZFilePath=" + zones.At("ZONES.TZT") + "\nTZFile=ZONES.TZT\n");
    std::vector<wt::AccessibleNode> controls;
    wt::WhenDialogShown([&](HWND dialog) {
        controls = wt::AccessibleTree(dialog).children;
        EndDialog(dialog, 0);
    });
    if (c.command != 0) {
        wt::ChooseMenuItem(shell.mainWindow, c.command);
        Run();
    } else {
        ASSERT_EQ(DialogBox(HINSTANCE{1}, c.name, shell.mainWindow, EndOnCommand), 0);
    }
    ASSERT_FALSE(controls.empty());
    for (const wt::AccessibleNode& node : controls) {
        EXPECT_NE(node.name.find_first_not_of(' '), std::string::npos)
            << node.role << " '" << node.name << "'";
    }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogNamesTest,
                         ::testing::Values(DialogCase{"ABOUTBOX", ids::kCmdAbout},
                                           DialogCase{"TZTIME", ids::kCmdTimeZones},
                                           DialogCase{"CLOCK", ids::kCmdClockCalculator},
                                           DialogCase{"ABORTDLG", 0}),
                         test_support::PrintedName());

}  // namespace
