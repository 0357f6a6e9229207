// Reading input a line at a time in constant memory, and what a line of times may hold. A
// line of any length costs only the bytes kept of it; the line end is a line feed, with a
// carriage return before it belonging to the line end, and a last line needs none.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace cli {

class LineReader {
  public:
    // Bytes kept of each line: more than any time a person writes, with room for blanks.
    static constexpr std::size_t kKept = 256;

    explicit LineReader(std::FILE* file);
    // The next line; false at the end of the input or on a read error (Error() then says which).
    bool Next();
    // The line's first kKept bytes, without its line end.
    std::string_view Kept() const { return kept_; }
    // Whether the line went on past what is kept with anything but blanks.
    bool MoreThanBlanks() const { return moreThanBlanks_; }
    // The line's number, from 1.
    unsigned long long Number() const { return number_; }
    // The errno of a failed read; 0 when the input simply ended.
    int Error() const { return error_; }

  private:
    bool Fill();

    std::FILE* file_;
    std::string buffer_;
    std::size_t at_ = 0;
    std::size_t end_ = 0;
    bool ended_ = false;
    std::string kept_;
    bool moreThanBlanks_ = false;
    unsigned long long number_ = 0;
    int error_ = 0;
};

// A blank, a tab or a carriage return: what may stand around a time.
constexpr bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The text without the blanks around it.
std::string_view Trimmed(std::string_view text);

// Whether typing `text` and then "+" adds it whole, as a time: "1:30", "1:30:15.5", ".5",
// "1h30m", "2.5h", "45s". Every character must be a key of the calculator's digits, point,
// colon or units; each colon piece a plain decimal and at most three pieces; an entry no longer
// than typing takes; a number after a unit key ends with a unit key too (the next operator
// would drop it). Operators, signs, blanks inside and an empty text are no time.
bool IsTypeableTime(std::string_view text);

// `text` as an error message quotes it: control bytes as \xHH, cut after 60 bytes with "...".
std::string Quoted(std::string_view text);

}  // namespace cli
