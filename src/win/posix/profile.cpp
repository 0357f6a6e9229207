// Private profile files: INI text read afresh on every call (other instances share the file)
// and replaced whole on every write, so that a crash leaves either the old file or the new one.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "resources/text.h"
#include "win/file_replacement.h"
#include "win/paths.h"
#include "win/win.h"

namespace win {

namespace {

#ifdef _WIN32
constexpr int kReadFlags = O_BINARY | O_NOINHERIT;
#else
constexpr int kReadFlags = O_CLOEXEC;
#endif

namespace fs = std::filesystem;

// ---- Where the file lies -------------------------------------------------------------------

std::optional<std::string> ProfilePath(const char* file) {
    if (file == nullptr || *file == '\0') return std::nullopt;
    if (std::any_of(file, file + std::strlen(file), paths::IsSeparator)) return std::string(file);
    std::string dir = paths::SettingsDirectory();
    if (dir.empty()) return std::nullopt;
    return dir + paths::kSeparator + file;
}

// ---- Reading whole files -------------------------------------------------------------------

enum class ReadResult { Ok, Missing, Failed };

ReadResult ReadWholeFile(const std::string& path, std::string& out) {
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | kReadFlags);
    if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return ReadResult::Failed;
        }
        out.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ReadResult::Ok;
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
            if (!header || !resources::SameTextNoCase(*header, name)) continue;
            std::size_t end = i + 1;
            while (end < lines.size() && !lines[end].SectionName()) ++end;
            return Range{i, end};
        }
        return std::nullopt;
    }

    std::optional<std::size_t> FindKey(Range section, std::string_view key) const {
        for (std::size_t i = section.begin + 1; i < section.end; ++i) {
            const auto k = lines[i].Key();
            if (k && resources::SameTextNoCase(*k, key)) return i;
        }
        return std::nullopt;
    }

    std::optional<std::string> Lookup(std::string_view section, std::string_view key) const {
        const auto range = FindSection(section);
        if (!range) return std::nullopt;
        const auto at = FindKey(*range, key);
        if (!at) return std::nullopt;
        return std::string(lines[*at].Value());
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

std::optional<std::string> ReadValue(const char* section, const char* key, const char* file) {
    if (section == nullptr || key == nullptr) return std::nullopt;
    const auto path = ProfilePath(file);
    if (!path) return std::nullopt;
    std::string text;
    if (ReadWholeFile(*path, text) != ReadResult::Ok) return std::nullopt;
    return Profile::Parse(text).Lookup(section, key);
}

// Whole decimal integers of a 16-bit int only; anything else is as good as missing.
std::optional<int> ParseInt16(std::string_view s) {
    s = Trim(s);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty() || s.front() < '0' || s.front() > '9') return std::nullopt;
    long long magnitude = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude);
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    const long long value = negative ? -magnitude : magnitude;
    if (value < INT16_MIN || value > INT16_MAX) return std::nullopt;
    return static_cast<int>(value);
}

bool HasLineBreak(const char* s) {
    return s != nullptr && std::strpbrk(s, "\r\n") != nullptr;
}

}  // namespace

UINT GetPrivateProfileInt(const char* section, const char* key, int def, const char* file) {
    const auto text = ReadValue(section, key, file);
    const std::optional<int> value = text ? ParseInt16(*text) : std::nullopt;
    // A negative number travels as its two's complement; the caller casts it back to int.
    return static_cast<UINT>(value.value_or(def));
}

int GetPrivateProfileString(const char* section, const char* key, const char* def, char* buffer,
                            int size, const char* file) {
    if (buffer == nullptr || size <= 0) return 0;
    const auto value = ReadValue(section, key, file);
    const std::string_view text =
        value ? std::string_view(*value) : std::string_view(def != nullptr ? def : "");
    return static_cast<int>(resources::CopyText(buffer, static_cast<std::size_t>(size), text));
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

    std::string text;
    // A file that exists but cannot be read is left alone rather than replaced by a stub.
    if (ReadWholeFile(*path, text) == ReadResult::Failed) return FALSE;
    Profile profile = Profile::Parse(text);
    if (!profile.Set(section, key, value)) return TRUE;
    return win::ReplaceFile(*path, profile.Text()) ? TRUE : FALSE;
}

}  // namespace win
