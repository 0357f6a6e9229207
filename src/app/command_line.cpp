/*
 * Turns the arguments into one CommandLine value and then acts on it. ParseCommandLine collects
 * options and operands in a single pass, and decides what the operands mean only once the whole
 * line is read. Help, version and refusals leave the parser at once, carrying their finished text.
 * AnswerCommandLine passes the three forms to the cli functions, whose result becomes the exit
 * code, and shows the finished text of the rest on a stream or in a box.
 */
#include "app/command_line.h"

#include <cstdio>
#include <string_view>

#include "cli/forms.h"
#include "win/console.h"

namespace app {

namespace {

// The same 2 is promised in kExitStatus, so the two change together.
constexpr int kUsageError = 2;

// Starts from a fresh CommandLine, so options read before the answer was decided do not survive in
// it; exitCode stays 0.
CommandLine Answer(CommandLine::Action action, std::string text) {
    CommandLine line;
    line.action = action;
    line.text = std::move(text);
    return line;
}

CommandLine Refuse(const std::string& why) {
    CommandLine line =
        Answer(CommandLine::Action::Refuse, "hourmill: " + why + " (try 'hourmill --help')\n");
    line.exitCode = kUsageError;
    return line;
}

// One row of the usage: the option as it is typed, and what it does.
struct Form {
    const char* name;
    const char* text;
};

constexpr const char* kCommands[] = {
    "hourmill [FILE]",
    "hourmill --calc KEYS",
    "hourmill --sum [--tape] [FILE...]",
    "hourmill --total FILE",
};
constexpr const char* kSummary = "A calculator for durations with a paper tape.";
constexpr Form kForms[] = {
    {"FILE", "open the Tape file FILE (*.TAP) at start-up"},
    {"--calc KEYS",
     "type KEYS into the calculator and print what the Display shows; the keys are "
     "0-9 . : + - * / = h m s ('1:30+45=' prints :02:15)"},
    {"--sum [FILE...]",
     "add up the times in the FILEs, one a line (1:30, 45, 1h30m), and print the total; "
     "standard input when none or '-'; blank lines and lines starting with '#' are skipped"},
    {"--tape", "with --sum: print the Tape that work writes, as a Tape file"},
    {"--total FILE", "print the last total of the Tape file FILE"},
    {"--help", "print this text and exit"},
    {"--version", "print the version and exit"},
};
constexpr const char* kExitStatus =
    "Exit status: 0; 1 for input that is not a time, a file that cannot be read, a Tape "
    "without a total, or Overflow; 2 for a command line it does not take.";

// `text` broken at blanks into lines of at most `width` characters, each after `indent`
// blanks but the first, which follows what stands before it.
std::string Wrapped(std::string_view text, std::size_t width, std::size_t indent) {
    std::string out;
    std::size_t column = indent;
    while (!text.empty()) {
        const std::size_t blank = text.find(' ');
        const std::string_view word = text.substr(0, blank);
        // A column beyond the indent means the line already holds a word, so a blank must be
        // counted too. With width 79 and column 70, a word of 8 letters ends at 79 and stays,
        // while one of 9 would reach 80 and moves down. A word too long for any line is never
        // split.
        if (column > indent && column + 1 + word.size() > width) {
            out += '\n';
            out.append(indent, ' ');
            column = indent;
        } else if (column > indent) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        // Drops the word and the blank after it; the last word has no blank, so everything left
        // goes and the loop ends.
        text.remove_prefix(blank == std::string_view::npos ? text.size() : blank + 1);
    }
    return out;
}

// The usage in a terminal's columns: each option's text beside it.
std::string TerminalUsage() {
    constexpr std::size_t kWidth = 79;
    constexpr std::size_t kColumn = 19;
    std::string out = "Usage: ";
    for (const char* command : kCommands) {
        // Compares pointers, not text: only the first entry follows "Usage: ", and the others get
        // seven blanks to line up under it.
        if (command != kCommands[0]) out += "       ";
        out += command;
        out += '\n';
    }
    out += kSummary;
    out += "\n\n";
    for (const Form& form : kForms) {
        std::string head = std::string("  ") + form.name;
        // Pads the name to the column where its text starts. resize would also cut a longer one:
        // the longest now, "--sum [FILE...]", takes 17 of the 19 with its two leading blanks.
        head.resize(kColumn, ' ');
        out += head + Wrapped(form.text, kWidth, kColumn) + "\n";
    }
    out += "\n" + Wrapped(kExitStatus, kWidth, 0) + "\n";
    return out;
}

// The same for a message box, which breaks the lines itself in a proportional font: each
// option on a line of its own, its text on the next.
std::string BoxUsage() {
    std::string out = "Usage:\n";
    for (const char* command : kCommands) out += std::string(command) + "\n";
    out += std::string("\n") + kSummary + "\n";
    for (const Form& form : kForms) out += std::string("\n") + form.name + "\n    " + form.text;
    out += std::string("\n\n") + kExitStatus;
    return out;
}

// Run is not among these, so the first form on a line is accepted and a second one, even the same
// again, is refused.
bool IsForm(CommandLine::Action action) {
    return action == CommandLine::Action::Calc || action == CommandLine::Action::Sum ||
           action == CommandLine::Action::Total;
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    std::vector<std::string> operands;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        // A null argument is read as an empty one, which ends in the refusal of an empty file name
        // below.
        const std::string_view arg = argv[i] ? argv[i] : "";
        // Only the first "--" is dropped; a second one is taken as a file name.
        if (options && arg == "--") {
            options = false;
            continue;
        }
        // Arguments are judged from left to right: "--help --bogus" gives the help, "--bogus
        // --help" a refusal.
        if (options && (arg == "--help" || arg == "-h")) {
            CommandLine help = Answer(CommandLine::Action::Help, TerminalUsage());
            // Both layouts are made here, because whether there is a console is known only when
            // the answer is shown.
            help.boxText = BoxUsage();
            return help;
        }
        if (options && arg == "--version") {
            return Answer(CommandLine::Action::Version,
                          std::string("hourmill ") + HOURMILL_VERSION + "\n");
        }
        if (options && (arg == "--calc" || arg == "--sum" || arg == "--total")) {
            if (IsForm(line.action)) return Refuse("one of --calc, --sum and --total at a time");
            line.action = arg == "--calc"  ? CommandLine::Action::Calc
                          : arg == "--sum" ? CommandLine::Action::Sum
                                           : CommandLine::Action::Total;
            if (line.action == CommandLine::Action::Calc) {
                // The keys are the next argument, whatever it starts with ("-5=").
                if (i + 1 >= argc || !argv[i + 1]) return Refuse("--calc wants the keys to type");
                // Stepping i past the keys keeps them from being read as an option: "--calc
                // --help" types "--help".
                line.keys = argv[++i];
            }
            continue;
        }
        if (options && arg == "--tape") {
            line.tape = true;
            continue;
        }
        // A lone "-" is let through as an operand, since --sum takes it for standard input.
        if (options && arg.size() > 1 && arg.front() == '-') {
            return Refuse("unknown option '" + std::string(arg) + "'");
        }
        if (arg.empty()) return Refuse("an empty file name");
        operands.emplace_back(arg);
    }
    // Checked after the loop because --tape may stand before --sum.
    if (line.tape && line.action != CommandLine::Action::Sum)
        return Refuse("--tape goes with --sum");
    switch (line.action) {
        case CommandLine::Action::Calc:
            if (!operands.empty()) return Refuse("--calc takes its keys and nothing more");
            break;
        case CommandLine::Action::Sum:
            line.files = std::move(operands);
            break;
        case CommandLine::Action::Total:
            if (operands.size() != 1) return Refuse("--total takes one Tape file");
            line.file = operands.front();
            break;
        // Only Run arrives here, as the other actions have returned already; without an operand,
        // file stays empty.
        default:
            if (operands.size() > 1) return Refuse("one Tape file at a time");
            if (!operands.empty()) line.file = operands.front();
            break;
    }
    return line;
}

int AnswerCommandLine(const CommandLine& line) {
    const bool console = win::console::UseStandardStreams();
    switch (line.action) {
        case CommandLine::Action::Calc:
            return cli::Calc(line.keys, {});
        case CommandLine::Action::Sum:
            return cli::Sum(line.files, line.tape, {});
        case CommandLine::Action::Total:
            return cli::Total(line.file, {});
        default:
            break;
    }
    const bool refused = line.action == CommandLine::Action::Refuse;
    if (!console) {
        // Only the help has a text of its own for the box; the others show their stream text,
        // without the line ends a box does not need.
        std::string box = line.boxText.empty() ? line.text : line.boxText;
        while (!box.empty() && box.back() == '\n') box.pop_back();
        win::console::ShowAnswer(box.c_str(), refused);
    } else {
        // fputs adds no line end, so each text brings its own.
        std::fputs(line.text.c_str(), refused ? stderr : stdout);
    }
    return line.exitCode;
}

}  // namespace app
