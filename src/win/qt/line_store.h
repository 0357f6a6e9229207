// The lines of a list box: every line's length (one byte, 255 for "count them"), bytes and
// terminator in one arena, and per line only where it starts. A line of 16 characters costs
// 22 bytes, and adding or removing the last line costs the same however many there are. A
// line taken out of the middle leaves its bytes behind until the dead bytes outweigh the live
// ones; then the arena is packed again.
#pragma once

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
    const char* Text(std::size_t index) const { return arena_.get() + starts_[index] + 1; }
    std::size_t Length(std::size_t index) const {
        const auto length = static_cast<unsigned char>(arena_[starts_[index]]);
        return length < kLongLine ? length : std::strlen(Text(index));
    }
    std::string_view Line(std::size_t index) const { return {Text(index), Length(index)}; }

    // Puts the text, which holds no NUL and is none of the store's own, before line `index`
    // (≤ Size()); false, nothing changed, when the arena cannot grow that far.
    bool Insert(std::size_t index, std::string_view text);
    void Erase(std::size_t index);
    // Empty, and the memory given back.
    void Clear();
    // Room for `lines` more lines of `bytes` characters in all, so that filling them moves
    // nothing.
    void Reserve(std::size_t lines, std::size_t bytes);

    // What the lines hold on to, room kept for more included.
    std::size_t MemoryBytes() const {
        return capacity_ + starts_.capacity() * sizeof(std::uint32_t);
    }

  private:
    static constexpr std::size_t kLongLine = 255;
    // A line's length, its bytes and its terminator.
    static std::size_t Footprint(std::size_t length) { return length + 2; }

    bool Grow(std::size_t needed);
    void Pack();

    std::unique_ptr<char[]> arena_;
    std::size_t used_ = 0;      // bytes of the arena in use, dead ones included
    std::size_t capacity_ = 0;  // bytes of the arena
    std::size_t dead_ = 0;      // bytes of lines taken out, not yet packed away
    std::vector<std::uint32_t> starts_;
};

}  // namespace win::qt
