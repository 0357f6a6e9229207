#include "cli/forms.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

#include "calc/engine.h"
#include "cli/lines.h"
#include "tape_text/file_lines.h"
#include "tape_text/line_layout.h"

namespace cli {

namespace {

constexpr int kFailed = 1;
constexpr const char* kOverflow = "Overflow";
constexpr const char* kStandardInput = "-";

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// What the calculator does to the world, kept as text: whether the Display has shown
// "Overflow" and, when asked for, the Tape's lines written to `tape`. The Display's text is
// read from the engine when it is printed, so that no running total is formatted unread.
class Effects final : public calc::EngineEffects {
  public:
    explicit Effects(std::FILE* tape = nullptr) : tape_(tape) {}

    bool FollowsEveryStep() const override { return false; }
    // Called for "Overflow" alone, as FollowsEveryStep answers.
    void ShowText(const char* text) override {
        if (std::strcmp(text, kOverflow) == 0) overflowed_ = true;
    }
    void WriteTapeLine(const char* text, char symbol) override {
        if (!tape_) return;
        const std::string line = tape::LayoutTapeLineInColumns(text, symbol);
        std::fwrite(line.data(), 1, line.size(), tape_);
        std::fputc('\n', tape_);
    }
    void ReportKey(int) override {}  // never called, as FollowsEveryStep answers
    void ResetTapeSelection() override {}
    void ShowMemoryMark(bool) override {}

    // Whether "Overflow" has been shown since the last look.
    bool TakeOverflow() { return std::exchange(overflowed_, false); }

  private:
    std::FILE* tape_;
    bool overflowed_ = false;
};

int Fail(const Streams& io, const std::string& what) {
    std::fprintf(io.err, "hourmill: %s\n", what.c_str());
    return kFailed;
}

int FailFile(const Streams& io, const std::string& name, int error) {
    return Fail(io, name + ": " + std::strerror(error));
}

// Writes `text` and a line end; the status says whether all of it reached the output.
int Print(const Streams& io, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), io.out);
    std::fputc('\n', io.out);
    if (std::fflush(io.out) != 0 || std::ferror(io.out)) {
        return FailFile(io, "standard output", errno != 0 ? errno : EIO);
    }
    return 0;
}

bool IsTypedKey(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Return, Back and Escape are keys too, but none a command line types.
    return byte > ' ' && byte < 0x7F && calc::KeyOfCharacter(byte) != 0;
}

// What an error message calls a file.
std::string Named(const std::string& file) {
    return file.empty() ? kStandardInput : file;
}

// Adds the time lines of one input; false, with the message given, on bad input or a failed
// read. Overflow stops it too, and says so.
bool SumInput(std::FILE* input, const std::string& name, calc::Engine& engine, Effects& effects,
              bool& overflow, const Streams& io) {
    LineReader lines(input);
    while (lines.Next()) {
        const std::string_view text = Trimmed(lines.Kept());
        if (text.empty() && !lines.MoreThanBlanks()) continue;
        if (!text.empty() && text.front() == '#') continue;
        if (lines.MoreThanBlanks() || !IsTypeableTime(text)) {
            Fail(io, name + ":" + std::to_string(lines.Number()) + ": not a time: '" +
                         Quoted(lines.Kept()) + "'");
            return false;
        }
        engine.TypeKeys(text);
        engine.OnCharacter('+');
        if (effects.TakeOverflow()) {
            overflow = true;
            return true;
        }
    }
    if (lines.Error() != 0) {
        FailFile(io, name, lines.Error());
        return false;
    }
    return true;
}

// Copies the spooled Tape to the output.
int CopyOut(std::FILE* from, const Streams& io) {
    std::rewind(from);
    char buffer[64 * 1024];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, from)) > 0;) {
        if (std::fwrite(buffer, 1, got, io.out) != got) break;
    }
    if (std::ferror(from)) return FailFile(io, "the Tape's spool file", errno != 0 ? errno : EIO);
    if (std::fflush(io.out) != 0 || std::ferror(io.out)) {
        return FailFile(io, "standard output", errno != 0 ? errno : EIO);
    }
    return 0;
}

// A total line's text: "   :02:15 T" gives ":02:15"; empty for any other line.
std::string_view TotalText(std::string_view line) {
    if (line.size() < 3 || line.substr(line.size() - 2) != " T") return {};
    const std::string_view text = Trimmed(line.substr(0, line.size() - 2));
    if (text.empty() || text.find_first_not_of("0123456789:.-") != std::string_view::npos)
        return {};
    return text;
}

}  // namespace

int Calc(std::string_view keys, const Streams& io) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!IsTypedKey(keys[i])) {
            return Fail(io, "--calc:" + std::to_string(i + 1) + ": not a calculator key: '" +
                                Quoted(keys.substr(i, 1)) + "'");
        }
    }
    Effects effects;
    calc::Engine engine(effects);
    engine.TypeKeys(keys);
    const std::string shown = engine.ShownText();
    if (const int status = Print(io, shown); status != 0) return status;
    return shown == kOverflow ? kFailed : 0;
}

int Sum(const std::vector<std::string>& files, bool tape, const Streams& io) {
    // The Tape waits in a file of its own until all the input has been read: bad input at the
    // end must leave the output empty, however long the Tape.
    File spool;
    if (tape) {
        spool.reset(std::tmpfile());
        if (!spool) return FailFile(io, "no temporary file for the Tape", errno != 0 ? errno : EIO);
        for (int i = 0; i < tape::kLeadInLines; ++i) {
            std::fprintf(spool.get(), "%s\n",
                         i == tape::kTitleIndex ? tape::kNewTapeTitle : tape::kLeadIn);
        }
    }
    Effects effects(spool.get());
    calc::Engine engine(effects);
    bool overflow = false;
    const std::vector<std::string> inputs =
        files.empty() ? std::vector<std::string>{kStandardInput} : files;
    for (const std::string& file : inputs) {
        const bool standard = file == kStandardInput;
        File opened;
        if (!standard) {
            opened.reset(std::fopen(file.c_str(), "rb"));
            if (!opened) return FailFile(io, file, errno);
        }
        if (!SumInput(standard ? io.in : opened.get(), file, engine, effects, overflow, io)) {
            return kFailed;
        }
        if (overflow) break;
    }
    if (!overflow) {
        engine.OnCharacter('=');
        overflow = effects.TakeOverflow();
    }
    if (overflow) {
        Print(io, kOverflow);
        return kFailed;
    }
    if (tape) {
        if (std::fflush(spool.get()) != 0 || std::ferror(spool.get())) {
            return FailFile(io, "the Tape's spool file", errno != 0 ? errno : EIO);
        }
        return CopyOut(spool.get(), io);
    }
    return Print(io, engine.ShownText());
}

int Total(const std::string& file, const Streams& io) {
    const bool standard = file == kStandardInput;
    File opened;
    if (!standard) {
        opened.reset(std::fopen(file.c_str(), "rb"));
        if (!opened) return FailFile(io, file, errno);
    }
    std::FILE* const input = standard ? io.in : opened.get();

    // The file goes through the Tape's own reading a chunk at a time. A chunk ends at a line
    // feed, or inside a line longer than a chunk after a whole number of Tape lines, which is
    // where that reading cuts it anyway.
    constexpr std::size_t kPiece = tape::kTapeLineSize - 1;
    constexpr std::size_t kChunk = kPiece * 1024;
    std::string buffer(2 * kChunk, '\0');
    std::string last;
    bool found = false;
    const auto take = [&](char* text, std::size_t length) {
        if (const std::string_view total = TotalText({text, length}); !total.empty()) {
            last.assign(total);
            found = true;
        }
        return true;
    };
    std::size_t have = 0;
    bool inLine = false;  // the chunk before ended inside a line
    for (bool ended = false; !ended;) {
        while (have < buffer.size()) {
            const std::size_t got =
                std::fread(buffer.data() + have, 1, buffer.size() - have, input);
            if (got == 0) break;
            have += got;
        }
        if (std::ferror(input)) return FailFile(io, Named(file), errno != 0 ? errno : EIO);
        ended = have < buffer.size();
        std::size_t from = 0;
        // The line end after a whole number of pieces ends the last of them.
        if (inLine && have >= 1 && buffer[0] == '\n') {
            from = 1;
        } else if (inLine && have >= 2 && buffer[0] == '\r' && buffer[1] == '\n') {
            from = 2;
        }
        std::size_t cut = have;
        inLine = false;
        if (!ended) {
            while (cut > from && buffer[cut - 1] != '\n') --cut;
            if (cut == from) {
                cut = from + (have - from) / kPiece * kPiece;
                inLine = true;
            }
        }
        tape::SplitTapeFile(buffer.data() + from, cut - from, static_cast<std::size_t>(-1), take);
        std::memmove(buffer.data(), buffer.data() + cut, have - cut);
        have -= cut;
    }
    if (!found) return Fail(io, Named(file) + ": no total line");
    return Print(io, last);
}

}  // namespace cli
