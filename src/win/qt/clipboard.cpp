// The desktop's clipboard, as text in the Windows character set. The program holds it open
// within one command; what GetClipboardData hands out belongs to the clipboard and lasts until
// the clipboard is closed.

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <algorithm>
#include <utility>

#include "win/qt/backend.h"

namespace win {

namespace qt {

namespace {

struct Clipboard : Part {
    bool open = false;
    HWND owner{};
    HGLOBAL handedOut{};  // the text block of the last GetClipboardData
};

Clipboard& state() {
    return CurrentPlatform().Get<Clipboard>(PartId::Clipboard);
}

QClipboard* Desktop() {
    return QGuiApplication::instance() ? QGuiApplication::clipboard() : nullptr;
}

bool HasText() {
    const QClipboard* clipboard = Desktop();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    return data && data->hasText();
}

void FreeHandedOut() {
    Clipboard& c = state();
    if (c.handedOut != HGLOBAL{}) GlobalFree(c.handedOut);
    c.handedOut = HGLOBAL{};
}

}  // namespace

std::unique_ptr<Part> NewClipboardPart() {
    return std::make_unique<Clipboard>();
}

void CloseClipboard() {
    FreeHandedOut();
    state().open = false;
}

}  // namespace qt

using namespace qt;

BOOL OpenClipboard(HWND owner) {
    Clipboard& c = state();
    if (Injected(seam::Fault::OpenClipboard)) return FALSE;
    if (c.open || !Desktop()) return FALSE;
    c.open = true;
    c.owner = owner;
    return TRUE;
}

BOOL CloseClipboard() {
    Clipboard& c = state();
    if (!c.open) return FALSE;
    FreeHandedOut();
    c.open = false;
    c.owner = HWND{};
    return TRUE;
}

BOOL EmptyClipboard() {
    if (!state().open) return FALSE;
    FreeHandedOut();
    Desktop()->clear();
    return TRUE;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    return format == CF_TEXT && HasText() ? TRUE : FALSE;
}

HGLOBAL SetClipboardData(UINT format, HGLOBAL mem) {
    if (!state().open || format != CF_TEXT) return HGLOBAL{};
    const std::vector<unsigned char>* bytes = GlobalBytes(mem);
    if (!bytes) return HGLOBAL{};
    const auto end = std::find(bytes->begin(), bytes->end(), '\0');
    const std::string text(bytes->begin(), end);
    Desktop()->setText(ToQString(text));
    // The desktop keeps its own copy; the block was the clipboard's to free.
    GlobalFree(mem);
    return mem;
}

HGLOBAL GetClipboardData(UINT format) {
    if (!state().open || format != CF_TEXT || !HasText()) return HGLOBAL{};
    const std::string text = FromQString(Desktop()->text());
    std::vector<unsigned char> bytes(text.begin(), text.end());
    bytes.push_back('\0');
    FreeHandedOut();
    state().handedOut = NewGlobalBlock(std::move(bytes));
    return state().handedOut;
}

}  // namespace win
