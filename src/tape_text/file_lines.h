// The lines of a Tape file, as plain bytes in and Tape lines out: no file, no window, so that
// the reading can be tried on any bytes at all.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <experimental/simd>

#include "tape_text/line_layout.h"

namespace tape {

namespace detail {

inline constexpr std::size_t kPieceLength = kTapeLineSize - 1;

// The first byte at or after `from` that is below 14, the value of a carriage return (line
// feed and NUL are below it too), or `end`; `feed` says whether it is a line feed. 16 bytes
// are looked at a step, with the machine's vector instructions where it has them, so that the
// short lines of a Tape cost a step or two each.
inline char* NextControl(char* from, char* end, bool& feed) {
    namespace simd = std::experimental;
    using Bytes = simd::fixed_size_simd<unsigned char, 16>;
    char* at = from;
    for (; end - at >= 16; at += 16) {
        const Bytes bytes(reinterpret_cast<const unsigned char*>(at), simd::element_aligned);
        const auto below = bytes < static_cast<unsigned char>(14);
        if (simd::any_of(below)) {
            at += simd::find_first_set(below);
            feed = *at == '\n';
            return at;
        }
    }
    for (; at < end; ++at) {
        if (static_cast<unsigned char>(*at) < 14) {
            feed = *at == '\n';
            return at;
        }
    }
    feed = false;
    return end;
}

}  // namespace detail

// Finds the Tape lines in a file's bytes and hands each to `line` as it stands in the bytes:
// a line ends at a line feed, a carriage return just before it belonging to the line end; the
// text of a line is cut into pieces of 49 characters, the line end closing the last one (a
// line of 49 characters is one Tape line). Each piece ends at its first carriage return. A
// last line without a line end counts like the others. A NUL byte, which no Tape line can
// hold, is made a blank in the bytes, so that nothing after it is lost. Stops once more than
// `maxLines` lines are found, or once `line` (called as bool(char* text, std::size_t length))
// answers false. Returns how many lines were found. A template, so that the call for each of a
// million lines costs nothing of its own.
template <typename Sink>
std::size_t SplitTapeFile(char* bytes, std::size_t size, std::size_t maxLines, Sink&& line) {
    using detail::kPieceLength;
    using detail::NextControl;
    std::size_t count = 0;
    // False once no further line is wanted.
    const auto add = [&](char* text, std::size_t length) {
        ++count;
        return line(text, length) && count <= maxLines;
    };
    char* const end = bytes + size;
    for (char* at = bytes; at < end;) {
        // Most lines hold no control byte before their line end, and are ready as they are.
        bool atFeed = false;
        char* const stop = NextControl(at, end, atFeed);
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
