// The "Listbox" control: its messages, their edge cases, and running out of room.

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform_fixture.h"

namespace wintest {
namespace {

// Drives a list box child window with window messages and checks it from two sides: by what the
// messages answer, and by the win::testing helpers that read its lines, top row and visible rows.
// SetUp gives each test an empty list 14 lines tall, inside a main window whose incoming messages
// recorder() keeps. Fill writes lines that name their own index, so a test can tell which line
// ended up where. Send passes messages that need only a number, and Notes picks out what the list
// told its parent. Several tests walk a table of cases, and a few keep or build a vector to
// compare the list with.
class WinListboxTest : public PlatformTest {
  protected:
    static constexpr WORD kId = 253;

    // The main window has to exist before MakeList runs, since the list is created as its child.
    void SetUp() override {
        PlatformTest::SetUp();
        main_ = MainWindow(300, 20 * FontHeight() + 40);
        list_ = MakeList(14);
    }

    // The height is an exact multiple of the font height, border included. Every list made here is
    // a child of main_ with the same kId, so two of them differ only by handle.
    HWND MakeList(int fontLines) {
        return CreateWindow(
            "Listbox", "",
            WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_WANTKEYBOARDINPUT, 4,
            4, 192, fontLines * FontHeight(), main_, kId, HINSTANCE{1});
    }

    // Numbering starts from 0 on each call, so line i reads as i only when the list was empty
    // before.
    void Fill(int lines) {
        for (int i = 0; i < lines; ++i) {
            SendMessage(list_, LB_ADDSTRING, 0, std::to_string(i).c_str());
        }
    }

    // A negative index goes out as a huge unsigned WPARAM; the rows with -1 and -2 rely on the
    // list reading it back as signed.
    LRESULT Send(UINT msg, int index) {
        return SendMessage(list_, msg, static_cast<WPARAM>(index), 0);
    }

    // The notification code sits in the high word of lParam and the list's handle in the low word.
    // The cast to 16 signed bits matters for negative codes: a word of 0xFFFE has to compare as
    // -2, not as 65534.
    std::vector<MSG> Notes(int code) const {
        std::vector<MSG> out;
        for (const MSG& m : recorder().Only(WM_COMMAND)) {
            if (static_cast<std::int16_t>(HIWORD(m.lParam)) == code) out.push_back(m);
        }
        return out;
    }

    HWND main_{};
    HWND list_{};
};

TEST_F(WinListboxTest, ShowsAsManyWholeLinesAsItIsFontLinesTall) {
    EXPECT_EQ(win::testing::ListboxVisibleLines(list_), 14);
    EXPECT_EQ(win::testing::ListboxVisibleLines(MakeList(5)), 5);
}

// Each row starts from the lines "0", "1", "2" with nothing selected.
struct EditCase {
    const char* name;
    UINT msg;
    // Sent as wParam: a line number for most messages, but the number of further lines to make
    // room for with LB_INITSTORAGE.
    int index;
    const char* text;  // for the messages that carry one
    LRESULT result;
    int count;  // lines afterwards
};

// What a success answers depends on the message: adding and inserting give the new line's index,
// deleting gives the count left, and storage gives the present lines plus those asked for, here 3
// + 10 = 13.
const EditCase kEdits[] = {
    {"add appends", LB_ADDSTRING, 0, "x", 3, 4},
    {"insert at the front", LB_INSERTSTRING, 0, "x", 0, 4},
    {"insert at the count appends", LB_INSERTSTRING, 3, "x", 3, 4},
    {"insert at -1 appends", LB_INSERTSTRING, -1, "x", 3, 4},
    {"insert beyond the count is refused", LB_INSERTSTRING, 4, "x", LB_ERR, 3},
    {"insert below -1 is refused", LB_INSERTSTRING, -2, "x", LB_ERR, 3},
    {"delete answers the lines left", LB_DELETESTRING, 1, nullptr, 2, 2},
    {"delete past the end is refused", LB_DELETESTRING, 3, nullptr, LB_ERR, 3},
    {"delete of -1 is refused", LB_DELETESTRING, -1, nullptr, LB_ERR, 3},
    {"text length", LB_GETTEXTLEN, 2, nullptr, 1, 3},
    {"text length of no line", LB_GETTEXTLEN, 3, nullptr, LB_ERR, 3},
    {"select a line", LB_SETCURSEL, 2, nullptr, 2, 3},
    {"select no line", LB_SETCURSEL, 3, nullptr, LB_ERR, 3},
    {"nothing selected", LB_GETCURSEL, 0, nullptr, LB_ERR, 3},
    {"count", LB_GETCOUNT, 0, nullptr, 3, 3},
    {"reset", LB_RESETCONTENT, 0, nullptr, LB_OKAY, 0},
    {"storage answers the lines there is room for", LB_INITSTORAGE, 10, nullptr, 13, 3},
    {"storage for fewer than no lines is refused", LB_INITSTORAGE, -1, nullptr, LB_ERRSPACE, 3},
};

TEST_F(WinListboxTest, MessagesAnswerAsTheProgramExpects) {
    for (const EditCase& c : kEdits) {
        SCOPED_TRACE(c.name);
        // Starting again from three lines keeps the rows independent, so they can be reordered or
        // added to freely.
        SendMessage(list_, LB_RESETCONTENT, 0, 0);
        Fill(3);
        const LRESULT result = c.text
                                   ? SendMessage(list_, c.msg, static_cast<WPARAM>(c.index), c.text)
                                   : Send(c.msg, c.index);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(Send(LB_GETCOUNT, 0), c.count);
    }
}

TEST_F(WinListboxTest, TextComesBackAsTheBytesThatWentIn) {
    // Fourteen bytes. Were the last one re-encoded as UTF-8 it would take two, and the length
    // checks below would see 15.
    const std::string line = "  1:30:00.00 \xF7";  // a division sign in the Windows set
    SendMessage(list_, LB_INSERTSTRING, 0, line.c_str());
    ASSERT_EQ(Send(LB_GETTEXTLEN, 0), static_cast<LRESULT>(line.size()));
    char buffer[50] = {};
    EXPECT_EQ(SendMessage(list_, LB_GETTEXT, 0, buffer), static_cast<LRESULT>(line.size()));
    EXPECT_EQ(std::string(buffer), line);
    EXPECT_EQ(win::testing::ListboxLine(list_, 0), line);
    EXPECT_EQ(SendMessage(list_, LB_GETTEXT, 1, buffer), LB_ERR);
}

// Each row reads from the lines "0", "10", "200", "" and "\xF7x" (a division sign).
struct BulkCase {
    const char* name;
    int first;
    int end;
    std::size_t room;
    // Counts whole lines only; -1 means the range itself was refused, which differs from 0, where
    // the range is good but nothing was asked for or fitted.
    int copied;
    std::string bytes;
};

const BulkCase kBulkReads[] = {
    {"every line", 0, 5, 64, 5, std::string("0\n10\n200\n\n\xF7x\n")},
    {"lines in the middle", 1, 3, 64, 2, "10\n200\n"},
    {"only whole lines fit", 0, 5, 9, 3, "0\n10\n200\n"},
    {"a room one short of the next line", 1, 5, 6, 1, "10\n"},
    {"no room for the first line", 2, 5, 3, 0, ""},
    {"an empty line takes its separator", 3, 4, 1, 1, "\n"},
    {"none asked", 2, 2, 64, 0, ""},
    {"a first line below 0", -1, 3, 64, -1, ""},
    {"an end past the last line", 0, 6, 64, -1, ""},
    {"an end before the first line", 3, 2, 64, -1, ""},
};

TEST_F(WinListboxTest, LinesComeInBulkAsLineByLine) {
    for (const char* line : {"0", "10", "200", "", "\xF7x"})
        SendMessage(list_, LB_ADDSTRING, 0, line);
    for (const BulkCase& c : kBulkReads) {
        SCOPED_TRACE(c.name);
        // One byte more than the call is told about, so that an overrun lands on a '#' that can be
        // checked.
        std::string room(c.room + 1, '#');
        // Starts at a value no row expects, so a call that leaves it unset is noticed. Refused
        // ranges must set it to 0 as well, as their expected bytes are empty.
        std::size_t used = 99;
        EXPECT_EQ(CopyListboxLines(list_, c.first, c.end, room.data(), c.room, '\n', &used),
                  c.copied);
        EXPECT_EQ(room.substr(0, used), c.bytes);
        // Nothing is written past the bytes it says.
        EXPECT_EQ(room[c.room], '#');
    }
    std::size_t used = 99;
    char room[8];
    EXPECT_EQ(CopyListboxLines(main_, 0, 1, room, sizeof room, '\n', &used), -1);
    EXPECT_EQ(used, 0u);
}

// Lines put in and taken out anywhere, short, empty and longer than a length byte counts, and
// often enough that the room of the lines taken out is packed away again and again: every line
// stays what it was, where it was.
TEST_F(WinListboxTest, EditsAnywhereKeepEveryOtherLine) {
    std::vector<std::string> model;
    // The fixed seed gives the same edits on every run, so a failing step can be reproduced.
    std::mt19937 random(12);
    SendMessage(list_, LB_INITSTORAGE, 100, 1000);
    for (int step = 0; step < 6000; ++step) {
        const auto count = static_cast<int>(model.size());
        // Ranges from 0 to count inclusive, as inserting at the count appends. A deletion has no
        // line there, hence the clamp to count - 1 below.
        const int index = static_cast<int>(random() % static_cast<unsigned>(count + 1));
        // About two steps in five delete and the rest insert, so the list grows by roughly 1,200
        // lines over the run while its lines keep being replaced.
        if (count > 0 && random() % 5 < 2) {
            const int gone = std::min(index, count - 1);
            ASSERT_EQ(Send(LB_DELETESTRING, gone), count - 1);
            model.erase(model.begin() + gone);
        } else {
            const std::size_t length = step % 97 == 0 ? 300 : random() % 50;
            std::string line(length, static_cast<char>('a' + step % 26));
            // The letter and the final digit both come from the step, so a line that turns up in a
            // neighbour's place is unlikely to match by chance.
            if (!line.empty()) line.back() = static_cast<char>('0' + step % 10);
            ASSERT_EQ(SendMessage(list_, LB_INSERTSTRING, static_cast<WPARAM>(index), line.c_str()),
                      index);
            model.insert(model.begin() + index, line);
        }
        // Comparing all lines is costly, so it happens every 500 steps and once more after the
        // last.
        if (step % 500 == 0 || step == 5999) {
            ASSERT_EQ(Send(LB_GETCOUNT, 0), static_cast<LRESULT>(model.size()));
            for (std::size_t i = 0; i < model.size(); ++i) {
                ASSERT_EQ(Send(LB_GETTEXTLEN, static_cast<int>(i)),
                          static_cast<LRESULT>(model[i].size()))
                    << "step " << step << " line " << i;
                ASSERT_EQ(win::testing::ListboxLine(list_, static_cast<int>(i)), model[i])
                    << "step " << step << " line " << i;
            }
        }
    }
}

TEST_F(WinListboxTest, SelectionStaysOnItsLineAndGoesWithIt) {
    Fill(5);
    Send(LB_SETCURSEL, 2);
    SendMessage(list_, LB_INSERTSTRING, 0, "new");
    EXPECT_EQ(Send(LB_GETCURSEL, 0), 3);
    Send(LB_DELETESTRING, 4);
    EXPECT_EQ(Send(LB_GETCURSEL, 0), 3);
    Send(LB_DELETESTRING, 0);
    EXPECT_EQ(Send(LB_GETCURSEL, 0), 2);
    Send(LB_DELETESTRING, 2);
    EXPECT_EQ(Send(LB_GETCURSEL, 0), LB_ERR);

    Send(LB_SETCURSEL, 1);
    // Clearing the selection with -1 also answers LB_ERR, so the answer alone does not tell it
    // from a line that does not exist.
    EXPECT_EQ(Send(LB_SETCURSEL, -1), LB_ERR);
    EXPECT_EQ(Send(LB_GETCURSEL, 0), LB_ERR);
    Send(LB_SETCURSEL, 1);
    EXPECT_EQ(Send(LB_SETCURSEL, 99), LB_ERR);  // no such line: nothing stays selected
    EXPECT_EQ(Send(LB_GETCURSEL, 0), LB_ERR);
    EXPECT_TRUE(recorder().Only(WM_COMMAND).empty());
}

// With 14 visible rows and 100 lines the last allowed top is 86, so asking for 1000 gives 86. The
// shorter fill at the end fits the window whole, which leaves 0 as its only top.
TEST_F(WinListboxTest, TopIndexIsKeptWithinTheLastFullPage) {
    const int visible = win::testing::ListboxVisibleLines(list_);
    Fill(100);
    struct {
        int set;
        int top;
    } const cases[] = {
        {2, 2}, {0, 0}, {-5, 0}, {100 - visible, 100 - visible}, {1000, 100 - visible}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        Send(LB_SETTOPINDEX, c.set);
        EXPECT_EQ(Send(LB_GETTOPINDEX, 0), c.top);
        EXPECT_EQ(win::testing::ListboxTopIndex(list_), c.top);
    }
    SendMessage(list_, LB_RESETCONTENT, 0, 0);
    Fill(visible - 3);
    Send(LB_SETTOPINDEX, 2);
    EXPECT_EQ(Send(LB_GETTOPINDEX, 0), 0);
}

TEST_F(WinListboxTest, ScrollingMovesTheViewAndNotTheSelection) {
    const int visible = win::testing::ListboxVisibleLines(list_);
    Fill(100);
    Send(LB_SETCURSEL, 5);
    Send(LB_SETTOPINDEX, 20);
    // Each step starts where the one before it stopped, so their order matters. A page moves by
    // the full number of visible rows: from 20 to 34 with 14 rows.
    struct {
        WPARAM code;
        int top;
    } const steps[] = {{SB_LINEDOWN, 21},
                       {SB_LINEUP, 20},
                       {SB_PAGEDOWN, 20 + visible},
                       {SB_PAGEUP, 20},
                       {SB_BOTTOM, 100 - visible},
                       {SB_LINEDOWN, 100 - visible},
                       {SB_TOP, 0},
                       {SB_LINEUP, 0},
                       {SB_PAGEUP, 0}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.code);
        SendMessage(list_, WM_VSCROLL, s.code, 0);
        EXPECT_EQ(Send(LB_GETTOPINDEX, 0), s.top);
    }
    EXPECT_EQ(Send(LB_GETCURSEL, 0), 5);
}

TEST_F(WinListboxTest, SelectingALineOutOfViewBringsItIntoView) {
    const int visible = win::testing::ListboxVisibleLines(list_);
    Fill(100);
    Send(LB_SETCURSEL, 50);
    EXPECT_EQ(Send(LB_GETTOPINDEX, 0), 50 - visible + 1);
    Send(LB_SETCURSEL, 10);
    EXPECT_EQ(Send(LB_GETTOPINDEX, 0), 10);
}

TEST_F(WinListboxTest, AFullListRefusesTheLineAndTellsItsParentOnce) {
    win::testing::SetListboxCapacity(3);
    Fill(3);
    // The capacity caps the answer: 3 lines plus 10 more would be 13, but only 3 can be held.
    EXPECT_EQ(Send(LB_INITSTORAGE, 10), 3);
    recorder().seen.clear();
    EXPECT_EQ(SendMessage(list_, LB_ADDSTRING, 0, "x"), LB_ERRSPACE);
    EXPECT_EQ(SendMessage(list_, LB_INSERTSTRING, 3, "x"), LB_ERRSPACE);
    // Past the end the insertion is refused as such, with no report of room.
    EXPECT_EQ(SendMessage(list_, LB_INSERTSTRING, 5, "x"), LB_ERR);
    EXPECT_EQ(Send(LB_GETCOUNT, 0), 3);
    EXPECT_EQ(win::testing::ListboxLine(list_, 2), "2");
    // One note for each of the two insertions refused for room, and none for the one refused for
    // its position.
    const std::vector<MSG> full = Notes(LBN_ERRSPACE);
    ASSERT_EQ(full.size(), 2u);
    EXPECT_EQ(full[0].wParam, kId);
    EXPECT_EQ(LOWORD(full[0].lParam), HandleWord(list_));

    Send(LB_DELETESTRING, 2);
    EXPECT_EQ(SendMessage(list_, LB_ADDSTRING, 0, "y"), 2);
}

// Lines put in at once land where LB_INSERTSTRING would put them one by one, move the
// selection as it would, and stop at the first that finds no room, which the parent hears once.
TEST_F(WinListboxTest, LinesGoInInBulkAsLineByLine) {
    Fill(4);
    Send(LB_SETCURSEL, 2);
    const char* const texts[] = {"a", "", "ccc", "dd", "e", "f"};
    const std::size_t lengths[] = {1, 0, 3, 2, 1, 1};
    EXPECT_EQ(InsertListboxLines(list_, 1, texts, lengths, 3), 3);
    const std::vector<std::string> after = {"0", "a", "", "ccc", "1", "2", "3"};
    ASSERT_EQ(Send(LB_GETCOUNT, 0), 7);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(win::testing::ListboxLine(list_, i), after[i]) << i;
    EXPECT_EQ(Send(LB_GETCURSEL, 0), 5);

    win::testing::SetListboxCapacity(9);
    recorder().seen.clear();
    // Seven lines are present and nine allowed, so "dd" and "e" go in and "f" is refused. Texts
    // and lengths are parallel arrays and must be advanced together.
    EXPECT_EQ(InsertListboxLines(list_, 7, texts + 3, lengths + 3, 3), 2);
    EXPECT_EQ(Send(LB_GETCOUNT, 0), 9);
    EXPECT_EQ(win::testing::ListboxLine(list_, 8), "e");
    EXPECT_EQ(Notes(LBN_ERRSPACE).size(), 1u);

    EXPECT_EQ(InsertListboxLines(main_, 0, texts, lengths, 1), -1);
    // Index 12 is past the nine lines, so the answer is -1 and not 0, although the list is full
    // too.
    EXPECT_EQ(InsertListboxLines(list_, 12, texts, lengths, 1), -1);
}

// A file's lines go in at the end in batches, filling one megabyte of the list's memory after
// another; each reads back as it went in, the longest ones too, and the list takes single lines
// in the middle afterwards.
TEST_F(WinListboxTest, ManyLinesInBulkReadBackAsTheyWentIn) {
    std::vector<std::string> lines;
    // Lengths run up to 255 bytes (250 letters and five digits), and the whole comes to about 1.5
    // million bytes.
    for (int i = 0; i < 12'000; ++i)
        lines.push_back(
            std::string(static_cast<std::size_t>(i % 251), static_cast<char>('a' + i % 26)) +
            std::to_string(i));
    // These pointers refer into the strings of lines, which must not change while they are in use.
    std::vector<const char*> texts;
    std::vector<std::size_t> lengths;
    for (const std::string& line : lines) {
        texts.push_back(line.c_str());
        lengths.push_back(line.size());
    }
    constexpr int kBatch = 512;
    // 12,000 lines make 23 full batches and a last one of 224, which the min below cuts to size.
    for (int from = 0; from < static_cast<int>(lines.size()); from += kBatch) {
        const int n = std::min(kBatch, static_cast<int>(lines.size()) - from);
        ASSERT_EQ(InsertListboxLines(list_, from, texts.data() + from, lengths.data() + from, n),
                  n);
    }
    ASSERT_EQ(Send(LB_GETCOUNT, 0), static_cast<LRESULT>(lines.size()));
    for (std::size_t i = 0; i < lines.size(); ++i)
        ASSERT_EQ(win::testing::ListboxLine(list_, static_cast<int>(i)), lines[i]) << i;
    EXPECT_EQ(SendMessage(list_, LB_INSERTSTRING, 6000, "middle"), 6000);
    EXPECT_EQ(win::testing::ListboxLine(list_, 5999), lines[5999]);
    EXPECT_EQ(win::testing::ListboxLine(list_, 6000), "middle");
    EXPECT_EQ(win::testing::ListboxLine(list_, 6001), lines[6000]);
}

TEST_F(WinListboxTest, HoldsAMillionLinesByDefaultAndNoMore) {
    Fill(1'000'000);
    EXPECT_EQ(Send(LB_GETCOUNT, 0), 1'000'000);
    EXPECT_EQ(SendMessage(list_, LB_ADDSTRING, 0, "more"), LB_ERRSPACE);
    Send(LB_SETTOPINDEX, 999'999);
    const int visible = win::testing::ListboxVisibleLines(list_);
    EXPECT_EQ(Send(LB_GETTOPINDEX, 0), 1'000'000 - visible);
    EXPECT_EQ(win::testing::ListboxLine(list_, 999'999), "999999");
    win::testing::RunUntilIdle();  // paints only the rows in view
}

TEST_F(WinListboxTest, KeysAreOfferedToTheParentWithTheCaretLine) {
    Fill(20);
    // This line would attract the selection if the list searched by typed letter, so the selection
    // staying at 7 shows that WM_CHAR does nothing here.
    SendMessage(list_, LB_ADDSTRING, 0, "a line that the typed 'a' names");
    Send(LB_SETCURSEL, 7);
    // The answer 0 must not be taken as a line to select either.
    recorder().answer = [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; };
    SendMessage(list_, WM_KEYDOWN, VK_DOWN, 0);
    SendMessage(list_, WM_CHAR, 'a', 0);
    const std::vector<MSG> offered = recorder().Only(WM_VKEYTOITEM);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].wParam, VK_DOWN);
    EXPECT_EQ(LOWORD(offered[0].lParam), HandleWord(list_));
    EXPECT_EQ(HIWORD(offered[0].lParam), 7);
    // The parent forwards keys itself: the list moves nothing.
    EXPECT_EQ(Send(LB_GETCURSEL, 0), 7);
}

TEST_F(WinListboxTest, ItsContextMeasuresInTheListFont) {
    HDC dc = GetDC(list_);
    ASSERT_NE(dc, HDC{});
    // The extent packs the width in the low word and the height in the high word.
    const DWORD one = GetTextExtent(dc, "1:00:00.00", 10);
    const DWORD blank = GetTextExtent(dc, " ", 1);
    EXPECT_GT(LOWORD(static_cast<LPARAM>(one)), LOWORD(static_cast<LPARAM>(blank)));
    EXPECT_GT(LOWORD(static_cast<LPARAM>(blank)), 0);
    EXPECT_EQ(HIWORD(static_cast<LPARAM>(one)), FontHeight());
    EXPECT_EQ(ReleaseDC(list_, dc), 1);
}

}  // namespace
}  // namespace wintest
