// OpenFile's search, the same on both platforms. A name without a directory is looked for where
// the program's files may lie: beside the person's work, in the settings, beside the program
// and where it is installed, then along the PATH, so that the zone lists shipped with the
// program are found from wherever it is started. Each place is tried with the platform's open
// of a regular file, which never waits.

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "text/rules.h"
#include "win/paths.h"
#include "win/regular_file.h"
#include "win/win.h"

#ifdef _WIN32
#include <direct.h>
#endif

namespace win {

namespace {

using paths::kSeparator;
#ifdef _WIN32
constexpr char kPathListSeparator = ';';
#else
constexpr char kPathListSeparator = ':';
#endif

std::string CurrentDirectory() {
    std::string dir(4096, '\0');
    if (getcwd(dir.data(), 4096) == nullptr) return ".";
    dir.resize(std::strlen(dir.c_str()));
    return dir;
}

// Where a name without a directory is looked for, in order.
std::vector<std::string> SearchDirectories() {
    std::vector<std::string> dirs{CurrentDirectory()};
    if (std::string settings = paths::SettingsDirectory(); !settings.empty()) {
        dirs.push_back(std::move(settings));
    }
    if (const std::string program = paths::ProgramDirectory(); !program.empty()) {
        dirs.push_back(program);
        dirs.push_back(program + kSeparator + ".." + kSeparator + "share" + kSeparator +
                       "hourmill");
    }
    if (const char* path = std::getenv("PATH")) {
        for (const char* p = path;;) {
            const char* colon = std::strchr(p, kPathListSeparator);
            const std::string entry(p,
                                    colon ? static_cast<std::size_t>(colon - p) : std::strlen(p));
            dirs.push_back(entry.empty() ? CurrentDirectory() : entry);
            if (!colon) break;
            p = colon + 1;
        }
    }
    return dirs;
}

void SetPath(OFSTRUCT* of, const std::string& path) {
    text::CopyText(of->szPathName, sizeof of->szPathName, path);
}

HFILE Failed(OFSTRUCT* of, int error) {
    of->nErrCode = static_cast<WORD>(error);
    return HFILE_ERROR;
}

}  // namespace

HFILE OpenFile(const char* fileName, OFSTRUCT* of, UINT style) {
    OFSTRUCT scratch;
    if (of == nullptr) of = &scratch;
    of->fFixedDisk = 1;
    of->nErrCode = 0;
    of->szPathName[0] = '\0';
    if (fileName == nullptr || *fileName == '\0') return Failed(of, ENOENT);
    const std::string name(fileName);

    std::vector<std::string> candidates;
    const bool hasDirectory =
        std::any_of(name.begin(), name.end(), [](char c) { return paths::IsSeparator(c); });
    if (paths::IsAbsolute(name)) {
        candidates.push_back(name);
    } else if (hasDirectory || (style & OF_CREATE)) {
        candidates.push_back(CurrentDirectory() + kSeparator + name);
    } else {
        for (const std::string& dir : SearchDirectories())
            candidates.push_back(dir + kSeparator + name);
    }
    // A file that is there but cannot be opened says more than the places where it is not.
    int error = ENOENT;
    for (const std::string& path : candidates) {
        int failure = 0;
        const HFILE file = OpenRegularHandle(path, style, failure);
        if (file != HFILE_ERROR) {
            SetPath(of, path);
            return file;
        }
        if (error == ENOENT && failure != ENOENT && failure != ENOTDIR) error = failure;
    }
    SetPath(of, candidates.front());
    return Failed(of, error);
}

}  // namespace win
