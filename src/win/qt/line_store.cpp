#include "win/qt/line_store.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace win::qt {

namespace {

// Starts are 32-bit.
constexpr std::size_t kMaxArena = std::numeric_limits<std::uint32_t>::max();
constexpr std::size_t kMinArena = 4096;
constexpr std::size_t kSteadyArena = std::size_t{1} << 20;

}  // namespace

bool LineStore::Grow(std::size_t needed) {
    if (needed <= capacity_) return true;
    if (needed > kMaxArena) return false;
    // A large arena grows by an eighth, so that a Tape just loaded into room of its own size
    // takes little more for the lines written after it.
    const std::size_t grown = capacity_ < kSteadyArena ? capacity_ * 2 : capacity_ + capacity_ / 8;
    const std::size_t room = std::clamp(grown, std::max(needed, kMinArena), kMaxArena);
    // Out of memory is a full list, which the program knows how to tell.
    std::unique_ptr<char[]> larger(new (std::nothrow) char[room]);
    if (!larger) return false;
    if (used_ > 0) std::memcpy(larger.get(), arena_.get(), used_);
    arena_ = std::move(larger);
    capacity_ = room;
    return true;
}

bool LineStore::Insert(std::size_t index, std::string_view text) {
    const std::size_t bytes = Footprint(text.size());
    if (!Grow(used_ + bytes)) return false;
    char* const at = arena_.get() + used_;
    at[0] = static_cast<char>(std::min(text.size(), kLongLine));
    std::memcpy(at + 1, text.data(), text.size());
    at[1 + text.size()] = '\0';
    const auto start = static_cast<std::uint32_t>(used_);
    if (index == starts_.size()) {
        starts_.push_back(start);
    } else {
        starts_.insert(starts_.begin() + static_cast<std::ptrdiff_t>(index), start);
    }
    used_ += bytes;
    return true;
}

void LineStore::Erase(std::size_t index) {
    const std::size_t start = starts_[index];
    const std::size_t bytes = Footprint(Length(index));
    starts_.erase(starts_.begin() + static_cast<std::ptrdiff_t>(index));
    if (starts_.empty()) {
        used_ = 0;
        dead_ = 0;
    } else if (start + bytes == used_) {
        used_ = start;
    } else {
        dead_ += bytes;
        if (dead_ > used_ - dead_ && used_ > kMinArena) Pack();
    }
}

void LineStore::Clear() {
    arena_.reset();
    used_ = capacity_ = dead_ = 0;
    std::vector<std::uint32_t>().swap(starts_);
}

void LineStore::Reserve(std::size_t lines, std::size_t bytes) {
    starts_.reserve(starts_.size() + lines);
    if (lines > kMaxArena || bytes > kMaxArena) return;
    const std::size_t extra = bytes + Footprint(0) * lines;
    if (extra <= kMaxArena - used_) Grow(used_ + extra);
}

void LineStore::Pack() {
    const std::size_t live = used_ - dead_;
    auto packed = std::make_unique_for_overwrite<char[]>(std::max(live, kMinArena));
    std::size_t at = 0;
    for (std::size_t i = 0; i < starts_.size(); ++i) {
        const std::size_t bytes = Footprint(Length(i));
        std::memcpy(packed.get() + at, arena_.get() + starts_[i], bytes);
        starts_[i] = static_cast<std::uint32_t>(at);
        at += bytes;
    }
    arena_ = std::move(packed);
    capacity_ = std::max(live, kMinArena);
    used_ = at;
    dead_ = 0;
}

}  // namespace win::qt
