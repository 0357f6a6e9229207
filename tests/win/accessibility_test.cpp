// What a window's program-drawn areas are to a screen reader: read row by row after the
// window's controls, replaced, moved and removed by their id, reporting their changes, and
// pressed as a click on them would be; and a list box, as the list of its lines.
#include <ostream>
#include <string>
#include <vector>

#include "platform_fixture.h"
#include "support/case_name.h"

namespace {

using namespace wintest;
namespace wt = win::testing;

// Describes areas through SetAccessibleArea and checks what comes back: names in reading order,
// change events, the message a press posts, and a list box's lines. Describe feeds one area in by
// its id, and Reading flattens the window's accessibility tree into a list of names. ReaderTest
// gives the main window one Static control first, which is why the expected readings begin with
// "Label".
constexpr UINT kPressed = WM_USER + 7;

// An area of the program's: 30 pixels square in a grid of rows and columns; row -1 removes it.
struct Step {
    UINT id;
    int row, column;
    const char* name;
};

// The ASSERT inside ends this helper alone; the calling test runs on after a refusal. A message of
// 0 makes the area a label, any other a button.
void Describe(HWND hwnd, const Step& s, const char* value = "", UINT message = 0) {
    ACCESSIBLEAREA area;
    area.id = s.id;
    // Row 1, column 0 gives left 0, top 80, right 30, bottom 110. The offset of 40 keeps the grid
    // below the label, which is 20 pixels high. A negative row leaves the rectangle unset, which
    // asks for removal.
    if (s.row >= 0)
        area.rect = RECT{s.column * 40, 40 + s.row * 40, s.column * 40 + 30, 70 + s.row * 40};
    area.name = s.name;
    area.value = value;
    area.message = message;
    area.wParam = s.id;
    area.lParam = 0x20001;
    ASSERT_TRUE(SetAccessibleArea(hwnd, &area));
}

// The labels and buttons below a node, in the order a reader meets them.
void Read(const wt::AccessibleNode& node, std::vector<std::string>& out) {
    // A node comes before its children, and nodes of other roles add no name but are still
    // searched.
    if (node.role == "StaticText" || node.role == "PushButton") out.push_back(node.name);
    for (const wt::AccessibleNode& child : node.children) Read(child, out);
}

std::vector<std::string> Reading(HWND hwnd) {
    std::vector<std::string> out;
    Read(wt::AccessibleTree(hwnd), out);
    return out;
}

class ReaderTest : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window = MainWindow();
        ASSERT_NE(CreateWindow("Static", "Label", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, window, 3,
                               HINSTANCE{1}),
                  HWND{});
        wt::RunUntilIdle();
    }
    HWND window{};
};

struct OrderCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> read;
    friend void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }
};

class AreaOrderTest : public ReaderTest, public ::testing::WithParamInterface<OrderCase> {};

// In RowsThenColumns the areas arrive as c, b, a at (1,0), (0,1) and (0,0), so reading them as a,
// b, c shows that position decides, not order of arrival or id.
TEST_P(AreaOrderTest, AreasAreReadRowByRowAfterTheControls) {
    for (const Step& s : GetParam().steps) Describe(window, s);
    EXPECT_EQ(Reading(window), GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(
    Areas, AreaOrderTest,
    ::testing::Values(
        OrderCase{"RowsThenColumns",
                  {{1, 1, 0, "c"}, {2, 0, 1, "b"}, {3, 0, 0, "a"}},
                  {"Label", "a", "b", "c"}},
        OrderCase{"SameIdReplaces", {{1, 0, 0, "a"}, {1, 0, 0, "z"}}, {"Label", "z"}},
        OrderCase{"MovedAreaTakesItsNewPlace",
                  {{1, 0, 0, "a"}, {2, 0, 1, "b"}, {1, 1, 0, "a"}},
                  {"Label", "b", "a"}},
        OrderCase{"EmptyRectangleRemoves",
                  {{1, 0, 0, "a"}, {2, 0, 1, "b"}, {1, -1, 0, "a"}, {9, -1, 0, "never there"}},
                  {"Label", "b"}}),
    test_support::PrintedName());

TEST_F(ReaderTest, AReaderHearsANewValueOrNameOfAnArea) {
    wt::ListenAsScreenReader();
    Describe(window, {1, 0, 0, "Memory"});
    wt::RunUntilIdle();
    // Drops the events of the first description, so that what is found below comes from the two
    // changes.
    wt::ClearAccessibleEvents();
    Describe(window, {1, 0, 0, "Memory"}, "M");
    Describe(window, {1, 0, 0, "Cell"}, "M");
    bool revalued = false, renamed = false;
    // The flags gather over several passes, since the two events need not arrive together. The
    // result of RunUntil is not needed: the flags tell which event failed to come.
    wt::RunUntil([&] {
        for (const wt::AccessibleEventRecord& e : wt::AccessibleEvents()) {
            revalued |= e.type == "ValueChanged" && e.role == "StaticText" && e.value == "M";
            renamed |= e.type == "NameChanged" && e.role == "StaticText" && e.name == "Cell";
        }
        return revalued && renamed;
    });
    EXPECT_TRUE(revalued);
    EXPECT_TRUE(renamed);
}

TEST_F(ReaderTest, APressPostsTheAreasMessageAndALabelHasNone) {
    Describe(window, {4, 0, 0, "Key"}, "", kPressed);
    Describe(window, {5, 0, 1, "Cell"}, "M");
    // Described without a message, this area is a StaticText and the press is refused.
    EXPECT_FALSE(wt::DoAccessibleAction(window, "StaticText", "Cell", "Press"));
    ASSERT_TRUE(wt::DoAccessibleAction(window, "PushButton", "Key", "Press"));
    wt::RunUntilIdle();
    const std::vector<MSG> pressed = recorder().Only(kPressed);
    ASSERT_EQ(pressed.size(), 1u);
    EXPECT_EQ(pressed[0].wParam, 4u);
    // 0x20001 has a bit above the low 16, so an lParam cut to a word would arrive as 1 and fail
    // here.
    EXPECT_EQ(pressed[0].lParam, 0x20001);
}

TEST_F(ReaderTest, AListBoxIsAListOfItsLinesNamedByItsText) {
    HWND list = CreateWindow("Listbox", "Lines", WS_CHILD | WS_VISIBLE | LBS_NOTIFY, 120, 0, 150,
                             100, window, 4, HINSTANCE{1});
    ASSERT_NE(list, HWND{});
    for (const char* line : {"  one  ", "two", "   three +"}) {
        SendMessage(list, LB_ADDSTRING, 0, line);
    }
    SendMessage(list, LB_SETCURSEL, 1, 0);
    wt::RunUntilIdle();
    std::vector<const wt::AccessibleNode*> lists;
    const wt::AccessibleNode tree = wt::AccessibleTree(window);
    // A walk with its own stack; the pointers lead into tree, which has to outlive them. Siblings
    // come out last first, which does not matter while one list is expected.
    for (std::vector<const wt::AccessibleNode*> next{&tree}; !next.empty();) {
        const wt::AccessibleNode* node = next.back();
        next.pop_back();
        if (node->role == "List") lists.push_back(node);
        for (const wt::AccessibleNode& child : node->children) next.push_back(&child);
    }
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0]->name, "Lines");
    std::vector<std::string> names;
    std::vector<bool> selected;
    for (const wt::AccessibleNode& item : lists[0]->children) {
        EXPECT_EQ(item.role, "ListItem");
        names.push_back(item.name);
        selected.push_back(item.selected);
    }
    // Blanks at either end are gone from the names, while the one inside "three +" stays.
    EXPECT_EQ(names, (std::vector<std::string>{"one", "two", "three +"}));
    EXPECT_EQ(selected, (std::vector<bool>{false, true, false}));
}

}  // namespace
