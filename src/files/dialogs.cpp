#include "files/dialogs.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "text/rules.h"
#include "win/paths.h"

namespace files {

using namespace win;

namespace {

constexpr HINSTANCE kInstance{1};

// The folder of `path`, for an Open dialog to start in; false when the path names none.
bool FolderOf(std::string_view path, std::string& folder) {
    const auto last = std::find_if(path.rbegin(), path.rend(), win::paths::IsSeparator);
    if (last == path.rend()) return false;
    const std::size_t slash = path.rend() - last - 1;
    // A folder at the root keeps its separator ("/", "C:\\"): without it, it names another.
    const bool root = slash == 0 || (slash == 2 && path[1] == ':' &&
                                     win::paths::IsAbsolute(std::string(path.substr(0, 3))));
    folder = path.substr(0, root ? slash + 1 : slash);
    return true;
}

}  // namespace

int LoadFilterText(char* buffer, int size, UINT id) {
    const int loaded = LoadString(kInstance, id, buffer, size);
    if (loaded <= 0) return 0;
    const char separator = buffer[loaded - 1];
    std::replace(buffer, buffer + loaded, separator, '\0');
    return loaded;
}

int ChooseFile(HWND owner, char* path, char* title, UINT filterId, bool save) {
    char filter[kPathSize];
    char extension[6];
    LoadFilterText(filter, sizeof filter, filterId);
    LoadFilterText(extension, sizeof extension, filterId + 1);
    char localPath[kPathSize] = "";
    char localTitle[kTitleSize] = "";
    if (save) {
        text::CopyText(localPath, sizeof localPath, path);
        text::CopyText(localTitle, sizeof localTitle, title);
    }
    // An Open dialog starts in the folder of the caller's file; without one, the platform's
    // choice is the folder last used.
    std::string folder;
    const bool inFolder = FolderOf(path, folder);
    OPENFILENAME ofn;
    ofn.hwndOwner = owner;
    ofn.hInstance = kInstance;
    ofn.lpstrFilter = filter;
    ofn.lpstrFile = localPath;
    ofn.nMaxFile = sizeof localPath;
    ofn.lpstrFileTitle = localTitle;
    ofn.nMaxFileTitle = sizeof localTitle;
    ofn.lpstrDefExt = extension;
    if (inFolder) ofn.lpstrInitialDir = folder.c_str();
    ofn.Flags = save ? OFN_NOREADONLYRETURN | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY
                     : OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (!(save ? GetSaveFileName(&ofn) : GetOpenFileName(&ofn))) return 0;
    text::CopyText(path, kPathSize, localPath);
    text::CopyText(title, kTitleSize, localTitle);
    return 1;
}

}  // namespace files
