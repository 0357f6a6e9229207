// The desktop's clipboard, as text in the Windows character set. The program holds it open
// within one command; what GetClipboardData hands out belongs to the clipboard and lasts until
// the clipboard is closed.

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <algorithm>

#include "win/qt/backend.h"
#include "win/testing.h"

namespace win {

namespace qt {

namespace {

struct Clipboard {
    bool open = false;
    HWND owner{};
    HGLOBAL handedOut{};  // the text block of the last GetClipboardData
    bool failOpen = false;
};

Clipboard& state() {
    static Clipboard* c = new Clipboard;
    return *c;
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

void ResetClipboard() {
    FreeHandedOut();
    Clipboard& c = state();
    c.open = false;
    c.owner = HWND{};
    c.failOpen = false;
}

}  // namespace qt

using namespace qt;

BOOL OpenClipboard(HWND owner) {
    Clipboard& c = state();
    if (c.failOpen) {
        c.failOpen = false;
        return FALSE;
    }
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

namespace testing {

void FailNextOpenClipboard() {
    state().failOpen = true;
}

std::string ClipboardText() {
    const QClipboard* clipboard = Desktop();
    if (!clipboard || !HasText()) return {};
    return clipboard->text().toStdString();
}

void SetClipboardText(const std::string& utf8) {
    if (QClipboard* clipboard = Desktop()) clipboard->setText(QString::fromStdString(utf8));
}

void SetClipboardImageOnly() {
    QClipboard* clipboard = Desktop();
    if (!clipboard) return;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    clipboard->setImage(picture);
}

}  // namespace testing

}  // namespace win
