// The desktop's colours as a person changes them, and pictures of a window's client area.

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QWidget>
#include <cstdlib>
#include <optional>
#include <string>

#include "win/qt/backend.h"
#include "win/testing.h"

namespace win::testing {

namespace {

// What the desktop had before a test changed it.
std::optional<QPalette> originalPalette;
std::optional<std::optional<std::string>> originalTheme;

QColor Qc(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

QColor Mix(COLORREF from, COLORREF to, int percent) {
    const auto part = [percent](int a, int b) { return a + (b - a) * percent / 100; };
    return QColor(part(GetRValue(from), GetRValue(to)), part(GetGValue(from), GetGValue(to)),
                  part(GetBValue(from), GetBValue(to)));
}

// The edges of buttons and frames between the face and its text, as a desktop's theme has them.
QPalette PaletteOf(const DesktopColours& c) {
    QPalette p(Qc(c.faceText), Qc(c.face), Mix(c.face, c.faceText, 80), Mix(c.face, c.faceText, 40),
               Mix(c.face, c.faceText, 60), Qc(c.windowText), Qc(c.faceText), Qc(c.window),
               Qc(c.face));
    p.setColor(QPalette::ButtonText, Qc(c.faceText));
    p.setColor(QPalette::Highlight, Qc(c.highlight));
    p.setColor(QPalette::HighlightedText, Qc(c.highlightText));
    return p;
}

void SetTheme(const std::optional<std::string>& theme) {
    if (theme) {
        setenv("GTK_THEME", theme->c_str(), 1);
    } else {
        unsetenv("GTK_THEME");
    }
}

}  // namespace

// The platform puts the desktop's own back as it goes (testing/platform.cpp).
void RestoreDesktopColours() {
    if (originalTheme) SetTheme(*std::exchange(originalTheme, std::nullopt));
    if (originalPalette) QApplication::setPalette(*std::exchange(originalPalette, std::nullopt));
}

void SetDesktopColours(const std::optional<DesktopColours>& colours) {
    if (!colours) {
        RestoreDesktopColours();
        return;
    }
    if (!originalPalette) originalPalette = QApplication::palette();
    if (!originalTheme) {
        const char* theme = std::getenv("GTK_THEME");
        originalTheme = theme ? std::optional<std::string>(theme) : std::nullopt;
    }
    // The theme first: the palette's change is what the program hears.
    SetTheme(colours->highContrast ? std::optional<std::string>("HighContrast") : std::nullopt);
    QApplication::setPalette(PaletteOf(*colours));
}

Picture ClientPicture(HWND hwnd) {
    Picture picture;
    const qt::Window* window = qt::LookupWindow(hwnd);
    if (!window) return picture;
    QWidget* area = window->client ? static_cast<QWidget*>(window->client) : window->widget;
    if (!area) return picture;
    const QImage image = area->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal scale = image.devicePixelRatio();
    picture.width = static_cast<int>(image.width() / scale);
    picture.height = static_cast<int>(image.height() / scale);
    picture.pixels.reserve(static_cast<std::size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const int dx = static_cast<int>((x + 0.5) * scale);
            const int dy = static_cast<int>((y + 0.5) * scale);
            picture.pixels.push_back(image.pixel(dx, dy) & 0xFFFFFFu);
        }
    }
    return picture;
}

}  // namespace win::testing
