// The calculator fed with key streams: every byte is a character typed, except a few that stand
// for the Delete key, the memory keys and a paste of the bytes that follow.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "calc/engine.h"
#include "fuzz_check.h"

namespace {

// The Tape's symbols: the operators, the total, the unit keys and the blank line's.
bool IsTapeSymbol(char symbol) {
    return symbol != '\0' && std::strchr("+-*/=THMS ", symbol) != nullptr;
}

class CheckedEffects : public calc::EngineEffects {
  public:
    void ShowText(const char* text) override {
        FUZZ_CHECK(std::strlen(text) < calc::kDisplayTextSize, "shown text too long");
    }
    void WriteTapeLine(const char* text, char symbol) override {
        FUZZ_CHECK(std::strlen(text) < calc::kDisplayTextSize, "Tape text too long");
        FUZZ_CHECK(IsTapeSymbol(symbol), "Tape symbol %d", symbol);
    }
    void ReportKey(int keyId) override {
        FUZZ_CHECK(keyId >= ids::kKeyMC && keyId <= ids::kKeyTimes, "key id %d", keyId);
    }
    void ResetTapeSelection() override {}
    void ShowMemoryMark(bool) override {}
};

// Bytes that no key types, standing for the commands that are not characters.
enum : std::uint8_t {
    kClearEntry = 0xF0,
    kMemoryClear,
    kMemoryRecall,
    kMemoryStore,
    kMemoryAdd,
    kPaste,  // the bytes up to the next kPaste (or the end) are the clipboard's text
};

bool IsOperator(int code) {
    return code == '+' || code == '-' || code == '*' || code == '/' || code == '=' || code == 13;
}

void CheckState(const calc::Engine& engine) {
    const char* shown = engine.DisplayText();
    FUZZ_CHECK(std::memchr(shown, '\0', calc::kDisplayTextSize) != nullptr, "unterminated");
    // Typing stops at 16 characters; Back, MR and Paste load at most a shown value's 19.
    FUZZ_CHECK(engine.EntryBuffer().size() <= 19, "entry of %zu", engine.EntryBuffer().size());
    // A result that cannot be shown is dropped, so the running result always can be.
    const double acc = engine.Accumulator();
    FUZZ_CHECK(std::isfinite(acc) && acc < calc::kOverflowLimit && acc > -2147483650.0,
               "Accumulator %.17g", acc);
}

}  // namespace

// The same input with its runs of characters typed in bulk (TypeKeys) ends as typed one by one.
void CheckTypedInBulk(const std::uint8_t* data, std::size_t size, const calc::Engine& oneByOne) {
    CheckedEffects effects;
    calc::Engine engine(effects);
    std::string run;
    const auto flush = [&] {
        engine.TypeKeys(run);
        run.clear();
    };
    for (std::size_t i = 0; i < size; ++i) {
        switch (data[i]) {
            case kClearEntry:
                flush();
                engine.ClearEntry();
                break;
            case kMemoryClear:
                flush();
                engine.MemoryClear();
                break;
            case kMemoryRecall:
                flush();
                engine.MemoryRecall();
                break;
            case kMemoryStore:
                flush();
                engine.MemoryStore();
                break;
            case kMemoryAdd:
                flush();
                engine.MemoryAdd();
                break;
            case kPaste: {
                flush();
                std::size_t end = i + 1;
                while (end < size && data[end] != kPaste) ++end;
                const std::string text(reinterpret_cast<const char*>(data + i + 1), end - i - 1);
                engine.PasteText(text.c_str());
                i = end;
                break;
            }
            default:
                run += static_cast<char>(data[i]);
                break;
        }
    }
    flush();
    FUZZ_CHECK(std::strcmp(engine.DisplayText(), oneByOne.DisplayText()) == 0,
               "typed in bulk shows \"%s\", one by one \"%s\"", engine.DisplayText(),
               oneByOne.DisplayText());
    FUZZ_CHECK(engine.EntryBuffer() == oneByOne.EntryBuffer(), "entries differ");
    FUZZ_CHECK(engine.Accumulator() == oneByOne.Accumulator() ||
                   (std::isnan(engine.Accumulator()) && std::isnan(oneByOne.Accumulator())),
               "results differ");
    FUZZ_CHECK(engine.MemoryValue() == oneByOne.MemoryValue() ||
                   (std::isnan(engine.MemoryValue()) && std::isnan(oneByOne.MemoryValue())),
               "memories differ");
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckedEffects effects;
    calc::Engine engine(effects);
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t code = data[i];
        switch (code) {
            case kClearEntry:
                engine.ClearEntry();
                break;
            case kMemoryClear:
                engine.MemoryClear();
                break;
            case kMemoryRecall:
                engine.MemoryRecall();
                break;
            case kMemoryStore:
                engine.MemoryStore();
                break;
            case kMemoryAdd:
                engine.MemoryAdd();
                break;
            case kPaste: {
                std::size_t end = i + 1;
                while (end < size && data[end] != kPaste) ++end;
                const std::string text(reinterpret_cast<const char*>(data + i + 1), end - i - 1);
                engine.PasteText(text.c_str());
                i = end;
                break;
            }
            default:
                engine.OnCharacter(code);
                // What an operator shows is its result, and the text reads back to it (the
                // memory keys store what the Display shows).
                if (IsOperator(code) && std::strcmp(engine.DisplayText(), "Overflow") != 0) {
                    const double acc = engine.Accumulator();
                    const double back = calc::ParseTimeText(engine.DisplayText());
                    FUZZ_CHECK(std::fabs(back - acc) <= 0.005 + 1e-9 + std::fabs(acc) * 1e-15,
                               "result %.17g shows \"%s\", which reads back as %.17g", acc,
                               engine.DisplayText(), back);
                }
                break;
        }
        CheckState(engine);
    }
    CheckTypedInBulk(data, size, engine);
    return 0;
}
