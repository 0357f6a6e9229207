/*
 * Stores new text at the end of the last segment whatever the line's index, so list order lives
 * only in starts_. InsertSlowly takes what the inline Insert passes on: Place finds or makes room,
 * then Write fills it. Erase takes back bytes at the arena's end and counts others as dead until
 * Pack copies the live lines into a fresh store.
 */
#include "win/qt/line_store.h"

#include <algorithm>
#include <new>
#include <utility>

namespace win::qt {

bool LineStore::Place(std::size_t bytes, std::uint32_t& start) {
    const std::size_t room = segments_.size() == 1 ? firstRoom_ : kSegment;
    if (segments_.empty() || used_ + bytes > room) {
        if (segments_.size() == 1 && firstRoom_ < kSegment && used_ + bytes <= kSegment) {
            // The first segment grows by doubling: a small list stays small.
            const std::size_t grown = std::min(kSegment, std::max(firstRoom_ * 2, used_ + bytes));
            std::unique_ptr<char[]> larger(new (std::nothrow) char[grown]);
            if (!larger) return false;
            // Starts are offsets, not pointers, so they survive this move; pointers from Text or
            // Line don't.
            std::memcpy(larger.get(), segments_[0].get(), used_);
            segments_[0] = std::move(larger);
            firstRoom_ = grown;
        } else {
            if (segments_.size() == kMaxSegments) return false;
            const std::size_t size = segments_.empty() ? std::max(kFirstRoom, bytes) : kSegment;
            std::unique_ptr<char[]> segment(new (std::nothrow) char[size]);
            if (!segment) return false;
            segments_.push_back(std::move(segment));
            if (segments_.size() == 1) firstRoom_ = size;
            used_ = 0;
        }
    }
    // With three segments and used_ at 100 this gives (2 << 20) | 100 = 2097252. used_ stays below
    // kSegment here, as bytes is at least 2.
    start = static_cast<std::uint32_t>(((segments_.size() - 1) << kSegmentBits) | used_);
    used_ += bytes;
    return true;
}

bool LineStore::InsertSlowly(std::size_t index, std::string_view text) {
    const std::size_t bytes = Footprint(text.size());
    std::uint32_t start = 0;
    if (bytes > kSegment || !Place(bytes, start)) return false;
    Write(const_cast<char*>(At(start)), text);
    if (index == starts_.size()) {
        starts_.push_back(start);
    } else {
        starts_.insert(starts_.begin() + static_cast<std::ptrdiff_t>(index), start);
    }
    live_ += bytes;
    return true;
}

void LineStore::Erase(std::size_t index) {
    const std::uint32_t start = starts_[index];
    const std::size_t bytes = Footprint(Length(index));
    starts_.erase(starts_.begin() + static_cast<std::ptrdiff_t>(index));
    live_ -= bytes;
    if (starts_.empty()) {
        Clear();
        return;
    }
    // Last in the arena, not in the list: a line just inserted at index 0 qualifies.
    const bool last = (start >> kSegmentBits) == segments_.size() - 1 &&
                      (start & (kSegment - 1)) + bytes == used_;
    if (last) {
        used_ -= bytes;
    } else {
        dead_ += bytes;
        if (dead_ > live_ && dead_ > kFirstRoom) Pack();
    }
}

void LineStore::Clear() {
    // Swapping with a temporary frees the capacity, which clear() would keep.
    std::vector<std::unique_ptr<char[]>>().swap(segments_);
    std::vector<std::uint32_t>().swap(starts_);
    firstRoom_ = used_ = live_ = dead_ = 0;
}

void LineStore::Pack() {
    LineStore packed;
    packed.Reserve(Size());
    for (std::size_t i = 0; i < Size(); ++i) {
        // The packed lines take less room than these, so only memory can be short.
        if (!packed.Insert(i, Line(i))) return;
    }
    // The old segments go with packed on return.
    std::swap(*this, packed);
}

}  // namespace win::qt
