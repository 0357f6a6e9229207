#include "tape/file_lines.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "tape/tape.h"

namespace tape {

namespace {

constexpr std::size_t kPieceLength = kTapeLineSize - 1;

}  // namespace

namespace {

// Finds the bytes below 14, the value of a carriage return (line feed and NUL are below it
// too), for blocks of 64 bytes at a time: the short lines of a Tape then cost a few steps
// each, however many there are in a block.
class ControlBytes {
  public:
    ControlBytes(char* begin, char* end) : begin_(begin), end_(end) {}

    // The first such byte at or after `from`, or the end; `feed` says whether it is a line
    // feed. Bytes before `from` may have changed since they were looked at; later ones must
    // not have.
    char* From(char* from, bool& feed) {
        feed = false;
        if (from >= end_) return end_;
        const auto offset = static_cast<std::size_t>(from - begin_);
        if (offset / kBlock != block_) Load(offset / kBlock);
        std::uint64_t found = controls_ & (~std::uint64_t{0} << (offset % kBlock));
        while (found == 0) {
            if ((block_ + 1) * kBlock >= static_cast<std::size_t>(end_ - begin_)) return end_;
            Load(block_ + 1);
            found = controls_;
        }
        char* const at = begin_ + block_ * kBlock + std::countr_zero(found);
        feed = *at == '\n';
        return at;
    }

  private:
    static constexpr std::size_t kBlock = 64;

    void Load(std::size_t block) {
        block_ = block;
        const char* const at = begin_ + block * kBlock;
        const auto size = std::min<std::size_t>(kBlock, static_cast<std::size_t>(end_ - at));
        if (size < kBlock) {
            controls_ = 0;
            for (std::size_t i = 0; i < size; ++i) {
                if (static_cast<unsigned char>(at[i]) < 14) controls_ |= std::uint64_t{1} << i;
            }
            return;
        }
        // A whole block: a byte of 0 or 1 for each byte, in a loop of a fixed length that the
        // compiler turns into vector instructions, then each eight of them gathered into eight
        // bits by one multiplication (the 1 of byte i lands on bit 56 + i, and nothing else
        // reaches those bits).
        unsigned char below[kBlock];
        for (std::size_t i = 0; i < kBlock; ++i) below[i] = static_cast<unsigned char>(at[i]) < 14;
        static_assert(std::endian::native == std::endian::little, "byte i is bits 8i to 8i + 7");
        constexpr std::uint64_t kGather = 0x0102040810204080;
        const auto bits = [&below](int word) {
            std::uint64_t bytes;
            std::memcpy(&bytes, below + 8 * word, 8);
            return ((bytes * kGather) >> 56) << (8 * word);
        };
        controls_ = bits(0) | bits(1) | bits(2) | bits(3) | bits(4) | bits(5) | bits(6) | bits(7);
    }

    char* const begin_;
    char* const end_;
    std::size_t block_ = static_cast<std::size_t>(-1);
    std::uint64_t controls_ = 0;
};

}  // namespace

std::size_t SplitTapeFile(char* bytes, std::size_t size, std::size_t maxLines,
                          const TapeLineSink& line) {
    std::size_t count = 0;
    // False once no further line is wanted.
    const auto add = [&](char* text, std::size_t length) {
        ++count;
        return line(text, length) && count <= maxLines;
    };
    char* const end = bytes + size;
    ControlBytes controls(bytes, end);
    for (char* at = bytes; at < end;) {
        // Most lines hold no control byte before their line end, and are ready as they are.
        bool atFeed = false;
        char* const stop = controls.From(at, atFeed);
        char* feed = nullptr;
        char* textEnd = stop;
        bool plain = true;
        if (atFeed) {
            feed = stop;
        } else if (end - stop >= 2 && stop[0] == '\r' && stop[1] == '\n') {
            feed = stop + 1;
        } else if (stop < end) {
            plain = false;
            feed =
                static_cast<char*>(std::memchr(stop, '\n', static_cast<std::size_t>(end - stop)));
            textEnd = feed ? feed : end;
            if (textEnd > at && textEnd[-1] == '\r') --textEnd;
        }
        const auto length = static_cast<std::size_t>(textEnd - at);
        char* const text = at;
        at = feed ? feed + 1 : end;
        if (length < kPieceLength && (plain || length == 0)) {
            if (!add(text, length)) break;
            continue;
        }
        bool wanted = true;
        for (std::size_t offset = 0; wanted && offset < length; offset += kPieceLength) {
            char* const piece = text + offset;
            std::size_t pieceLength = std::min(kPieceLength, length - offset);
            if (!plain) {
                if (const void* cr = std::memchr(piece, '\r', pieceLength)) {
                    pieceLength = static_cast<std::size_t>(static_cast<const char*>(cr) - piece);
                }
                std::replace(piece, piece + pieceLength, '\0', ' ');
            }
            wanted = add(piece, pieceLength);
        }
        // The line end after a whole number of pieces ends the last piece: it is no empty line
        // of its own, so a line of 49 characters reads back as it was saved.
        if (!wanted) break;
    }
    return count;
}

}  // namespace tape
