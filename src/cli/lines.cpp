#include "cli/lines.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "calc/engine.h"
#include "calc/time_value.h"
#include "ids/commands.h"

namespace cli {

namespace {

constexpr std::size_t kReadSize = 64 * 1024;
// The calculator takes a 17th typed character no more.
constexpr std::size_t kTypedEntryLimit = 16;
constexpr int kMostColons = 2;
constexpr std::size_t kQuotedLength = 60;

bool IsUnitKey(int key) {
    return key == ids::kKeyHours || key == ids::kKeyMinutes || key == ids::kKeySeconds;
}

bool IsDigitKey(int key) {
    return (key >= ids::kKey1 && key <= ids::kKey9) || key == ids::kKey0;
}

}  // namespace

LineReader::LineReader(std::FILE* file) : file_(file), buffer_(kReadSize, '\0') {
    kept_.reserve(kKept);
}

bool LineReader::Fill() {
    if (ended_) return false;
    end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
    at_ = 0;
    if (end_ == 0) {
        ended_ = true;
        if (std::ferror(file_)) error_ = errno != 0 ? errno : EIO;
        return false;
    }
    return true;
}

bool LineReader::Next() {
    kept_.clear();
    moreThanBlanks_ = false;
    bool any = false;
    for (;;) {
        if (at_ == end_ && !Fill()) break;
        any = true;
        const char* const from = buffer_.data() + at_;
        const std::size_t size = end_ - at_;
        const auto* feed = static_cast<const char*>(std::memchr(from, '\n', size));
        const std::size_t length = feed ? static_cast<std::size_t>(feed - from) : size;
        const std::size_t keep = std::min(length, kKept - kept_.size());
        kept_.append(from, keep);
        if (!moreThanBlanks_) {
            moreThanBlanks_ =
                std::any_of(from + keep, from + length, [](char c) { return !IsBlank(c); });
        }
        at_ += length;
        if (feed) {
            ++at_;
            break;
        }
    }
    if (error_ != 0 || !any) return false;
    if (!kept_.empty() && kept_.back() == '\r') kept_.pop_back();
    ++number_;
    return true;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool IsTypeableTime(std::string_view text) {
    char entry[kTypedEntryLimit + 1];
    std::size_t length = 0;
    bool building = false;  // a unit key has taken a number that is not 0
    bool digits = false;    // the entry has a digit
    bool point = false;     // the entry's current colon piece has its point
    bool colon = false;     // the entry has a colon
    int colons = 0;
    bool any = false;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const int key = byte > ' ' && byte < 0x7F ? calc::KeyOfCharacter(byte) : 0;
        if (IsDigitKey(key) || key == ids::kKeyPoint || key == ids::kKeyColon) {
            if (length == kTypedEntryLimit) return false;
            entry[length++] = c;
            if (key == ids::kKeyColon) {
                // While a duration is built the calculator refuses a colon.
                if (building || ++colons > kMostColons) return false;
                colon = true;
                point = false;
            } else if (key == ids::kKeyPoint) {
                if (point) return false;
                point = true;
            } else {
                digits = true;
            }
        } else if (IsUnitKey(key)) {
            // A unit key with nothing typed converts the result: no time of its own. A unit
            // takes a plain number.
            if (!digits || colon) return false;
            entry[length] = '\0';
            if (calc::ParseTimeText(entry) != 0) building = true;
            any = true;
            length = 0;
            digits = point = false;
        } else {
            return false;
        }
    }
    if (length == 0) return any;
    // A number typed after a unit key without a unit of its own is dropped by the operator.
    return digits && !building;
}

std::string Quoted(std::string_view text) {
    std::string out;
    const std::size_t shown = std::min(text.size(), kQuotedLength);
    for (std::size_t i = 0; i < shown; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += static_cast<char>(byte);
        }
    }
    if (text.size() > shown) out += "...";
    return out;
}

}  // namespace cli
