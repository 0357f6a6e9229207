// The lines of a list box: every line's length (one byte, 255 for "count them"), bytes and
// terminator in an arena of segments of a megabyte, and per line only where it starts. A line
// of 16 characters costs 22 bytes; adding or removing the last line costs the same however
// many there are, and a growing list never moves what it holds nor takes twice its room on
// the way. A line taken out of the middle leaves its bytes behind until the dead bytes
// outweigh the live ones; then the lines are packed again.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace win::qt {

class LineStore {
  public:
    std::size_t Size() const { return starts_.size(); }
    // The terminated text of line `index` (< Size()), and its length.
    const char* Text(std::size_t index) const { return At(starts_[index]) + 1; }
    std::size_t Length(std::size_t index) const {
        const auto length = static_cast<unsigned char>(*At(starts_[index]));
        return length < kLongLine ? length : std::strlen(Text(index));
    }
    std::string_view Line(std::size_t index) const { return {Text(index), Length(index)}; }

    // Puts the text, which holds no NUL and is none of the store's own, before line `index`
    // (≤ Size()); false, nothing changed, when there is no memory for it or it is longer than a
    // segment.
    bool Insert(std::size_t index, std::string_view text) {
        // Appending is what a growing Tape does line by line.
        if (index != starts_.size()) return InsertSlowly(index, text);
        const char* const texts[] = {text.data()};
        const std::size_t lengths[] = {text.size()};
        return Append(texts, lengths, 1) == 1;
    }
    // Puts the texts (as Insert takes them) after the last line, in turn: the number put in,
    // which stops short of `count` at the first that finds no memory or is too long. A file's
    // million lines come this way, each costing a copy and little more.
    std::size_t Append(const char* const* texts, const std::size_t* lengths, std::size_t count) {
        std::size_t done = 0;
        while (done < count) {
            if (!segments_.empty()) {
                char* const base = segments_.back().get();
                const std::size_t room = segments_.size() == 1 ? firstRoom_ : kSegment;
                const auto segment =
                    static_cast<std::uint32_t>((segments_.size() - 1) << kSegmentBits);
                const std::size_t fits =
                    std::min(count - done, starts_.capacity() - starts_.size());
                std::size_t i = done;
                for (; i < done + fits; ++i) {
                    const std::size_t bytes = Footprint(lengths[i]);
                    if (used_ + bytes > room) break;
                    Write(base + used_, std::string_view(texts[i], lengths[i]));
                    starts_.push_back(segment | static_cast<std::uint32_t>(used_));
                    used_ += bytes;
                    live_ += bytes;
                }
                done = i;
                if (done == count) break;
            }
            // A new segment, or more room for the starts.
            if (!InsertSlowly(starts_.size(), std::string_view(texts[done], lengths[done]))) break;
            ++done;
        }
        return done;
    }
    void Erase(std::size_t index);
    // Empty, and the memory given back.
    void Clear();
    // Room for `lines` more lines, so that filling them moves nothing.
    void Reserve(std::size_t lines) { starts_.reserve(starts_.size() + lines); }

  private:
    static constexpr std::size_t kLongLine = 255;
    // Starts are 32-bit: the segment in the high bits, the place in it in the low ones.
    static constexpr unsigned kSegmentBits = 20;
    static constexpr std::size_t kSegment = std::size_t{1} << kSegmentBits;
    static constexpr std::size_t kMaxSegments = std::size_t{1} << (32 - kSegmentBits);
    // A small list keeps its lines in a first segment that grows from this up to a megabyte.
    static constexpr std::size_t kFirstRoom = 4096;

    // A line's length, its bytes and its terminator.
    static std::size_t Footprint(std::size_t length) { return length + 2; }
    const char* At(std::uint32_t start) const {
        return segments_[start >> kSegmentBits].get() + (start & (kSegment - 1));
    }
    static void Write(char* at, std::string_view text) {
        at[0] = static_cast<char>(text.size() < kLongLine ? text.size() : kLongLine);
        std::memcpy(at + 1, text.data(), text.size());
        at[1 + text.size()] = '\0';
    }
    bool InsertSlowly(std::size_t index, std::string_view text);
    // Where `bytes` more bytes go, at the end of the last segment; false without memory.
    bool Place(std::size_t bytes, std::uint32_t& start);
    void Pack();

    std::vector<std::unique_ptr<char[]>> segments_;
    std::size_t firstRoom_ = 0;  // bytes of the first segment
    std::size_t used_ = 0;       // bytes in use in the last segment, dead ones included
    std::size_t live_ = 0;       // bytes of the lines there are
    std::size_t dead_ = 0;       // bytes of lines taken out, not yet packed away
    std::vector<std::uint32_t> starts_;
};

}  // namespace win::qt
