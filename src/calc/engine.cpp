#include "calc/engine.h"

#include <array>
#include <cstring>

#include "text/rules.h"

namespace calc {

using namespace ids;
using text::CopyText;

namespace {

// Typing stops taking characters once the entry is longer than this: 16 typed characters at
// most. A longer text loaded by Back, MR or Paste takes none until Back shortens it.
constexpr std::size_t kTypedEntryLimit = 15;

// The blank line that closes a total or a conversion on the Tape.
constexpr const char* kTapeGap = "    ";

int OperatorKey(char ch) {
    switch (ch) {
        case '+':
            return kKeyPlus;
        case '-':
            return kKeyMinus;
        case '*':
            return kKeyTimes;
        default:
            return kKeyDivide;
    }
}

}  // namespace

namespace {

constexpr int KeyOfCode(int code) {
    if (code >= '1' && code <= '9') return kKey1 + (code - '1');
    switch (code) {
        case '0':
            return kKey0;
        case '.':
            return kKeyPoint;
        case ':':
        case ';':
            return kKeyColon;
        case 8:
            return kKeyBack;
        case 27:
            return kKeyC;
        case 13:
        case '=':
            return kKeyEquals;
        case '+':
            return kKeyPlus;
        case '-':
            return kKeyMinus;
        case '*':
            return kKeyTimes;
        case '/':
            return kKeyDivide;
        case 'H':
        case 'h':
            return kKeyHours;
        case 'M':
        case 'm':
            return kKeyMinutes;
        case 'S':
        case 's':
            return kKeySeconds;
        default:
            return 0;
    }
}

constexpr std::array<unsigned char, 256> KeyTable() {
    std::array<unsigned char, 256> keys{};
    for (int code = 0; code < 256; ++code) keys[code] = static_cast<unsigned char>(KeyOfCode(code));
    return keys;
}

}  // namespace

namespace detail {
constexpr std::array<unsigned char, 256> kKeyOfCode = KeyTable();
}  // namespace detail

Engine::Engine(EngineEffects& effects)
    : effects_(effects), followsEveryStep_(effects.FollowsEveryStep()) {}

void Engine::OnCharacter(int code) {
    // After [1 h] the Display shows ‹1:00:00›; the next key starts from a Display reading "0",
    // while DisplayText keeps the built duration for Back, the operators and the memory.
    if (unitEntryActive_ && entry_.empty()) ShowZero();

    switch (const int key = KeyOfCharacter(code)) {
        case 0:
            break;
        case kKeyColon:
            AppendColon();
            break;
        case kKeyBack:
            Back();
            break;
        case kKeyC:
            Clear();
            break;
        case kKeyEquals:
            Operator('=');
            break;
        case kKeyPlus:
        case kKeyMinus:
        case kKeyTimes:
        case kKeyDivide:
            Operator(static_cast<char>(code));
            break;
        case kKeyHours:
            UnitKey(3600, 'H', key);
            break;
        case kKeyMinutes:
            UnitKey(60, 'M', key);
            break;
        case kKeySeconds:
            UnitKey(1, 'S', key);
            break;
        default:
            // The digits and the point type themselves.
            AppendCharacter(static_cast<char>(code), key);
            break;
    }
}

void Engine::TypeKeys(std::string_view keys) {
    // A run of entry keys is gathered here and appended at once: a key at a time, each store
    // into the entry would make the next key wait for it.
    char typed[kTypedEntryLimit + 1];
    std::size_t count = 0;
    bool unshown = false;  // the entry has keys the Display does not show yet
    for (const char c : keys) {
        const int key = KeyOfCharacter(static_cast<unsigned char>(c));
        const bool colon = key == kKeyColon;
        const bool entryKey =
            colon || key == kKeyPoint || key == kKey0 || (key >= kKey1 && key <= kKey9);
        if (!entryKey) {
            entry_.append(typed, count);
            count = 0;
            if (unshown) ShowEntry();
            unshown = false;
            OnCharacter(static_cast<unsigned char>(c));
            continue;
        }
        // OnCharacter's prologue; with keys unshown the entry is not empty.
        if (unitEntryActive_ && entry_.empty() && count == 0) ShowZero();
        if (entry_.size() + count > kTypedEntryLimit || (colon && unitEntryActive_)) continue;
        ReportKey(key);
        typed[count++] = colon ? ':' : c;
        unshown = true;
    }
    entry_.append(typed, count);
    if (unshown) ShowEntry();
}

void Engine::AppendCharacter(char ch, int keyId) {
    if (entry_.size() > kTypedEntryLimit) return;
    ReportKey(keyId);
    entry_.push_back(ch);
    ShowEntry();
}

// [2 h 30 :] leaves the entry "30": while a duration is being built its parts are plain
// numbers, so a colon is refused.
void Engine::AppendColon() {
    if (unitEntryActive_) return;
    AppendCharacter(':', kKeyColon);
}

// With nothing typed, Back edits what the Display shows: after ‹:08› it gives ‹:0›. A whole
// decimal result such as ‹2›, "Overflow" or "0" is not taken up, and Back shows "0".
void Engine::Back() {
    if (entry_.empty() && std::strpbrk(DisplayText(), ".:") != nullptr) entry_ = displayText_;
    ReportKey(kKeyBack);
    if (entry_.size() <= 1) {
        ClearEntryBuffer();
        Show("0");
    } else {
        entry_.pop_back();
        Show(entry_.c_str());
    }
}

// Everything but the memory and the Tape's lines starts over.
void Engine::Clear() {
    ReportKey(kKeyC);
    ClearEntryBuffer();
    unitTotal_ = 0;
    accumulator_ = 0;
    operand_ = 0;
    pendingOperator_ = ' ';
    unitEntryActive_ = false;
    Show("0");
    effects_.ResetTapeSelection();
}

// [1 h 30 m] builds ‹1:30:00› for the next operator and writes nothing to the Tape. With nothing
// typed (or an entry reading 0) the key converts instead: [1:30:00 + h] shows the running
// result in hours, ‹1.500000›, writes it with 'H', and leaves the result and the operator alone.
void Engine::UnitKey(TimeValue factor, char symbol, int keyId) {
    const TimeValue v = ParseTimeText(entry_.c_str());
    unitEntryActive_ = v != 0;
    ReportKey(keyId);
    if (unitEntryActive_) {
        unitTotal_ += v * factor;
    } else {
        unitTotal_ = accumulator_ / factor;
    }
    ClearEntryBuffer();

    if (unitEntryActive_) {
        if (!ShowValue(unitTotal_, true)) {
            unitTotal_ = 0;
            accumulator_ = 0;
            operand_ = 0;
        }
        return;
    }
    ShowValue(unitTotal_, false);
    unitTotal_ = 0;
    effects_.WriteTapeLine(DisplayText(), symbol);
    effects_.WriteTapeLine(kTapeGap, ' ');
}

void Engine::Operator(char ch) {
    if (ch == '=') {
        ReportKey(kKeyEquals);
    } else if (pendingOperator_ == '=' && (!entry_.empty() || unitTotal_ > 0)) {
        // [2 + 3 = 4 +] starts over from 4; [2 + 3 = + 4 =] goes on from the total.
        accumulator_ = 0;
        operand_ = 0;
    }
    effects_.WriteTapeLine(DisplayText(), ch);
    TakeOperand();
    ClearEntryBuffer();

    const bool asTime = ApplyPendingOperator();
    if (ch != '=') {
        ReportKey(OperatorKey(ch));
        pendingOperator_ = ch;
    }
    unitEntryActive_ = false;

    if (!ShowValue(accumulator_, asTime)) {
        accumulator_ = 0;
        operand_ = 0;
        return;
    }
    if (ch == '=') {
        pendingOperator_ = '=';
        effects_.WriteTapeLine(DisplayText(), 'T');
        effects_.WriteTapeLine(kTapeGap, ' ');
    }
}

// While building, the operand is the built duration and an entry typed since is dropped:
// [1 h 30 +] adds 1:00:00.
void Engine::TakeOperand() {
    if (!unitEntryActive_ && !entry_.empty()) {
        operand_ = ParseTimeText(entry_.c_str());
    } else {
        operand_ = unitTotal_;
        unitTotal_ = 0;
    }
}

// Folds Operand into the Accumulator; false when the result is a ratio for the decimal form.
// An empty (zero) Accumulator takes the operand as it is, so [5 - 5 - 3 =] gives ‹:03›; a zero
// operand changes nothing, so [5 / 0 =] gives ‹:05› and [7 + 8 = =] repeats ‹:15›.
bool Engine::ApplyPendingOperator() {
    if (accumulator_ == 0) {
        accumulator_ = operand_;
        return true;
    }
    if (operand_ == 0) return true;
    switch (pendingOperator_) {
        case '+':
            accumulator_ += operand_;
            break;
        case '-':
            accumulator_ -= operand_;
            break;
        case '*':
            accumulator_ *= operand_;
            break;
        case '/':
            // DisplayText is still the divisor as typed: [1:00:00 / 30:00 =] gives the ratio ‹2›,
            // [1:30:00 / 2 =] the time ‹:45:00›.
            accumulator_ /= operand_;
            return std::strchr(DisplayText(), ':') == nullptr;
        default:
            break;
    }
    return true;
}

// [5 + 3 CE 4 =] gives ‹:09›: the running result and the operator stay.
void Engine::ClearEntry() {
    ReportKey(kKeyCE);
    Show("0");
    unitTotal_ = 0;
    operand_ = 0;
    ClearEntryBuffer();
}

void Engine::MemoryClear() {
    ReportKey(kKeyMC);
    memoryValue_ = 0;
    effects_.ShowMemoryMark(false);
}

// The memory comes back in time form and replaces the whole entry: after typing 1234567, MR
// of 90 leaves the entry ‹:01:30›. An empty memory recalls nothing; one that cannot be shown
// leaves the entry as it was.
void Engine::MemoryRecall() {
    ReportKey(kKeyMR);
    if (memoryValue_ == 0) return;
    if (ShowValue(memoryValue_, true)) LoadEntry(DisplayText());
}

// MS and M+ take what the Display shows: an entry, a result, a ratio ‹2› as 2 seconds, and
// "Overflow" as 0.
void Engine::MemoryStore() {
    ReportKey(kKeyMS);
    memoryValue_ = ParseTimeText(DisplayText());
    effects_.ShowMemoryMark(memoryValue_ != 0);
}

void Engine::MemoryAdd() {
    ReportKey(kKeyMPlus);
    memoryValue_ += ParseTimeText(DisplayText());
    effects_.ShowMemoryMark(memoryValue_ != 0);
}

bool Engine::ShowValue(TimeValue x, bool asTime) {
    shownZero_ = false;
    if (!followsEveryStep_ && CanShowValue(x, asTime)) {
        // Formatted when read: a running total that the next line replaces unread costs nothing.
        pendingResult_ = x;
        pendingAsTime_ = asTime;
        resultPending_ = true;
        return true;
    }
    resultPending_ = false;
    const bool shown = FormatValue(x, asTime, displayText_);
    if (followsEveryStep_ || !shown) effects_.ShowText(displayText_);
    return shown;
}

void Engine::FormatPendingResult() const {
    FormatValue(pendingResult_, pendingAsTime_, displayText_);
    resultPending_ = false;
}

void Engine::Show(const char* text) {
    shownZero_ = false;
    if (text != displayText_) {
        CopyText(displayText_, sizeof displayText_, text);
        resultPending_ = false;
    }
    if (followsEveryStep_) effects_.ShowText(DisplayText());
}

void Engine::ShowEntry() {
    shownZero_ = false;
    resultPending_ = false;
    CopyText(displayText_, sizeof displayText_, entry_);
    if (followsEveryStep_) effects_.ShowText(displayText_);
}

void Engine::ReportKey(int keyId) {
    if (followsEveryStep_) effects_.ReportKey(keyId);
}

void Engine::ShowZero() {
    shownZero_ = true;
    if (followsEveryStep_) effects_.ShowText("0");
}

void Engine::LoadEntry(const char* text) {
    entry_ = text;
}

bool Engine::PasteText(const char* text) {
    constexpr std::size_t kLongestPaste = 125;
    if (std::strlen(text) > kLongestPaste) return false;
    TimeValue v = ParseTimeText(text);
    if (v == 0) return false;
    if (std::strchr(text, ':') != nullptr) unitEntryActive_ = false;
    if (!ShowValue(v, true)) return false;
    LoadEntry(DisplayText());
    return true;
}

}  // namespace calc
