// The calculator: an adding machine for durations. Characters arrive one at a time (typed, or
// posted by a click on the Keypad) and drive the entry, the running result and the memory;
// every step is shown on the Display and written to the Tape.
//
// Data flows one way: a character goes into EntryBuffer; an operator reads the entry with
// ParseTimeText into Operand and folds it into Accumulator; ShowValue formats the result into
// DisplayText, which the Display shows. [1:30 + 45 ↵] writes (1:30, +), (45, =), (:02:15, T)
// and a blank line to the Tape and leaves ‹:02:15› in DisplayText.
//
// The engine knows nothing of windows: what it does to the world goes through EngineEffects.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "calc/time_value.h"
#include "ids/commands.h"

namespace calc {

// What the engine does to the world, and nothing else: the Display, the Tape, the Keypad's
// flashes and the memory mark. The program implements it on its windows; tests record it.
class EngineEffects {
  public:
    virtual ~EngineEffects() = default;
    // The Display now shows `text`.
    virtual void ShowText(const char* text) = 0;
    // One Tape line at TapeCount, which then counts up.
    virtual void WriteTapeLine(const char* text, char symbol) = 0;
    // The key was acted on; the Keypad flashes it.
    virtual void ReportKey(int keyId) = 0;
    // Clear only: no Tape line selected, no browsing, the keyboard focus back on the calculator.
    virtual void ResetTapeSelection() = 0;
    // The memory mark: "M" while the memory holds a value, blanks otherwise.
    virtual void ShowMemoryMark(bool holdsValue) = 0;
    // Whether ShowText and ReportKey follow every step, as a window's Display and Keypad must. A
    // face that reads the Display only when it needs it (the command line, adding a million
    // lines) answers false: ReportKey is then never called and ShowText only for "Overflow",
    // and a result is formatted only once the engine itself, DisplayText or ShownText reads
    // it. Asked once, by the constructor.
    virtual bool FollowsEveryStep() const { return true; }
};

// The key of the calculator a character is (an ids::KeyId), as the keyboard types it and a
// click on the Keypad sends it; 0 for a character that is no key. Return is "=", ';' is ":",
// and the unit letters count in either case. The one table of typed keys: OnCharacter acts
// on it, and the command line takes its keys from it.
namespace detail {
// KeyOfCharacter of every code 0..255, looked up inline: a sum of a million lines asks a few
// million times.
extern const std::array<unsigned char, 256> kKeyOfCode;
}  // namespace detail

inline int KeyOfCharacter(int code) {
    return code >= 0 && code < 256 ? detail::kKeyOfCode[static_cast<std::size_t>(code)] : 0;
}

// The calculator's state and the keys that drive it: the entry being typed, the running result,
// the duration being built with the unit keys, and the memory. It formats and parses through
// time_value.h and never reads anything back from the Display.
class Engine {
  public:
    explicit Engine(EngineEffects& effects);

    // One WM_CHAR, code 0..255.
    void OnCharacter(int code);
    // Each of `keys` as OnCharacter takes it, except that a run of keys that only type the
    // entry (digits, point, colon) sets the Display once, at its end: nothing reads the Display
    // within such a run, so the calculator ends as it would key by key. For keys typed in bulk.
    void TypeKeys(std::string_view keys);
    // The Delete key (CE).
    void ClearEntry();

    void MemoryClear();
    void MemoryRecall();
    void MemoryStore();
    void MemoryAdd();

    // Formats x into DisplayText and shows it; false (and "Overflow" shown) at or above the limit
    // and below -2,147,483,648 whole seconds.
    bool ShowValue(TimeValue x, bool asTime);
    // DisplayText = text, shown.
    void Show(const char* text);
    // Makes `text` the entry, replacing all of it (MR and Paste).
    void LoadEntry(const char* text);

    const char* DisplayText() const {
        if (resultPending_) FormatPendingResult();
        return displayText_;
    }
    // What the Display shows: DisplayText, or "0" once a key follows a built duration.
    const char* ShownText() const { return shownZero_ ? "0" : DisplayText(); }
    const std::string& EntryBuffer() const { return entry_; }
    TimeValue Accumulator() const { return accumulator_; }
    TimeValue Operand() const { return operand_; }
    TimeValue UnitTotal() const { return unitTotal_; }
    char PendingOperator() const { return pendingOperator_; }
    bool UnitEntryActive() const { return unitEntryActive_; }
    TimeValue MemoryValue() const { return memoryValue_; }
    // A time text from the clipboard becomes the entry in its time form: ‹5400› enters as
    // ‹1:30:00›. A text that reads as 0, or of 126 characters or more, changes nothing; one
    // with a colon ends building a duration. Returns false when nothing was entered.
    bool PasteText(const char* text);

  private:
    void AppendCharacter(char ch, int keyId);
    void AppendColon();
    void Back();
    void Clear();
    void UnitKey(TimeValue factor, char symbol, int keyId);
    void Operator(char ch);
    void TakeOperand();
    bool ApplyPendingOperator();
    void ClearEntryBuffer() { entry_.clear(); }
    // Show(EntryBuffer), its length known.
    void ShowEntry();
    // The Display reads "0", DisplayText staying as it is.
    void ShowZero();
    // effects_.ReportKey, for a face that follows every step.
    void ReportKey(int keyId);
    void FormatPendingResult() const;

    EngineEffects& effects_;
    const bool followsEveryStep_;
    // DisplayText, unless a result waits to be formatted into it (resultPending_).
    mutable char displayText_[kDisplayTextSize] = "0";
    mutable bool resultPending_ = false;
    TimeValue pendingResult_ = 0;
    bool pendingAsTime_ = false;
    bool shownZero_ = false;
    std::string entry_;  // EntryBuffer; EntryLength is its size
    TimeValue accumulator_ = 0;
    TimeValue operand_ = 0;
    TimeValue unitTotal_ = 0;
    char pendingOperator_ = ' ';
    bool unitEntryActive_ = false;
    TimeValue memoryValue_ = 0;
};

}  // namespace calc
