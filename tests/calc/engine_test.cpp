#include "calc/engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>
#include "support/case_name.h"

namespace calc {
namespace {

using namespace ids;

// Equality is defaulted so that whole vectors of lines can be compared in one EXPECT_EQ.
struct TapeLine {
    std::string text;
    char symbol;
    bool operator==(const TapeLine&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in TapeLine's namespace;
// without it a failure would print raw bytes. The quotation marks make blanks in the text visible.
std::ostream& operator<<(std::ostream& os, const TapeLine& line) {
    return os << "(‹" << line.text << "›, '" << line.symbol << "')";
}

// The spacer the engine writes after a total or a conversion.
const TapeLine kGap{"    ", ' '};

std::string Show(const std::string& text) {
    return "show ‹" + text + "›";
}
std::string Tape(const std::string& text, char symbol) {
    return "tape ‹" + text + "› '" + symbol + "'";
}
// The same spacer as kGap, in the log's form.
std::string Gap() {
    return Tape("    ", ' ');
}
// Uses the bare number, so rows can give either a constant or an id. Key 2 reports 11, so kKey1 is
// 10 and the key for 9 is 10 + 8 = 18.
std::string Key(int id) {
    return "key " + std::to_string(id);
}
std::string Reset() {
    return "reset";
}
std::string Mark(bool holdsValue) {
    return holdsValue ? "mark M" : "mark blank";
}

// Each call is copied into strings at once, so the record does not depend on the engine's text
// buffers staying unchanged. The separate fields serve tests that care about the end state, the
// log those that care about order.
class RecordingEffects : public EngineEffects {
  public:
    void ShowText(const char* text) override {
        shown = text;
        log.push_back(Show(text));
    }
    void WriteTapeLine(const char* text, char symbol) override {
        tape.push_back({text, symbol});
        log.push_back(Tape(text, symbol));
    }
    void ReportKey(int keyId) override { log.push_back(Key(keyId)); }
    void ResetTapeSelection() override { log.push_back(Reset()); }
    void ShowMemoryMark(bool holdsValue) override {
        mark = holdsValue;
        log.push_back(Mark(holdsValue));
    }

    std::string shown = "0";  // what the Display shows from start-up
    std::vector<TapeLine> tape;
    std::vector<std::string> log;
    bool mark = false;
};

// Keys separated by blanks. Named keys: C (escape), CE (Delete), Back, Ret (return), MC, MR,
// MS, M+; any other word is typed character by character ("1:30", "h", "+").
void Press(Engine& engine, const std::string& keys) {
    // Splitting on white space means an empty script makes no calls and a blank can never be a
    // key. Names are matched whole and with their case: "M+" adds to memory, while "M" and "m" go
    // through as the minutes character.
    std::istringstream words(keys);
    for (std::string word; words >> word;) {
        if (word == "C") {
            engine.OnCharacter(27);
        } else if (word == "CE") {
            engine.ClearEntry();
        } else if (word == "Back") {
            engine.OnCharacter(8);
        } else if (word == "Ret") {
            engine.OnCharacter(13);
        } else if (word == "MC") {
            engine.MemoryClear();
        } else if (word == "MR") {
            engine.MemoryRecall();
        } else if (word == "MS") {
            engine.MemoryStore();
        } else if (word == "M+") {
            engine.MemoryAdd();
        } else {
            // The cast keeps a byte above 127 from turning negative where char is signed.
            for (char ch : word) engine.OnCharacter(static_cast<unsigned char>(ch));
        }
    }
}

// ---- Whole sequences: what the Display ends with, and every Tape line written ----------------

struct SequenceRow {
    const char* keys;
    const char* display;
    std::vector<TapeLine> tape;
    // Text still being typed when the script ends. It defaults to empty because an operator, a
    // total or a conversion uses the entry up.
    const char* entry = "";
};

// GoogleTest calls this to describe a row, so a failure shows its keys.
void PrintTo(const SequenceRow& row, std::ostream* os) {
    *os << "[" << row.keys << "]";
}

class SequenceTest : public testing::TestWithParam<SequenceRow> {};

// The Display is checked from both sides: the last text sent to the effects and the engine's own
// DisplayText. The two can differ while a duration is being built, but must agree where these
// scripts end.
TEST_P(SequenceTest, EndsWithDisplayAndTape) {
    const SequenceRow& row = GetParam();
    // Declared before the engine that is given it, so it is destroyed after it.
    RecordingEffects effects;
    Engine engine(effects);
    Press(engine, row.keys);
    EXPECT_EQ(effects.shown, row.display);
    EXPECT_STREQ(engine.DisplayText(), row.display);
    EXPECT_EQ(effects.tape, row.tape);
    EXPECT_EQ(engine.EntryBuffer(), row.entry);
}

// Plain digits count as seconds: 90 + 30 is 120, shown as ":02:00". A time divided by a number
// stays a time, so 10 / 3 gives ":03.33", but a time divided by a time gives a plain number, 60 /
// 7 = 8.571429. A unit key with nothing typed converts the result: after "90 +", "m" gives 90 / 60
// = 1.5.
const SequenceRow kWorkedSequences[] = {
    {"90 + 30 =", ":02:00", {{"90", '+'}, {"30", '='}, {":02:00", 'T'}, kGap}},
    {"1:30 + 45 Ret", ":02:15", {{"1:30", '+'}, {"45", '='}, {":02:15", 'T'}, kGap}},
    {"1:30:00 / 2 =", ":45:00", {{"1:30:00", '/'}, {"2", '='}, {":45:00", 'T'}, kGap}},
    {"1:00:00 / 30:00 =", "2", {{"1:00:00", '/'}, {"30:00", '='}, {"2", 'T'}, kGap}},
    {"1:00 / 0:07 =", "8.571429", {{"1:00", '/'}, {"0:07", '='}, {"8.571429", 'T'}, kGap}},
    {"10 / 3 =", ":03.33", {{"10", '/'}, {"3", '='}, {":03.33", 'T'}, kGap}},
    {"1 h 30 m +", "1:30:00", {{"1:30:00", '+'}}},
    {"1 h 30 m + h", "1.500000", {{"1:30:00", '+'}, {"1.500000", 'H'}, kGap}},
    {"90 + m", "1.500000", {{"90", '+'}, {"1.500000", 'M'}, kGap}},
    {"5 - 10 =", ":-5", {{"5", '-'}, {"10", '='}, {":-5", 'T'}, kGap}},
    {"2 + 3 = 4 +", ":04", {{"2", '+'}, {"3", '='}, {":05", 'T'}, kGap, {"4", '+'}}},
    {"2 + 3 = + 4 =",
     ":09",
     {{"2", '+'}, {"3", '='}, {":05", 'T'}, kGap, {":05", '+'}, {"4", '='}, {":09", 'T'}, kGap}},
    {"7 + 8 = =",
     ":15",
     {{"7", '+'}, {"8", '='}, {":15", 'T'}, kGap, {":15", '='}, {":15", 'T'}, kGap}},
    {"+", ":00", {{"0", '+'}}},
};

INSTANTIATE_TEST_SUITE_P(calc_worked, SequenceTest, testing::ValuesIn(kWorkedSequences),
                         test_support::PrintedName());

// The negative limit is exact: 1 - 2147483649 is -2147483648, or 596523 hours, 14 minutes and 8
// seconds below zero, and one second more overflows. On the positive side 99999999 + 1 already
// does. After an overflow the next sum starts from nothing, hence ":07" for "7 =". In "1 h 30 +"
// the Tape gets the typed "30", but the result keeps the built hour alone.
const SequenceRow kEdgeSequences[] = {
    // A zero Accumulator is empty, and a zero operand changes nothing.
    {"5 - 5 - 3 =", ":03", {{"5", '-'}, {"5", '-'}, {"3", '='}, {":03", 'T'}, kGap}},
    {"0 - 5 =", ":05", {{"0", '-'}, {"5", '='}, {":05", 'T'}, kGap}},
    {"5 * 0 =", ":05", {{"5", '*'}, {"0", '='}, {":05", 'T'}, kGap}},
    {"5 / 0 =", ":05", {{"5", '/'}, {"0", '='}, {":05", 'T'}, kGap}},
    {"5 + * 3 =", ":15", {{"5", '+'}, {":05", '*'}, {"3", '='}, {":15", 'T'}, kGap}},
    // After a total, "=" repeats it and drops what was entered.
    {"2 + 3 = 4 =",
     ":05",
     {{"2", '+'}, {"3", '='}, {":05", 'T'}, kGap, {"4", '='}, {":05", 'T'}, kGap}},
    {"2 + 3 = 1 h =",
     ":05",
     {{"2", '+'}, {"3", '='}, {":05", 'T'}, kGap, {"1:00:00", '='}, {":05", 'T'}, kGap}},
    // Unit keys: converting with nothing typed, building otherwise.
    {"1 h h", "0", {{"0", 'H'}, kGap}},
    {"5 + 3 = h",
     "0.002222",
     {{"5", '+'}, {"3", '='}, {":08", 'T'}, kGap, {"0.002222", 'H'}, kGap}},
    {"1 h 30 +", "1:00:00", {{"30", '+'}}},
    {"1 H 30 M 15 S +", "1:30:15", {{"1:30:15", '+'}}},
    {"90 + S", "90", {{"90", '+'}, {"90", 'S'}, kGap}},
    {"2 h 30 :", "30", {}, "30"},
    {"1;30 + 45 =", ":02:15", {{"1:30", '+'}, {"45", '='}, {":02:15", 'T'}, kGap}},
    // Back.
    {"1 h Back", "1:00:0", {}, "1:00:0"},
    {"8 = Back", ":0", {{"8", '='}, {":08", 'T'}, kGap}, ":0"},
    {"1:00:00 / 30:00 = Back", "0", {{"1:00:00", '/'}, {"30:00", '='}, {"2", 'T'}, kGap}},
    {"Back", "0", {}},
    {"123 Back", "12", {}, "12"},
    {"1 Back", "0", {}},
    // Typing takes 16 characters.
    {"12345678901234567", "1234567890123456", {}, "1234567890123456"},
    // Clear and Clear Entry.
    {"2 + 1 h 5 C 3 =", ":03", {{"2", '+'}, {"3", '='}, {":03", 'T'}, kGap}},
    {"5 + 3 CE 4 =", ":09", {{"5", '+'}, {"4", '='}, {":09", 'T'}, kGap}},
    {"1 h CE 5 +", ":00", {{"5", '+'}}},
    // Overflow empties the result; no total is written.
    {"99999999 + 1 = 7 =", ":07", {{"99999999", '+'}, {"1", '='}, {"7", '='}, {":07", 'T'}, kGap}},
    {"2 + 99999999 h 5 =", ":00", {{"2", '+'}, {"5", '='}, {":00", 'T'}, kGap}},
    // Below the last 32-bit whole second a negative result overflows as well.
    {"1 - 2147483649 =",
     "-596523:-14:-8",
     {{"1", '-'}, {"2147483649", '='}, {"-596523:-14:-8", 'T'}, kGap}},
    {"1 - 2147483650 =", "Overflow", {{"1", '-'}, {"2147483650", '='}}},
    {"5 - 99999999 * 99 = 7 =",
     ":07",
     {{"5", '-'}, {"99999999", '*'}, {"99", '='}, {"7", '='}, {":07", 'T'}, kGap}},
};

// SequenceTest is instantiated twice, so the two prefixes must differ.
INSTANTIATE_TEST_SUITE_P(calc_edges, SequenceTest, testing::ValuesIn(kEdgeSequences),
                         test_support::PrintedName());

// ---- Effects in order: after `setup`, the keys give exactly `effects` -------------------------

struct EffectsRow {
    // Keys pressed first to bring the engine into a state; what they cause is not compared.
    const char* setup;
    const char* keys;
    std::vector<std::string> effects;
};

void PrintTo(const EffectsRow& row, std::ostream* os) {
    *os << "[" << row.setup << "] then [" << row.keys << "]";
}

class EffectsTest : public testing::TestWithParam<EffectsRow> {};

// Clearing the log between the two scripts leaves the engine's state alone. The comparison covers
// order and length, so an extra, missing or swapped call fails, and an empty list means the keys
// must cause no call at all.
TEST_P(EffectsTest, AreExactlyThese) {
    const EffectsRow& row = GetParam();
    RecordingEffects effects;
    Engine engine(effects);
    Press(engine, row.setup);
    effects.log.clear();
    Press(engine, row.keys);
    EXPECT_EQ(effects.log, row.effects);
}

// Order matters here: an operator writes its Tape line before reporting its key, while "=" reports
// the key first and then writes the operand, the Display, the total and the gap. After "1 h" even
// a refused key resets the Display, so ":" gives one Show("0") and no key report, and "x +" gives
// two, one per key. An overflow ends after Show("Overflow"), with neither total nor gap.
const EffectsRow kEffectsRows[] = {
    {"", "1:30 + 45 =", {Key(kKey1),        Show("1"),      Key(kKeyColon),      Show("1:"),
                         Key(kKey1 + 2),    Show("1:3"),    Key(kKey0),          Show("1:30"),
                         Tape("1:30", '+'), Key(kKeyPlus),  Show(":01:30"),      Key(kKey1 + 3),
                         Show("4"),         Key(kKey1 + 4), Show("45"),          Key(kKeyEquals),
                         Tape("45", '='),   Show(":02:15"), Tape(":02:15", 'T'), Gap()}},
    // Each key reports its own id.
    {"", "9", {Key(18), Show("9")}},
    {"", "0", {Key(19), Show("0")}},
    {"", ".", {Key(21), Show(".")}},
    {"", ";", {Key(20), Show(":")}},
    {"", "Back", {Key(22), Show("0")}},
    {"", "CE", {Key(5), Show("0")}},
    {"", "+", {Tape("0", '+'), Key(24), Show(":00")}},
    {"", "-", {Tape("0", '-'), Key(25), Show(":00")}},
    {"", "/", {Tape("0", '/'), Key(26), Show(":00")}},
    {"", "*", {Tape("0", '*'), Key(27), Show(":00")}},
    {"", "=", {Key(23), Tape("0", '='), Show(":00"), Tape(":00", 'T'), Gap()}},
    {"", "Ret", {Key(23), Tape("0", '='), Show(":00"), Tape(":00", 'T'), Gap()}},
    {"", "H", {Key(7), Show("0"), Tape("0", 'H'), Gap()}},
    {"", "m", {Key(8), Show("0"), Tape("0", 'M'), Gap()}},
    {"", "s", {Key(9), Show("0"), Tape("0", 'S'), Gap()}},
    {"", "MC", {Key(1), Mark(false)}},
    {"", "MR", {Key(2)}},
    {"", "M+", {Key(3), Mark(false)}},
    {"", "MS", {Key(4), Mark(false)}},
    {"", "x", {}},
    // Refused characters do nothing at all.
    {"1234567890123456", "7 :", {}},
    {"1 h 3", ":", {}},
    // Building: no Tape line; then every key starts from a Display reading "0" while
    // DisplayText keeps the built duration.
    {"", "2 h", {Key(11), Show("2"), Key(7), Show("2:00:00")}},
    {"1 h", ":", {Show("0")}},
    {"1 h", "x +", {Show("0"), Show("0"), Tape("1:00:00", '+'), Key(24), Show("1:00:00")}},
    {"1 h", "Back", {Show("0"), Key(22), Show("1:00:0")}},
    {"5 + 1 h", "C", {Show("0"), Key(6), Show("0"), Reset()}},
    {"1:30:00 +", "h", {Key(7), Show("1.500000"), Tape("1.500000", 'H'), Gap()}},
    {"99999999 + 1", "=", {Key(23), Tape("1", '='), Show("Overflow")}},
    {"90 MS", "MR", {Key(2), Show(":01:30")}},
};

INSTANTIATE_TEST_SUITE_P(calc, EffectsTest, testing::ValuesIn(kEffectsRows),
                         test_support::PrintedName());

// ---- Memory: where the value goes and what the mark shows ------------------------------------

struct MemoryRow {
    const char* keys;
    const char* display;
    // Tells a recalled value that became an entry, which further typing extends, from a result
    // that is merely displayed.
    const char* entry;
    // In seconds, possibly with a fraction or beyond 32 bits; a plain quotient such as 2 is held
    // as it is.
    TimeValue memory;
    bool mark;
};

void PrintTo(const MemoryRow& row, std::ostream* os) {
    *os << "[" << row.keys << "]";
}

class MemoryTest : public testing::TestWithParam<MemoryRow> {};

// The mark is the last one reported, or false if the script caused no report. The value is
// compared exactly, which works because the fractions used, .5 and .25, have exact binary forms.
TEST_P(MemoryTest, HoldsValueAndMark) {
    const MemoryRow& row = GetParam();
    RecordingEffects effects;
    Engine engine(effects);
    Press(engine, row.keys);
    EXPECT_EQ(effects.shown, row.display);
    EXPECT_EQ(engine.EntryBuffer(), row.entry);
    EXPECT_EQ(engine.MemoryValue(), row.memory);
    EXPECT_EQ(effects.mark, row.mark);
}

// In the first row 5400 / 2 = 2700 is stored, survives C, and 5 + 2700 gives ":45:05". The mark
// follows the value: 60 + 60 - 120 is 0, so it goes blank. Storing after C or an overflow stores
// 0. Memory may hold more than the Display can show: 99999999 twice is 199999998, kept although
// recalling it gives "Overflow". A recalled value replaces typed digits and can be extended, so
// "MR 8" turns ":01:30" into ":01:308".
const MemoryRow kMemoryRows[] = {
    {"1:30:00 / 2 = MS C 5 + MR =", ":45:05", "", 2700, true},
    {"1:30 MS MR", ":01:30", ":01:30", 90, true},
    {"60 = M+ M+", ":01:00", "", 120, true},
    {"60 = M+ M+ C 5 - 125 = M+", ":-2:00", "", 0, false},
    {"1:00:00 / 30:00 = MS", "2", "", 2, true},
    {"5 MS C MS MR", "0", "", 0, false},
    {"5 MS C 99999999 + 1 = MS MR", "Overflow", "", 0, false},
    {"90 MS MC MR", "90", "90", 0, false},
    {"90 MS C", "0", "", 90, true},
    {"90 MS C 1234567 MR 8", ":01:308", ":01:308", 90, true},
    // Recalled while building, the value is an entry that the next operator drops.
    {"90 MS C 1 h MR +", "1:00:00", "", 90, true},
    // A memory that cannot be shown leaves the entry as it was.
    {"99999999 MS M+ MR", "Overflow", "99999999", 199999998, true},
    {"1 - 2147483649 = M+ M+ MR", "Overflow", "", -4294967296.0, true},
    // A negative result with a fraction is stored as shown, and recalled so.
    {"1 - 2.5 = MS MR", ":-1.-50", ":-1.-50", -1.5, true},
    {"1 - 91.25 = MS C MR +", ":-1:-30.-25", "", -90.25, true},
};

INSTANTIATE_TEST_SUITE_P(calc, MemoryTest, testing::ValuesIn(kMemoryRows),
                         test_support::PrintedName());

}  // namespace
}  // namespace calc

namespace calc {
namespace {

// TypeKeys ends every sequence as the keys typed one by one do: the same state, Display,
// DisplayText, Tape and keys reported; only the Display's intermediate texts within a run of
// entry keys are left out. Random sequences of every kind of key, from a fixed seed.
TEST(TypeKeys, EndsAsTheKeysTypedOneByOne) {
    const std::string alphabet = "0123456789.:;+-*/=hmsHMS\b\x1b\rx ";
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int round = 0; round < 3000; ++round) {
        std::string keys;
        for (std::uint32_t n = next() % 40; n > 0; --n) keys += alphabet[next() % alphabet.size()];
        RecordingEffects oneByOne;
        Engine a(oneByOne);
        for (const char c : keys) a.OnCharacter(static_cast<unsigned char>(c));
        RecordingEffects inBulk;
        Engine b(inBulk);
        b.TypeKeys(keys);
        ASSERT_EQ(inBulk.shown, oneByOne.shown) << keys;
        ASSERT_STREQ(b.DisplayText(), a.DisplayText()) << keys;
        ASSERT_EQ(inBulk.tape, oneByOne.tape) << keys;
        ASSERT_EQ(b.EntryBuffer(), a.EntryBuffer()) << keys;
        ASSERT_EQ(b.Accumulator(), a.Accumulator()) << keys;
        ASSERT_EQ(b.UnitTotal(), a.UnitTotal()) << keys;
        ASSERT_EQ(b.PendingOperator(), a.PendingOperator()) << keys;
        ASSERT_EQ(b.UnitEntryActive(), a.UnitEntryActive()) << keys;
        const auto keysOf = [](const std::vector<std::string>& log) {
            std::vector<std::string> reported;
            for (const std::string& entry : log) {
                if (entry.rfind("key", 0) == 0) reported.push_back(entry);
            }
            return reported;
        };
        ASSERT_EQ(keysOf(inBulk.log), keysOf(oneByOne.log)) << keys;
    }
}

}  // namespace
}  // namespace calc

namespace calc {
namespace {

// A face without a window: no Keypad flashes, and the Display read only when wanted.
class WindowlessEffects : public RecordingEffects {
  public:
    bool FollowsEveryStep() const override { return false; }
    void ShowText(const char* text) override {
        shows.push_back(text);
        RecordingEffects::ShowText(text);
    }
    void ReportKey(int) override { ++keysReported; }
    std::vector<std::string> shows;
    int keysReported = 0;
};

// An engine that formats its results only when read ends every key as one that shows each
// step: the same text shown and DisplayText, Tape, entry, results and memory, key by key; its
// face hears of "Overflow" exactly when the other's Display shows it, and of nothing else.
TEST(WindowlessEngine, EndsEveryKeyAsTheWindowsEngine) {
    const std::string alphabet = "0123456789.:+-*/=hms\b\x1b\r!<>#$%";
    std::uint32_t seed = 777;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    const auto press = [](Engine& engine, char c) {
        switch (c) {
            case '!':
                return engine.ClearEntry();
            case '<':
                return engine.MemoryRecall();
            case '>':
                return engine.MemoryStore();
            case '#':
                return engine.MemoryAdd();
            case '$':
                return engine.MemoryClear();
            case '%':
                engine.PasteText("1:30:15.5");
                return;
            default:
                engine.OnCharacter(static_cast<unsigned char>(c));
        }
    };
    for (int round = 0; round < 2000; ++round) {
        RecordingEffects windowed;
        Engine a(windowed);
        WindowlessEffects windowless;
        Engine b(windowless);
        std::string keys;
        // Long runs of big numbers reach Overflow now and then.
        for (std::uint32_t n = next() % 60; n > 0; --n) {
            const char c = next() % 4 == 0 ? '9' : alphabet[next() % alphabet.size()];
            keys += c;
            const std::size_t overflowsBefore =
                std::count(windowed.log.begin(), windowed.log.end(), Show("Overflow"));
            press(a, c);
            press(b, c);
            const std::size_t overflows =
                std::count(windowed.log.begin(), windowed.log.end(), Show("Overflow")) -
                overflowsBefore;
            ASSERT_STREQ(b.ShownText(), windowed.shown.c_str()) << keys;
            ASSERT_STREQ(a.ShownText(), windowed.shown.c_str()) << keys;
            ASSERT_STREQ(b.DisplayText(), a.DisplayText()) << keys;
            ASSERT_EQ(windowless.tape, windowed.tape) << keys;
            ASSERT_EQ(windowless.shows.size(), overflows) << keys;
            windowless.shows.clear();
            ASSERT_EQ(b.EntryBuffer(), a.EntryBuffer()) << keys;
            ASSERT_EQ(b.Accumulator(), a.Accumulator()) << keys;
            ASSERT_EQ(b.UnitTotal(), a.UnitTotal()) << keys;
            ASSERT_EQ(b.MemoryValue(), a.MemoryValue()) << keys;
            ASSERT_EQ(b.PendingOperator(), a.PendingOperator()) << keys;
        }
        ASSERT_EQ(windowless.keysReported, 0);
        // Typed in bulk, it ends the same way too.
        WindowlessEffects bulk;
        Engine c(bulk);
        std::string typed;
        for (const char k : keys) {
            if (alphabet.find(k) < alphabet.find('!')) typed += k;
        }
        RecordingEffects oneByOne;
        Engine d(oneByOne);
        for (const char k : typed) d.OnCharacter(static_cast<unsigned char>(k));
        c.TypeKeys(typed);
        ASSERT_STREQ(c.ShownText(), oneByOne.shown.c_str()) << typed;
        ASSERT_STREQ(c.DisplayText(), d.DisplayText()) << typed;
        ASSERT_EQ(bulk.tape, oneByOne.tape) << typed;
        ASSERT_EQ(c.Accumulator(), d.Accumulator()) << typed;
    }
}

}  // namespace
}  // namespace calc
