// Private profile files: INI text read again whenever the file has changed (other instances
// share it) and replaced whole on every write, so that a crash leaves either the old file or
// the new one. A file past 1 MB, or one that is no regular file, is not read and never written.

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "text/rules.h"
#include "win/paths.h"
#include "win/regular_file.h"
#include "win/win.h"

namespace win {

namespace {

namespace fs = std::filesystem;

// ---- Where the file lies -------------------------------------------------------------------

std::optional<std::string> ProfilePath(const char* file) {
    if (file == nullptr || *file == '\0') return std::nullopt;
    if (std::any_of(file, file + std::strlen(file), paths::IsSeparator)) return std::string(file);
    std::string dir = paths::SettingsDirectory();
    if (dir.empty()) return std::nullopt;
    return dir + paths::kSeparator + file;
}

// ---- INI text --------------------------------------------------------------------------------

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// One line of the file as it was read (without its '\n'), so that lines the program does not
// touch are written back byte for byte.
struct Line {
    std::string raw;

    std::string_view Trimmed() const { return Trim(raw); }
    std::optional<std::string_view> SectionName() const {
        std::string_view t = Trimmed();
        if (t.empty() || t.front() != '[') return std::nullopt;
        t.remove_prefix(1);
        const std::size_t close = t.find(']');
        return Trim(close == std::string_view::npos ? t : t.substr(0, close));
    }
    // The key of a "key=value" line; comments and lines without '=' have none.
    std::optional<std::string_view> Key() const {
        const std::string_view t = Trimmed();
        if (t.empty() || t.front() == ';' || t.front() == '[') return std::nullopt;
        const std::size_t eq = t.find('=');
        if (eq == std::string_view::npos) return std::nullopt;
        return Trim(t.substr(0, eq));
    }
    std::string_view Value() const {
        const std::string_view t = Trimmed();
        return Trim(t.substr(t.find('=') + 1));
    }
};

struct Profile {
    std::vector<Line> lines;
    std::string lineEnd = "\n";

    static Profile Parse(std::string_view text) {
        Profile p;
        if (const std::size_t nl = text.find('\n');
            nl != std::string_view::npos && nl > 0 && text[nl - 1] == '\r') {
            p.lineEnd = "\r\n";
        }
        while (!text.empty()) {
            const std::size_t nl = text.find('\n');
            std::string_view raw = text.substr(0, nl);
            if (p.lineEnd.size() == 2 && !raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
            p.lines.push_back(Line{std::string(raw)});
            text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        }
        return p;
    }

    std::string Text() const {
        std::string out;
        for (const Line& line : lines) out += line.raw + lineEnd;
        return out;
    }

    // Lines [begin, end) of the first section of that name, begin being its header. A file
    // edited by hand may name a section twice; the first one is read and written.
    struct Range {
        std::size_t begin;
        std::size_t end;
    };
    std::optional<Range> FindSection(std::string_view name) const {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const auto header = lines[i].SectionName();
            if (!header || !text::SameTextNoCase(*header, name)) continue;
            std::size_t end = i + 1;
            while (end < lines.size() && !lines[end].SectionName()) ++end;
            return Range{i, end};
        }
        return std::nullopt;
    }

    std::optional<std::size_t> FindKey(Range section, std::string_view key) const {
        for (std::size_t i = section.begin + 1; i < section.end; ++i) {
            const auto k = lines[i].Key();
            if (k && text::SameTextNoCase(*k, key)) return i;
        }
        return std::nullopt;
    }

    // Returns whether anything changed. A null value removes the key; a null key the section.
    bool Set(std::string_view section, const char* key, const char* value) {
        auto range = FindSection(section);
        if (key == nullptr) {
            if (!range) return false;
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(range->begin),
                        lines.begin() + static_cast<std::ptrdiff_t>(range->end));
            return true;
        }
        if (range) {
            if (const auto at = FindKey(*range, key)) {
                if (value == nullptr) {
                    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*at));
                } else {
                    // The file's own spelling of the key is kept.
                    lines[*at].raw = std::string(*lines[*at].Key()) + "=" + value;
                }
                return true;
            }
        }
        if (value == nullptr) return false;
        Line entry{std::string(key) + "=" + value};
        if (!range) {
            if (!lines.empty() && !lines.back().Trimmed().empty()) lines.push_back(Line{});
            lines.push_back(Line{"[" + std::string(section) + "]"});
            lines.push_back(std::move(entry));
            return true;
        }
        // After the section's last non-blank line, so that the blank line that parts it from
        // the next section stays where it is.
        std::size_t insertAt = range->end;
        while (insertAt > range->begin + 1 && lines[insertAt - 1].Trimmed().empty()) --insertAt;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(entry));
        return true;
    }
};

// ---- The file as it is now, read once for as long as it stays the same -----------------------

// More than any settings file of the program reaches; a larger one is no settings file of ours
// (a log, a disk image, /dev/zero behind a link) and is neither read nor replaced.
constexpr std::size_t kMaxProfileBytes = std::size_t{1} << 20;
// Longer than the coarsest clock a file system stamps times with (FAT: two seconds), so that a
// change made later than the stamp was read cannot leave the stamp as it was.
constexpr std::int64_t kStampSettleNs = 3'000'000'000;

std::int64_t Nanoseconds(std::time_t seconds, long nanoseconds = 0) {
    return static_cast<std::int64_t>(seconds) * 1'000'000'000 + nanoseconds;
}

// What changes whenever the file is written, in place or replaced.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modified = 0;
    std::int64_t changed = 0;

    static FileStamp Of(const struct stat& info) {
#ifdef _WIN32
        // Whole seconds only; the change time is the creation time there.
        return {info.st_dev, info.st_ino, info.st_size, Nanoseconds(info.st_mtime),
                Nanoseconds(info.st_ctime)};
#else
        return {info.st_dev, info.st_ino, info.st_size,
                Nanoseconds(info.st_mtim.tv_sec, info.st_mtim.tv_nsec),
                Nanoseconds(info.st_ctim.tv_sec, info.st_ctim.tv_nsec)};
#endif
    }
    bool operator==(const FileStamp&) const = default;
};

// Where each key of a parsed file is, found as FindSection and FindKey find it (the first
// section of a name, the first key of a name in it), so that reading a key costs the same in a file
// of any length.
class KeyIndex {
  public:
    KeyIndex() = default;
    explicit KeyIndex(const Profile& profile) {
        std::unordered_set<std::string> sections;
        bool first = false;
        std::string section;
        for (std::size_t i = 0; i < profile.lines.size(); ++i) {
            const Line& line = profile.lines[i];
            if (const auto header = line.SectionName()) {
                section = Folded(*header);
                first = sections.insert(section).second;
            } else if (first) {
                if (const auto key = line.Key()) keys_.emplace(section + '\n' + Folded(*key), i);
            }
        }
    }
    std::optional<std::size_t> Find(std::string_view section, std::string_view key) const {
        const auto it = keys_.find(Folded(section) + '\n' + Folded(key));
        if (it == keys_.end()) return std::nullopt;
        return it->second;
    }

  private:
    static std::string Folded(std::string_view text) {
        std::string folded(text);
        for (char& c : folded) c = text::FoldCase(c);
        return folded;
    }
    std::unordered_map<std::string, std::size_t> keys_;
};

struct ProfileFile {
    ReadStatus status = ReadStatus::Missing;
    Profile profile;
    KeyIndex index;

    std::optional<std::string> Lookup(std::string_view section, std::string_view key) const {
        const auto at = index.Find(section, key);
        if (!at) return std::nullopt;
        return std::string(profile.lines[*at].Value());
    }
};

// The parsed text of each settings file, taken again whenever its stamp changes. Nothing in it
// outlives a change of the file, so another instance's write is seen at the next call; a stamp
// not yet older than the clock's step could still hide a change, and is not trusted.
class ProfileFiles {
  public:
    const ProfileFile& Get(const std::string& path) {
        const std::int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count();
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) {
            const int error = errno;
            files_.erase(path);
            scratch_ = {};
            scratch_.status =
                error == ENOENT || error == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed;
            return scratch_;
        }
        const FileStamp stamp = FileStamp::Of(info);
        if (const auto it = files_.find(path); it != files_.end() && it->second.stamp == stamp) {
            return it->second.file;
        }
        ProfileFile file;
        std::string text;
        file.status = S_ISREG(info.st_mode) ? ReadRegularFile(path, kMaxProfileBytes, text)
                                            : ReadStatus::Failed;
        if (!S_ISREG(info.st_mode)) {
            Warn(path, "is not a regular file");
        } else if (file.status == ReadStatus::TooLarge) {
            Warn(path, "is larger than 1 MB");
        }
        if (file.status == ReadStatus::Ok) {
            file.profile = Profile::Parse(text);
            file.index = KeyIndex(file.profile);
        }
        const bool settled = std::max(stamp.modified, stamp.changed) + kStampSettleNs < now;
        if (!settled) {
            files_.erase(path);
            scratch_ = std::move(file);
            return scratch_;
        }
        Entry& entry = files_[path];
        entry = {stamp, std::move(file)};
        return entry.file;
    }

    void Forget(const std::string& path) { files_.erase(path); }

  private:
    // One line for each file that is set aside, however often it is asked for.
    void Warn(const std::string& path, const char* why) {
        if (!warned_.insert(path).second) return;
        std::fprintf(stderr,
                     "hourmill: %s %s: it is not read (the defaults are used) and not written\n",
                     path.c_str(), why);
    }

    struct Entry {
        FileStamp stamp;
        ProfileFile file;
    };
    std::map<std::string, Entry> files_;
    std::set<std::string> warned_;
    ProfileFile scratch_;
};

// Not the platform's state: a copy of files that is checked against them on every call.
ProfileFiles profileFiles;

std::optional<std::string> ReadValue(const char* section, const char* key, const char* file) {
    if (section == nullptr || key == nullptr) return std::nullopt;
    const auto path = ProfilePath(file);
    if (!path) return std::nullopt;
    const ProfileFile& profile = profileFiles.Get(*path);
    if (profile.status != ReadStatus::Ok) return std::nullopt;
    return profile.Lookup(section, key);
}

// The number a value begins with, read as the 16-bit system reads it: an optional sign, then
// the decimal digits up to the first other character ("150x" is 150); a value with no digits is
// 0. A number past the range of a 16-bit int stays at the end it passed, so that a huge position
// is still off the screen and a huge index still names no entry.
int LeadingInt16(std::string_view s) {
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    constexpr long kPastRange = -static_cast<long>(INT16_MIN);
    long magnitude = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') break;
        magnitude = std::min(magnitude * 10 + (c - '0'), kPastRange);
    }
    return static_cast<int>(
        std::clamp(negative ? -magnitude : magnitude, long{INT16_MIN}, long{INT16_MAX}));
}

bool HasLineBreak(const char* s) {
    return s != nullptr && std::strpbrk(s, "\r\n") != nullptr;
}

}  // namespace

UINT GetPrivateProfileInt(const char* section, const char* key, int def, const char* file) {
    // Only a missing key gives the default: a key that is there holds a number, 0 at least.
    const auto text = ReadValue(section, key, file);
    // A negative number travels as its two's complement; the caller casts it back to int.
    return static_cast<UINT>(text ? LeadingInt16(*text) : def);
}

int GetPrivateProfileString(const char* section, const char* key, const char* def, char* buffer,
                            int size, const char* file) {
    if (buffer == nullptr || size <= 0) return 0;
    const auto value = ReadValue(section, key, file);
    const std::string_view text =
        value ? std::string_view(*value) : std::string_view(def != nullptr ? def : "");
    return static_cast<int>(text::CopyText(buffer, static_cast<std::size_t>(size), text));
}

BOOL WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* file) {
    if (section == nullptr || *section == '\0') return FALSE;
    // What the file cannot hold on one line (or would misread) is refused, not mangled.
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) return FALSE;
    if (std::strchr(section, ']') != nullptr) return FALSE;
    if (key != nullptr && (*key == '\0' || std::strchr(key, '=') != nullptr)) return FALSE;
    // Names are read trimmed, and a key line starting with '[' or ';' reads as a section or a
    // comment: "[\t]" would be read as the section "", not as "\t".
    if (Trim(section) != section || Trim(section).empty()) return FALSE;
    if (key != nullptr && (Trim(key) != key || *key == '[' || *key == ';')) return FALSE;

    const auto path = ProfilePath(file);
    if (!path) return FALSE;
    if (std::strchr(file, '/') == nullptr) {
        std::error_code ec;
        fs::create_directories(fs::path(*path).parent_path(), ec);
        if (ec) return FALSE;
    }

    const ProfileFile& current = profileFiles.Get(*path);
    // A file that exists but cannot be read, or is too large to be ours, is left alone rather
    // than replaced by a stub.
    if (current.status != ReadStatus::Ok && current.status != ReadStatus::Missing) return FALSE;
    Profile profile = current.profile;
    if (!profile.Set(section, key, value)) return TRUE;
    const bool written = win::ReplaceFile(*path, profile.Text());
    profileFiles.Forget(*path);
    return written ? TRUE : FALSE;
}

}  // namespace win
