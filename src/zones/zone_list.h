// Zone list files (.TZT) and zone offsets. A zone list is 8-bit text, one zone per line, the
// zone's offset east of UTC in hours written somewhere after the line's first character
// (‹India +5.5›, ‹Pacific Time -8›). This reads entries out of a file's bytes and offsets out
// of entries; opening the file and filling the dialog's lists is the dialog's business.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zones {

// A line is taken in pieces of at most this many bytes, each piece an entry of its own.
constexpr std::size_t kPieceSize = 99;
// The room of an entry's text, terminator included.
constexpr std::size_t kEntrySize = kPieceSize + 1;

// Fills `buffer` with up to `size` bytes of the file and returns how many; 0 ends the reading,
// whether at the end of the file or at a read error.
using ByteSource = std::function<std::size_t(char* buffer, std::size_t size)>;

// Yields the entries of a zone list file in file order, holding only a fixed buffer whatever
// the file's size or the length of its lines. A piece runs to its line feed (included) or to
// kPieceSize bytes, whichever comes first; its entry is the piece up to its first CR, LF or
// NUL byte. A piece whose entry is empty (a blank line, the line feed after a line of exactly
// 99 bytes, a piece that starts with NUL) gives nothing. A last line without a line end counts
// like the others.
class ZoneLineReader {
  public:
    explicit ZoneLineReader(ByteSource source);

    // The next entry into `entry` (without its line end); false once the file is done.
    bool Next(std::string& entry);

  private:
    // Refills the buffer when it is spent; false at the end of the source.
    bool Fill();

    ByteSource source_;
    std::vector<char> buffer_;
    std::size_t position_ = 0;
    std::size_t length_ = 0;
    bool ended_ = false;
};

// A reader over bytes already in memory; `bytes` must outlive the reading.
ByteSource BytesSource(std::string_view bytes);

// Every entry of `bytes`.
std::vector<std::string> ReadZoneEntries(std::string_view bytes);

// The zone's offset in hours: the first non-zero decimal number read at position 1, 2, ...
// of the text (each position read on its own: white space skipped, an optional sign, digits
// with an optional point, an optional exponent after E, e, D or d). ‹India +5.5› gives 5.5,
// ‹Nepal +5:45› gives 5, ‹Zone 9 -5› gives 9, ‹-8 Pacific› gives 8, a text with no non-zero
// number gives 0. Words such as inf or nan and hexadecimal forms are no numbers. A number
// beyond single precision gives the largest single-precision value of its sign, one too small
// for it gives 0.
float ZoneOffsetHours(std::string_view entry);

// The offset in whole minutes: the offset times 60 in single precision, truncated toward
// zero and held to the 16-bit range (‹India +5.5› 330, ‹Zone 1e9› 32767).
std::int16_t ZoneMinutes(std::string_view entry);

// A zone's minutes with its daylight-saving hour: one hour more while the box is checked.
int ZoneMinutesWithDaylight(std::string_view entry, bool daylightSaving);

// The entry to select for a stored zone index: the stored one when it names an entry,
// otherwise `defaultIndex` (0 for zone 1, 1 for zone 2) or, when the list is shorter, the
// first entry; -1 for an empty list, which selects nothing.
int ResolveZoneIndex(long long stored, int entryCount, int defaultIndex);

}  // namespace zones
