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

#include "win/paths.h"
#include "win/win.h"

namespace win {

namespace {

namespace fs = std::filesystem;

// ---- Where the file lies -------------------------------------------------------------------

std::optional<std::string> ProfilePath(const char* file) {
    if (file == nullptr || *file == '\0') return std::nullopt;
    if (std::strchr(file, '/') != nullptr) return std::string(file);
    std::string dir = paths::SettingsDirectory();
    if (dir.empty()) return std::nullopt;
    return dir + "/" + file;
}

// ---- Reading and writing whole files -------------------------------------------------------

enum class ReadResult { Ok, Missing, Failed };

ReadResult ReadWholeFile(const std::string& path, std::string& out) {
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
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

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Writes a sibling temporary file and renames it over `path`; on any failure the temporary
// file is removed and `path` is untouched.
bool ReplaceFile(const std::string& path, std::string_view contents) {
    std::string target = path;
    // A settings file kept as a symbolic link (dotfile managers do this) stays one: the
    // file it points at is replaced instead.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char* resolved = ::realpath(path.c_str(), nullptr);
        if (resolved == nullptr) return false;
        target = resolved;
        std::free(resolved);
    }
    mode_t mode = 0644;
    if (::stat(target.c_str(), &st) == 0) {
        // A settings file made read-only is meant to stay as it is.
        if (::access(target.c_str(), W_OK) != 0) return false;
        mode = st.st_mode & 07777;
    }

    const fs::path targetPath(target);
    std::string temp =
        (targetPath.parent_path() / ("." + targetPath.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    bool ok = WriteAll(fd, contents) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable; a failure here no longer endangers either file.
    const int dirFd = ::open(targetPath.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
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

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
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

    // Lines [begin, end) of the first section of that name, begin being its header; the first
    // occurrence wins, as it always did.
    struct Range {
        std::size_t begin;
        std::size_t end;
    };
    std::optional<Range> FindSection(std::string_view name) const {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const auto header = lines[i].SectionName();
            if (!header || !EqualsNoCase(*header, name)) continue;
            std::size_t end = i + 1;
            while (end < lines.size() && !lines[end].SectionName()) ++end;
            return Range{i, end};
        }
        return std::nullopt;
    }

    std::optional<std::size_t> FindKey(Range section, std::string_view key) const {
        for (std::size_t i = section.begin + 1; i < section.end; ++i) {
            const auto k = lines[i].Key();
            if (k && EqualsNoCase(*k, key)) return i;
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
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

BOOL WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* file) {
    if (section == nullptr || *section == '\0') return FALSE;
    // What the file cannot hold on one line (or would misread) is refused, not mangled.
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) return FALSE;
    if (std::strchr(section, ']') != nullptr) return FALSE;
    if (key != nullptr && (*key == '\0' || std::strchr(key, '=') != nullptr)) return FALSE;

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
    return ReplaceFile(*path, profile.Text()) ? TRUE : FALSE;
}

}  // namespace win
