// The running program as a screen reader finds it: the Keypad's keys as push buttons that
// press, the Display as a label, the memory cell, the Tape as a list of its lines, and named
// dialog controls.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/keypad_table.h"
#include "clock_dialog/clock_dialog.h"
#include "resources/resources.h"
#include "shell_fixture.h"
#include "support/case_name.h"
#include "zones_dialog/tz_dialog.h"

namespace {

using namespace shell_test;

// Every node below `node` (itself included) that `match` takes, in tree order.
template <typename Match>
void Collect(const wt::AccessibleNode& node, Match&& match,
             std::vector<const wt::AccessibleNode*>& out) {
    // A node goes in before its children, which gives the order the key test compares. The
    // pointers lead into the tree itself, so they are good only while that tree is alive and
    // unchanged.
    if (match(node)) out.push_back(&node);
    for (const wt::AccessibleNode& child : node.children) Collect(child, match, out);
}

// Starts the program for each test and reads it through a snapshot of its accessible tree. Nodes()
// and Node() both replace the one snapshot in `tree`, so a pointer from an earlier call must not
// be used after a later one; keep copies of the strings instead.
class AccessibilityTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        Start();
    }
    // The result points into `tree`, which is why the tree is stored in the fixture and not in a
    // local: a local would be gone before the caller looked at the nodes.
    std::vector<const wt::AccessibleNode*> Nodes(const std::string& role) {
        tree = wt::AccessibleTree(shell.mainWindow);
        std::vector<const wt::AccessibleNode*> out;
        Collect(
            tree, [&](const wt::AccessibleNode& n) { return n.role == role; }, out);
        return out;
    }
    // Takes the first node in tree order whose role and name both match exactly; null when there
    // is none, so callers assert on it before reading its value.
    const wt::AccessibleNode* Node(const std::string& role, const std::string& name) {
        for (const wt::AccessibleNode* n : Nodes(role)) {
            if (n->name == name) return n;
        }
        return nullptr;
    }
    // The answer is the action's own, taken before Run() lets the program work on it. Tests read
    // the Display only after this returns, when the press has had its effect.
    bool Press(const std::string& label) {
        const bool pressed = wt::DoAccessibleAction(shell.mainWindow, "PushButton", label, "Press");
        Run();
        return pressed;
    }
    // A Tape line as a reader is given it: without the blanks around it.
    std::string Trimmed(int index) {
        const std::string line = wt::ListboxLine(shell.tape, index);
        const std::size_t first = line.find_first_not_of(' ');
        // A blank line has no first character to cut from, and substr would throw on npos.
        if (first == std::string::npos) return "";
        return line.substr(first, line.find_last_not_of(' ') - first + 1);
    }
    // The snapshot that the pointers from Nodes() and Node() lead into.
    wt::AccessibleNode tree;
};

TEST_F(AccessibilityTest, TheKeysAreTwentySevenPushButtonsNamedByTheirLabels) {
    std::set<std::string> expected;
    // The expected names come from the program's own key table, so a key renamed there needs no
    // change here.
    for (const app::KeyInfo& key : app::kKeys) expected.insert(key.label);
    std::set<std::string> found;
    for (const wt::AccessibleNode* n : Nodes("PushButton")) {
        found.insert(n->name);
        EXPECT_EQ(n->actions, std::vector<std::string>{"Press"}) << n->name;
    }
    // The sets merge equal names, so the number of buttons is checked on its own; two keys with
    // one label would otherwise pass unseen.
    EXPECT_EQ(Nodes("PushButton").size(), 27u);
    EXPECT_EQ(found, expected);
    // Read row by row: the first row, then "MC" and "7".
    std::vector<std::string> order;
    for (const wt::AccessibleNode* n : Nodes("PushButton")) order.push_back(n->name);
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 6),
              (std::vector<std::string>{"C", "CE", "Back", "/", "MC", "7"}));
}

// Keys to press, by label and in order, and the text the Display must then show. GoogleTest prints
// a case through PrintTo, as its keys.
struct PressCase {
    std::vector<const char*> keys;
    const char* display;
    friend void PrintTo(const PressCase& c, std::ostream* os) {
        for (const char* k : c.keys) *os << k << " ";
    }
};

class KeyPressTest : public AccessibilityTest, public ::testing::WithParamInterface<PressCase> {};

// The result is checked twice, in the Display itself and in the label a reader is given. The label
// is found by its name, which is the shown text, and its value must be that text too.
TEST_P(KeyPressTest, APressReachesTheCalculatorAsAClickDoes) {
    for (const char* key : GetParam().keys) ASSERT_TRUE(Press(key)) << key;
    EXPECT_EQ(Display(), GetParam().display);
    const wt::AccessibleNode* display = Node("StaticText", GetParam().display);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->value, GetParam().display);
}

// The sum reads its entries as minutes and seconds: 1:30 is 90 seconds, 45 more make 135, shown as
// :02:15.
INSTANTIATE_TEST_SUITE_P(
    Presses, KeyPressTest,
    ::testing::Values(PressCase{{"7"}, "7"}, PressCase{{"1", ":", "3", "0"}, "1:30"},
                      PressCase{{"4", "5", "Back"}, "4"},
                      PressCase{{"1", ":", "3", "0", "+", "4", "5", "="}, ":02:15"},
                      PressCase{{"9", "CE"}, "0"}, PressCase{{"2", "Hours"}, "2:00:00"}),
    test_support::PrintedName());

TEST_F(AccessibilityTest, NothingElseIsPressedAndALabelHasNoPress) {
    // Each call gets one thing wrong: a label's name under the button role, the press on a label,
    // and an action a key does not have. The Display still at 0 shows that the last one did not
    // press the 7.
    EXPECT_FALSE(wt::DoAccessibleAction(shell.mainWindow, "PushButton", "Memory", "Press"));
    EXPECT_FALSE(wt::DoAccessibleAction(shell.mainWindow, "StaticText", "Memory", "Press"));
    EXPECT_FALSE(wt::DoAccessibleAction(shell.mainWindow, "PushButton", "7", "Open"));
    Run();
    EXPECT_EQ(Display(), "0");
}

TEST_F(AccessibilityTest, TheMemoryCellSaysWhetherTheMemoryHoldsAValue) {
    // Listening starts before the presses, since the change to M is looked for among the recorded
    // events.
    wt::ListenAsScreenReader();
    const wt::AccessibleNode* cell = Node("StaticText", "Memory");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->value, "");
    ASSERT_TRUE(Press("7"));
    ASSERT_TRUE(Press("MS"));
    // The node found before still holds the old value, being part of a snapshot, so the cell is
    // looked up again.
    cell = Node("StaticText", "Memory");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->value, "M");
    const auto& events = wt::AccessibleEvents();
    // The key presses may report other changes as well, so the event is searched for and not
    // expected at a fixed place.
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
    // Only the text after the last character is required; reports of the texts on the way to it
    // are allowed.
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const wt::AccessibleEventRecord& e) {
        return e.type == "ValueChanged" && e.role == "StaticText" && e.value == "1:3";
    }));
}

// The blank lead-in lines of a new Tape say nothing: the list starts at the title line.
constexpr int kLeadIn = 14;

TEST_F(AccessibilityTest, TheTapeIsAListOfItsLinesFromTheTitleLine) {
    Type("1+2=");
    const std::vector<const wt::AccessibleNode*> lists = Nodes("List");
    ASSERT_EQ(lists.size(), 1u);
    const wt::AccessibleNode& list = *lists[0];
    EXPECT_EQ(list.name, "Tape");
    const int count = SendMessage(shell.tape, LB_GETCOUNT, 0, 0);
    ASSERT_EQ(Trimmed(kLeadIn - 1), "");
    ASSERT_EQ(static_cast<int>(list.children.size()), count - kLeadIn);
    std::vector<std::string> names;
    for (const wt::AccessibleNode& item : list.children) {
        EXPECT_EQ(item.role, "ListItem");
        names.push_back(item.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"UNTITLED", "1 +", "2 =", ":03 T", ""}));
    // Browsing, the selected line is the selected item.
    Type(" ");
    wt::PressKey(VK_UP);
    Run();
    const int selected = SendMessage(shell.tape, LB_GETCURSEL, 0, 0);
    // Browsing starts on the last line, 18, and the arrow goes up to 17, the line of the total.
    ASSERT_EQ(selected, 17);
    const std::vector<const wt::AccessibleNode*> now = Nodes("List");
    ASSERT_EQ(now.size(), 1u);
    // `list` was a node of the tree Nodes() has just replaced.
    ASSERT_EQ(now[0]->children.size(), names.size());
    for (int i = 0; i < count - kLeadIn; ++i) {
        EXPECT_EQ(now[0]->children[static_cast<std::size_t>(i)].selected, i + kLeadIn == selected)
            << i;
    }
}

TEST_F(AccessibilityTest, TheSelectedTapeLineIsReportedWhileBrowsing) {
    Type("1+2=");
    // This has to come before the blank that starts browsing, or the report of the first selected
    // line would be missed.
    wt::ListenAsScreenReader();
    Type(" ");  // browsing starts on the last line
    wt::PressKey(VK_UP);
    Run();
    ASSERT_EQ(SendMessage(shell.tape, LB_GETCURSEL, 0, 0), 17);
    std::vector<std::string> reported;
    for (const wt::AccessibleEventRecord& e : wt::AccessibleEvents()) {
        if (e.type == "Selection" && e.role == "ListItem") reported.push_back(e.name);
    }
    EXPECT_EQ(reported, (std::vector<std::string>{Trimmed(18), Trimmed(17)}));
}

TEST_F(AccessibilityTest, TheMainWindowIsAFrameNamedByItsCaption) {
    const wt::AccessibleNode top = wt::AccessibleTree(shell.mainWindow);
#ifdef _WIN32
    // A reader starts on the client of the system's frame, which names and frames it itself.
    EXPECT_EQ(top.role, "Client");
#else
    // Here the tree starts at the window itself, so its caption can be checked as well as its
    // role.
    EXPECT_EQ(top.role, "Window");
    EXPECT_EQ(top.name, "HourMill");
#endif
}

#ifndef _WIN32
// (Under Wine the system gives a menu bar no objects a reader could walk: its accessibility
// knows only windows and their clients.)
TEST_F(AccessibilityTest, AMenuItemIsNamedByItsTextWithItsKeyAsKeyBinding) {
    struct Item {
        const char* name;
        const char* key;
    };
    for (const Item& item : {Item{"New Tape", "Ctrl+N"}, Item{"Open Tape...", "Ctrl+O"},
                             Item{"Exit", "Alt+F4"}, Item{"Copy", "Ctrl+C"}}) {
        // Each lookup replaces the snapshot, so the node is used up within its own turn of the
        // loop.
        const wt::AccessibleNode* node = Node("MenuItem", item.name);
        ASSERT_NE(node, nullptr) << item.name;
        EXPECT_EQ(node->keyBinding, item.key) << item.name;
    }
    // In a menu's text an ampersand marks the access key and a tab sets off the shortcut. Neither
    // belongs in a spoken name, and this holds for every item, not just the four above.
    for (const wt::AccessibleNode* n : Nodes("MenuItem")) {
        EXPECT_EQ(n->name.find('\t'), std::string::npos) << n->name;
        EXPECT_EQ(n->name.find('&'), std::string::npos) << n->name;
    }
}
#endif

// The procedure for a template the test opens without the program's own one. It ends with 0, the
// result Open() expects from DialogBox, and answers TRUE to WM_INITDIALOG so that the system sets
// the first focus.
BOOL EndOnCommand(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message == WM_COMMAND || message == WM_CLOSE) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    return message == WM_INITDIALOG;
}

// The role a reader is given for each kind of control a template holds.
std::string RoleOf(win::ControlKind kind) {
    using K = win::ControlKind;
    // A kind with no case here falls through to the question mark, so a template that uses one
    // shows up as a difference in the comparison of roles. Vertical scroll bars count as spin
    // boxes because the dialogs use them as spins.
    switch (kind) {
        case K::Icon:
            return "Graphic";
        case K::StaticCentred:
        case K::StaticLeft:
        case K::StaticRight:
            return "StaticText";
        case K::PushButton:
        case K::DefPushButton:
            return "PushButton";
        case K::ListBox:
            return "List";
        case K::ComboDropDownList:
            return "ComboBox";
        case K::CheckBox:
            return "CheckBox";
        case K::GroupBox:
            return "Grouping";
        case K::Frame:
        case K::GreyRect:
            return "Separator";
        case K::ScrollBarVert:
            return "SpinBox";
    }
    return "?";
}

// What the dialog's loop does with what a reader's action queued.
void RunDialog(HWND d) {
    wt::RunUntilIdle([d](MSG& m) {
        // The dialog gets the first look at messages for itself and its direct children, which is
        // what makes Tab move the focus. A message it takes is already translated and dispatched,
        // so it must not go through the two calls below again.
        if ((m.hwnd == d || wt::GetParent(m.hwnd) == d) && IsDialogMessage(d, &m)) return;
        TranslateMessage(&m);
        DispatchMessage(&m);
    });
}

// Looks only at direct children, and gives the first when several share a role and a name. The
// pointer leads into `dialog`, so the caller keeps that tree in a variable for as long as it uses
// the result.
const wt::AccessibleNode* Child(const wt::AccessibleNode& dialog, const std::string& role,
                                const std::string& name) {
    for (const wt::AccessibleNode& c : dialog.children) {
        if (c.role == role && c.name == name) return &c;
    }
    return nullptr;
}

// A dialog by its template name, with the way to open it. The environment is read when a case is
// built, so the variable has to be set before the test program starts.
struct DialogCase {
    const char* name;
    UINT command;  // the menu command that opens it; 0: opened by itself
    // Pictures of each Tab stop for a person to look at, in the current folder.
    bool screenshots = std::getenv("HOURMILL_FOCUS_SHOTS") != nullptr;
    friend void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }
};

// Runs a test's checks inside an open modal dialog. The zone list and the settings naming it are
// written first, as the time-zone dialog reads both while it initialises.
class DialogReaderTest : public AccessibilityTest {
  protected:
    // Opens the dialog as the program does and runs `whileOpen` once it is shown; the dialog
    // is ended afterwards.
    void Open(const DialogCase& c, const std::function<void(HWND)>& whileOpen) {
        // The time-zone dialog opens on a zone list, wherever the test runs.
        WriteSettings("[hourMill]\nTZFilePath=" + zones.At("ZONES.TZT") + "\nTZFile=ZONES.TZT\n");
        { std::ofstream(zones.At("ZONES.TZT"), std::ios::binary) << "Paris +1\nTokyo +9\n"; }
        // The callback is registered before the dialog is opened because a modal dialog keeps
        // control until it ends, leaving no later point to check it from.
        bool shown = false;
        wt::WhenDialogShown([&](HWND dialog) {
            shown = true;
            whileOpen(dialog);
            // A failed ASSERT in `whileOpen` leaves only that function, so the dialog is still
            // ended here and the test cannot hang in it. The dialog may also have ended by itself,
            // hence the check.
            if (wt::IsWindow(dialog)) EndDialog(dialog, 0);
        });
        if (c.command != 0) {
            wt::ChooseMenuItem(shell.mainWindow, c.command);
            Run();
        } else {
            ASSERT_EQ(DialogBox(HINSTANCE{1}, c.name, shell.mainWindow, EndOnCommand), 0);
        }
        // The checks live in the callback; without this a dialog that never opened would pass with
        // nothing checked.
        EXPECT_TRUE(shown) << c.name;
    }
    // The folder of the zone list, kept as a member so that it lasts while the dialog is open. It
    // shares its name with the namespace, which does no harm to zones::kZone1Daylight and the
    // like: before a :: the language looks only for namespaces and types.
    test_support::TempDir zones;
};

class EveryDialogTest : public DialogReaderTest,
                        public ::testing::WithParamInterface<DialogCase> {};

// Each template control is one object of the role its kind gives, named by its own text or the
// label beside it; the dialog itself a dialog named by its caption.
TEST_P(EveryDialogTest, IsADialogWhoseControlsHaveTheirRolesAndNames) {
    const DialogCase& c = GetParam();
    const win::DialogTemplate* tmpl = resources::Table().FindDialog(c.name);
    ASSERT_NE(tmpl, nullptr) << "the program has no dialog " << c.name;
    wt::AccessibleNode dialog;
    // The tree is copied out while the dialog is open; the checks below work on the copy after it
    // has closed.
    Open(c, [&](HWND d) { dialog = wt::AccessibleTree(d); });
    EXPECT_EQ(dialog.role, "Dialog");
    // (The time-zone dialog adds its zone list's name.)
    EXPECT_EQ(dialog.name.rfind(tmpl->caption, 0), 0u) << dialog.name;
    // Multisets compare how many controls there are of each role while leaving their order open.
    std::multiset<std::string> expected;
    for (int i = 0; i < tmpl->count; ++i) expected.insert(RoleOf(tmpl->controls[i].kind));
    std::multiset<std::string> found;
    for (const wt::AccessibleNode& node : dialog.children) {
        found.insert(node.role);
        if (node.role == "Separator") continue;
        // An empty name and one of blanks alone both give npos, so either fails.
        EXPECT_NE(node.name.find_first_not_of(' '), std::string::npos)
            << node.role << " '" << node.name << "'";
    }
    EXPECT_EQ(found, expected);
    // A control with a text of its own is named by it.
    for (int i = 0; i < tmpl->count; ++i) {
        const win::DialogControl& control = tmpl->controls[i];
        const std::string role = RoleOf(control.kind);
        // Texts and pictures had their names checked for content above, and separators are only
        // counted; the remaining kinds must carry the template's text exactly.
        if (!control.text || role == "StaticText" || role == "Graphic" || role == "Separator") {
            continue;
        }
        EXPECT_NE(Child(dialog, role, control.text), nullptr) << role << " " << control.text;
    }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, EveryDialogTest,
                         ::testing::Values(DialogCase{"ABOUTBOX", ids::kCmdAbout},
                                           DialogCase{"TZTIME", ids::kCmdTimeZones},
                                           DialogCase{"CLOCK", ids::kCmdClockCalculator},
                                           DialogCase{"ABORTDLG", 0}),
                         test_support::PrintedName());

TEST_F(DialogReaderTest, TheTimeZonesDropDownListsAreNamedByTheirLabelsAndShowTheirEntry) {
    Open({"TZTIME", ids::kCmdTimeZones}, [&](HWND d) {
        const wt::AccessibleNode dialog = wt::AccessibleTree(d);
        const wt::AccessibleNode* zone1 = Child(dialog, "ComboBox", "Zone 1:");
        const wt::AccessibleNode* zone2 = Child(dialog, "ComboBox", "Zone 2:");
        ASSERT_NE(zone1, nullptr);
        ASSERT_NE(zone2, nullptr);
        // The settings written by Open() hold no zone index, so the dialog falls back on its
        // defaults: entry 0 for zone 1 and entry 1 for zone 2.
        EXPECT_EQ(zone1->value, "Paris +1");
        EXPECT_EQ(zone2->value, "Tokyo +9");
        EXPECT_NE(Child(dialog, "Grouping", "Zone 1 Calculated Time"), nullptr);
        EXPECT_NE(Child(dialog, "Grouping", "Zone 2 Current Time"), nullptr);
    });
}

// A spin's value is the field of its clock it sets; increasing and decreasing it do what its
// arrows do, and a reader hears the new value.
struct SpinCase {
    // The spin's accessible name, by which it is both found and acted on.
    const char* spin;
    const char* action;
    const char* value;  // before
    const char* after;  // the spin's value after
    const char* clock;  // the clock's text after
    // The control whose window text is compared with `clock`.
    int clockId;
    friend void PrintTo(const SpinCase& c, std::ostream* os) { *os << c.spin << " " << c.action; }
};

class ClockSpinTest : public DialogReaderTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(ClockSpinTest, AnActionOfTheSpinReachesTheClock) {
    const SpinCase& c = GetParam();
    Open({"CLOCK", ids::kCmdClockCalculator}, [&](HWND d) {
        const wt::AccessibleNode before = wt::AccessibleTree(d);
        const wt::AccessibleNode* spin = Child(before, "SpinBox", c.spin);
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(spin->value, c.value);
        std::vector<std::string> actions(spin->actions.begin(), spin->actions.end());
        EXPECT_NE(std::find(actions.begin(), actions.end(), "Increase"), actions.end());
        EXPECT_NE(std::find(actions.begin(), actions.end(), "Decrease"), actions.end());
        // Started only now, so that what was reported while the dialog opened cannot pass for an
        // answer to the action.
        wt::ListenAsScreenReader();
        ASSERT_TRUE(wt::DoAccessibleAction(d, "SpinBox", c.spin, c.action));
        // The action only queues its work; the clock and the spin are read after the queue has
        // been emptied.
        RunDialog(d);
        char text[64];
        wt::GetWindowText(GetDlgItem(d, c.clockId), text, sizeof text);
        EXPECT_EQ(std::string(text), c.clock);
        // `spin` still points into the tree from before the action, so it is set anew from a fresh
        // one.
        const wt::AccessibleNode after = wt::AccessibleTree(d);
        spin = Child(after, "SpinBox", c.spin);
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(spin->value, c.after);
        bool heard = false;
        bool clockHeard = false;
        // One action must give two reports, the spin's new value and the clock's new text, in
        // either order. The clock is recognised by name, since a label is named by the text it
        // shows.
        for (const wt::AccessibleEventRecord& e : wt::AccessibleEvents()) {
            heard |= e.type == "ValueChanged" && e.role == "SpinBox" && e.value == c.after;
            clockHeard |= e.type == "ValueChanged" && e.role == "StaticText" && e.name == c.clock;
        }
        EXPECT_TRUE(heard);
        EXPECT_TRUE(clockHeard);
    });
}

// The clocks start at 12:00:00 PM and 06:00:00 AM. The cases cover a step from 12 to 01, a borrow
// from the hour (06:00 to 05:59), a borrow through minutes and hours across noon, and the AM/PM
// spin, which switches the half of the day in both directions and leaves the hour alone.
INSTANTIATE_TEST_SUITE_P(Spins, ClockSpinTest,
                         ::testing::Values(SpinCase{"Clock 1 hours", "Increase", "12", "01",
                                                    "01 : 00 : 00  PM", clocks::kClock1Text},
                                           SpinCase{"Clock 2 minutes", "Decrease", "00", "59",
                                                    "05 : 59 : 00  AM", clocks::kClock2Text},
                                           SpinCase{"Clock 1 seconds", "Decrease", "00", "59",
                                                    "11 : 59 : 59  AM", clocks::kClock1Text},
                                           SpinCase{"Clock 1 AM/PM", "Increase", "PM", "AM",
                                                    "12 : 00 : 00  AM", clocks::kClock1Text},
                                           SpinCase{"Clock 2 AM/PM", "Decrease", "AM", "PM",
                                                    "06 : 00 : 00  PM", clocks::kClock2Text}),
                         test_support::PrintedName());

// Each Tab stop of a dialog, reached with Tab from the one before it, shows the focus: its
// pixels differ from its pixels once the focus has gone on.
class FocusTest : public DialogReaderTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(FocusTest, TheFocusShowsAtEveryTabStop) {
    const DialogCase& c = GetParam();
    const win::DialogTemplate* tmpl = resources::Table().FindDialog(c.name);
    ASSERT_NE(tmpl, nullptr);
    Open(c, [&](HWND d) {
        // The stops are gathered in template order, which is the order Tab visits them in.
        std::vector<HWND> stops;
        for (int i = 0; i < tmpl->count; ++i) {
            if (tmpl->controls[i].style & win::WS_TABSTOP) {
                stops.push_back(GetDlgItem(d, tmpl->controls[i].id));
            }
        }
        // Besides catching a dialog without Tab stops, this keeps the remainders by n below from
        // dividing by zero.
        ASSERT_FALSE(stops.empty());
        const std::size_t n = stops.size();
        for (std::size_t i = 0; i < n; ++i) {
            // Starts from the stop before, so that Tab itself brings the focus to this one. Adding
            // n keeps the unsigned index from going below zero: with three stops, i = 0 starts
            // from stop 2.
            SetFocus(stops[(i + n - 1) % n]);
            RunDialog(d);
            wt::PressKey(VK_TAB);
            RunDialog(d);
            ASSERT_EQ(GetFocus(), stops[i]) << "Tab stop " << i;
            const wt::Picture focused = wt::WindowPicture(stops[i]);
            if (c.screenshots) {
                wt::SaveScreenshot(d, std::string(c.name) + "_focus_" + std::to_string(i) + ".png");
            }
            // With a single stop there is no other to move to, so the focus is taken away
            // altogether.
            SetFocus(n > 1 ? stops[(i + 1) % n] : HWND{});
            RunDialog(d);
            const wt::Picture unfocused = wt::WindowPicture(stops[i]);
            // The pictures must have some width, and the same one, so that a difference in the
            // pixels comes from the drawing and not from the size.
            ASSERT_GT(focused.width, 0);
            EXPECT_EQ(focused.width, unfocused.width);
            EXPECT_NE(focused.pixels, unfocused.pixels) << "Tab stop " << i;
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Dialogs, FocusTest,
                         ::testing::Values(DialogCase{"ABOUTBOX", ids::kCmdAbout},
                                           DialogCase{"TZTIME", ids::kCmdTimeZones},
                                           DialogCase{"CLOCK", ids::kCmdClockCalculator},
                                           DialogCase{"ABORTDLG", 0}),
                         test_support::PrintedName());

// The hour after a two-digit one, wrapping at midnight: 23 gives 00. The text must begin with a
// number, since std::stoi throws otherwise.
std::string NextHour(const std::string& hour) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", (std::stoi(hour) + 1) % 24);
    return text;
}

// Zone 1's hours spin moves the calculated time, and the zone's daylight box, once toggled,
// moves it by an hour too.
TEST_F(DialogReaderTest, TheZoneSpinsAndTheDaylightBoxReachTheCalculatedTime) {
    Open({"TZTIME", ids::kCmdTimeZones}, [&](HWND d) {
        // Takes a new tree at each call and returns the value as a copy, since the tree is gone
        // when the call ends.
        const auto hours = [&] {
            const wt::AccessibleNode seen = wt::AccessibleTree(d);
            const wt::AccessibleNode* spin = Child(seen, "SpinBox", "Zone 1 hours");
            return spin ? spin->value : std::string("none");
        };
        // The first two characters of the 24-hour text, 13 out of 13:05, to set against the spin's
        // value.
        const auto shown = [&] {
            char text[16];
            wt::GetWindowText(GetDlgItem(d, zones::kZone1Calculated24), text, sizeof text);
            return std::string(text).substr(0, 2);
        };
        // The dialog starts from the present time, so the hours expected later are worked out from
        // this first reading. The length check also stops the test when the spin is missing, as
        // "none" has four characters and would make NextHour throw.
        const std::string start = hours();
        ASSERT_EQ(start.size(), 2u);
        EXPECT_EQ(start, shown());
        ASSERT_TRUE(wt::DoAccessibleAction(d, "SpinBox", "Zone 1 hours", "Increase"));
        RunDialog(d);
        EXPECT_EQ(hours(), NextHour(start));
        EXPECT_EQ(shown(), NextHour(start));

        const wt::AccessibleNode then = wt::AccessibleTree(d);
        const wt::AccessibleNode* box = Child(then, "CheckBox", "Daylight Savings Time");
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->checked);
        ASSERT_FALSE(box->actions.empty());
        // The action's name is taken from the tree, so the test does not depend on what toggling a
        // box is called.
        ASSERT_TRUE(
            wt::DoAccessibleAction(d, "CheckBox", "Daylight Savings Time", box->actions.front()));
        RunDialog(d);
        const wt::AccessibleNode now = wt::AccessibleTree(d);
        box = Child(now, "CheckBox", "Daylight Savings Time");
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->checked);
        // The box was found by name alone; asking the control by its id confirms that it was zone
        // 1's.
        EXPECT_EQ(SendMessage(GetDlgItem(d, zones::kZone1Daylight), BM_GETCHECK, 0, 0),
                  BST_CHECKED);
        // The spin's hour and the daylight hour add up: a start of 22 reads 23 after the spin and
        // 00 after the box.
        EXPECT_EQ(hours(), NextHour(NextHour(start)));
    });
}

}  // namespace
