// The settings file: on any file, a write of one key reads back as the value written and leaves
// every other key's value as it was.
//
// Input: section NUL key NUL value NUL, then the file's contents.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_check.h"
#include "win/win.h"

namespace {

// A file of our own in memory-backed storage where there is some: every write syncs.
const std::string& ProfileFile() {
    // The directory is made once per process; later inputs reuse the same path.
    static const std::string file = [] {
        const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        // mkdtemp writes the chosen name over the six X's, so it needs a writable string.
        std::string dir = std::string(base) + "/hourmill-fuzz-XXXXXX";
        FUZZ_CHECK(mkdtemp(dir.data()) != nullptr, "no directory under %s", base);
        // The exit handler can capture nothing, hence a static. It is constructed before the
        // handler is registered, so it is destroyed only after the handler has run.
        static const std::string kept = dir;
        std::atexit([] {
            // The file goes first, as rmdir removes only an empty directory.
            std::remove((kept + "/hourMill.ini").c_str());
            rmdir(kept.c_str());
        });
        return dir + "/hourMill.ini";
    }();
    return file;
}

// The carriage return counts as a blank, so trimming a line that ends in "\r\n" also removes what
// is left of its line end.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The result points into the caller's bytes and is empty if they are all blanks.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Folds only the letters A to Z; other bytes must match exactly.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

bool HasAny(std::string_view s, std::string_view chars) {
    return s.find_first_of(chars) != std::string_view::npos;
}

// Names of the shape the program writes: one line, nothing to trim, a key that reads as a key;
// and a value on one line.
bool IsPlain(std::string_view section, std::string_view key, std::string_view value) {
    if (section.empty() || key.empty()) return false;
    if (Trim(section) != section || Trim(key) != key) return false;
    // A ']' would end the section name early and a '=' the key, while a value may hold both.
    if (HasAny(section, "\r\n]") || HasAny(key, "\r\n=") || HasAny(value, "\r\n")) return false;
    // A key starting with '[' would read as a section header, one starting with ';' as a comment.
    // The emptiness test above makes front() valid.
    return key.front() != '[' && key.front() != ';';
}

// Every (section, key) the file seems to hold; the reader decides what they hold.
std::vector<std::pair<std::string, std::string>> KeysIn(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> keys;
    std::string section;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        const std::string_view line = Trim(text.substr(0, nl));
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            // For "[a]" the bracket is at 2, so one character is taken. Without a ']' the length
            // is npos - 1, which substr cuts to the rest of the line.
            section = std::string(Trim(line.substr(1, line.find(']') - 1)));
            continue;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string key(Trim(line.substr(0, eq)));
        // Names are passed on as C strings, so one holding a NUL would be cut there and ask for a
        // different key.
        if (!key.empty() && !HasAny(key, std::string_view("\0", 1)) &&
            !HasAny(section, std::string_view("\0", 1))) {
            keys.emplace_back(section, key);
        }
    }
    return keys;
}

// The default text stands for a missing key, so that it does not look like an empty value. The
// extra byte of the buffer is for the closing NUL.
std::string Read(const std::string& section, const std::string& key, std::size_t room) {
    std::string buffer(room + 1, '\0');
    const int n =
        win::GetPrivateProfileString(section.c_str(), key.c_str(), "\x01missing", buffer.data(),
                                     static_cast<int>(buffer.size()), ProfileFile().c_str());
    buffer.resize(static_cast<std::size_t>(n));
    return buffer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string fields[3];
    for (std::string& field : fields) {
        const std::size_t nul = input.find('\0');
        // Fewer than three NULs means there is no complete case, and the input is skipped.
        // "S\0k\0v\0[S]\n" gives the fields S, k and v and the file "[S]\n".
        if (nul == std::string_view::npos) return 0;
        field = std::string(input.substr(0, nul));
        input.remove_prefix(nul + 1);
    }
    const auto& [section, key, value] = fields;

    const std::string& file = ProfileFile();
    // Opening with "wb" empties the file of the previous input, and closing it flushes the bytes
    // before they are read through the settings calls.
    if (std::FILE* f = std::fopen(file.c_str(), "wb")) {
        std::fwrite(input.data(), 1, input.size(), f);
        std::fclose(f);
    }
    // Longer than any value in the input's file or the one to be written, so neither is cut when
    // read.
    const std::size_t room = input.size() + value.size() + 2;
    std::vector<std::pair<std::pair<std::string, std::string>, std::string>> before;
    for (auto& sk : KeysIn(input)) {
        // Read before the write, and before sk is moved from on the next line.
        std::string was = Read(sk.first, sk.second, room);
        before.emplace_back(std::move(sk), std::move(was));
    }

    const bool plain = IsPlain(section, key, value);
    const bool written = win::WritePrivateProfileString(section.c_str(), key.c_str(), value.c_str(),
                                                        file.c_str()) != 0;
    // Only plain names and values must be accepted; others may be refused, but if written they
    // face the same checks below.
    FUZZ_CHECK(written || !plain, "[%s] %s=%s not written", section.c_str(), key.c_str(),
               value.c_str());
    if (written) {
        // Values are read trimmed, as names are.
        const std::string got = Read(section, key, room);
        FUZZ_CHECK(got == Trim(value), "[%s] %s=%s reads back as \"%s\"", section.c_str(),
                   key.c_str(), value.c_str(), got.c_str());
    }
    if (written) {
        for (const auto& [sk, was] : before) {
            // The key just written is expected to change, and it may appear in the file in other
            // letter case: writing "size" also covers "SIZE".
            if (EqualsNoCase(sk.first, section) && EqualsNoCase(sk.second, key)) continue;
            const std::string now = Read(sk.first, sk.second, room);
            FUZZ_CHECK(now == was, "[%s] %s was \"%s\", is \"%s\" after writing [%s] %s",
                       sk.first.c_str(), sk.second.c_str(), was.c_str(), now.c_str(),
                       section.c_str(), key.c_str());
        }
    }
    std::remove(file.c_str());
    return 0;
}
