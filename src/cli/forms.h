// The program's command-line forms, which need no window: the calculator typed into from the
// command line (--calc), a column of times added up (--sum, --tape) and the last total of a
// Tape file (--total). They run the engine and the Tape's text rules on standard streams.
//
// Each returns the exit status: 0, or 1 with one line "hourmill: ..." on the error stream and
// nothing on the output (bad input, a file that cannot be read, no total), or 1 after printing
// "Overflow" when that is what the Display shows at the end.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

struct Streams {
    std::FILE* in = stdin;
    std::FILE* out = stdout;
    std::FILE* err = stderr;
};

// Types `keys` into a new calculator as the keyboard would and prints what the Display then
// shows: "1:30+45=" prints ":02:15". A character that is no key of the calculator's (the
// digits, ".", ":", "+ - * /", "=", "h m s") is refused before anything is typed.
int Calc(std::string_view keys, const Streams& io);

// Adds the times of `files` ("-", or no file at all, is the input stream), one a line, as the
// calculator would: each typed and then "+", "=" at the end. Prints the total, or with `tape`
// the Tape file that work writes (a new Tape's lead-in, then its lines, laid out as in a
// terminal). Blank lines and lines whose first character is "#" are skipped.
int Sum(const std::vector<std::string>& files, bool tape, const Streams& io);

// Prints the text of the last total line ("... T") of the Tape file `file`.
int Total(const std::string& file, const Streams& io);

}  // namespace cli
