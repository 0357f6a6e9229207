// The system colours and the high-contrast setting, from the desktop's palette and theme, and
// the change of either while the program runs. On an ordinary light desktop the colours are the
// classic ones the program was drawn for; a dark palette (Adwaita:dark, a dark colour scheme)
// or a high-contrast theme gives the palette's own.

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QStyleHints>
#include <QWidget>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "win/qt/backend.h"

namespace win {

namespace qt {

namespace {

// One past the highest index served: it sizes the colour table and bounds the index checks in
// SystemColour and GetSysColor.
constexpr int kColourCount = COLOR_BTNTEXT + 1;

COLORREF FromQColor(const QColor& c) {
    return RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()),
               static_cast<BYTE>(c.blue()));
}

// The weights add up to 1, so the result runs from 0 for black to 1 for white. Green counts most:
// pure green gives 0.7152, pure blue 0.0722.
double Luminance(const QColor& c) {
    return 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF();
}

COLORREF ClassicColour(int index) {
    switch (index) {
        case COLOR_SCROLLBAR:
        case COLOR_BTNFACE:
            return RGB(192, 192, 192);
        case COLOR_BACKGROUND:
            return RGB(0, 128, 128);
        case COLOR_WINDOWFRAME:
        case COLOR_WINDOWTEXT:
        case COLOR_BTNTEXT:
            return RGB(0, 0, 0);
        case COLOR_HIGHLIGHT:
            return RGB(0, 0, 128);
        case COLOR_BTNSHADOW:
            return RGB(128, 128, 128);
        // COLOR_WINDOW and COLOR_HIGHLIGHTTEXT come here too, as does every index without a case
        // of its own.
        default:
            return RGB(255, 255, 255);
    }
}

COLORREF PaletteColour(const QPalette& p, int index) {
    switch (index) {
        case COLOR_SCROLLBAR:
            return FromQColor(p.color(QPalette::Button));
        case COLOR_BACKGROUND:
            return FromQColor(p.color(QPalette::Dark));
        case COLOR_WINDOW:
            return FromQColor(p.color(QPalette::Base));
        case COLOR_WINDOWFRAME:
        case COLOR_WINDOWTEXT:
            return FromQColor(p.color(QPalette::Text));
        case COLOR_HIGHLIGHT:
            return FromQColor(p.color(QPalette::Highlight));
        case COLOR_HIGHLIGHTTEXT:
            return FromQColor(p.color(QPalette::HighlightedText));
        // Dialogs are drawn on the palette's window colour.
        case COLOR_BTNFACE:
            return FromQColor(p.color(QPalette::Window));
        case COLOR_BTNTEXT:
            return FromQColor(p.color(QPalette::WindowText));
        case COLOR_BTNSHADOW:
            return FromQColor(p.color(QPalette::Dark));
        default:
            return FromQColor(p.color(QPalette::Base));
    }
}

// A GTK theme chosen for high contrast ("HighContrast", "HighContrastInverse"), as GTK_THEME
// names it ("Name" or "Name:variant").
bool HighContrastTheme() {
    const char* theme = std::getenv("GTK_THEME");
    if (!theme) return false;
    // Cuts the variant off at the colon: "HighContrast:dark" leaves "HighContrast". Without a
    // colon strcspn gives the full length, so the whole name is kept.
    std::string name(theme, std::strcspn(theme, ":"));
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char may hold.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name.find("highcontrast") != std::string::npos;
}

// Text lighter than its background in either pair is enough. Equal luminance does not count as
// dark.
bool DarkPalette(const QPalette& p) {
    return Luminance(p.color(QPalette::Window)) < Luminance(p.color(QPalette::WindowText)) ||
           Luminance(p.color(QPalette::Base)) < Luminance(p.color(QPalette::Text));
}

// False without an application object and also with a plain QCoreApplication, which has no palette
// to ask.
bool HasGui() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

using Colours = std::array<COLORREF, kColourCount>;

Colours CurrentColours() {
    Colours colours{};
    // Decided once for the whole table, so palette colours and classic ones are never mixed.
    // HasGui comes first because the palette needs a GUI application; without one the classic
    // colours are used.
    const bool own = HasGui() && (HighContrastTheme() || DarkPalette(QGuiApplication::palette()));
    const QPalette palette = HasGui() ? QGuiApplication::palette() : QPalette();
    for (int i = 0; i < kColourCount; ++i)
        colours[static_cast<std::size_t>(i)] = own ? PaletteColour(palette, i) : ClassicColour(i);
    return colours;
}

// Sees the desktop's palette or theme change; the colours are looked at once the change is over
// (one change reaches every widget).
class ColourWatch : public QObject {
  public:
    ColourWatch() {
        // The starting point for the first comparison in Later.
        last_ = CurrentColours();
        highContrast_ = HighContrastTheme();
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
        QObject::connect(QGuiApplication::styleHints(), &QStyleHints::colorSchemeChanged, this,
                         [this] { Later(); });
#endif
    }

  protected:
    // Installed on the application, the filter sees the events of its objects, so a theme change
    // is narrowed to top-level widgets. Returning false lets each event go on to its receiver.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type == QEvent::ApplicationPaletteChange && watched == QCoreApplication::instance()) ||
            (type == QEvent::ThemeChange && watched->isWidgetType() &&
             static_cast<QWidget*>(watched)->isWindow())) {
            Later();
        }
        return false;
    }

  private:
    // Many events collapse into one queued check: the first sets pending_, and the rest return
    // until that check has run.
    void Later() {
        if (pending_) return;
        pending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Cleared before the work, so a change that arrives while the windows are being
                // told queues another check.
                pending_ = false;
                Colours now = CurrentColours();
                const bool highContrast = HighContrastTheme();
                if (now == last_ && highContrast == highContrast_) return;
                // Stored before FollowSystemColours, whose messages run program code, so a later
                // check compares with the colours now being announced.
                last_ = now;
                highContrast_ = highContrast;
                FollowSystemColours();
            },
            Qt::QueuedConnection);
    }

    Colours last_{};
    bool highContrast_ = false;
    bool pending_ = false;
};

struct ColourPart : Part {
    ColourPart() {
        if (!HasGui()) return;
        watch = new ColourWatch;
        watch->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(watch);
    }
    ~ColourPart() override { delete watch; }

    ColourWatch* watch = nullptr;
};

}  // namespace

// The same test CurrentColours makes, so it is true exactly when GetSysColor answers from the
// palette.
bool DesktopColoursInUse() {
    return HasGui() && (HighContrastTheme() || DarkPalette(QGuiApplication::palette()));
}

std::unique_ptr<Part> NewColourPart() {
    return std::make_unique<ColourPart>();
}

// Takes a colour index plus one, the form a window class uses for its background brush. So
// COLOR_WINDOW + 1 gives COLOR_WINDOW, while 0 becomes -1 and falls back to COLOR_WINDOW.
QColor SystemColour(int indexPlusOne) {
    const int index = indexPlusOne - 1;
    const COLORREF c = GetSysColor(index >= 0 && index < kColourCount ? index : COLOR_WINDOW);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

void FollowSystemColours() {
    // Handles are gathered before anything is sent, since a handler may create or destroy windows
    // and so change the table during the walk.
    std::vector<HWND> topLevels;
    std::vector<HWND> dialogs;
    for (const auto& [handle, w] : WindowTable()) {
        FollowControlColours(*w);
        if (w->kind == Kind::Custom && w->IsTopLevel()) topLevels.push_back(w->handle);
        if (w->kind == Kind::Dialog) dialogs.push_back(w->handle);
    }
    // The program's windows make their brushes again before a dialog asks for them.
    for (HWND hwnd : topLevels) {
        // An earlier window's handler may have destroyed this one.
        if (IsWindow(hwnd)) SendMessage(hwnd, WM_SYSCOLORCHANGE, 0, 0);
    }
    for (HWND hwnd : dialogs) {
        if (!IsWindow(hwnd)) continue;
        SendMessage(hwnd, WM_SYSCOLORCHANGE, 0, 0);
        // Checked again because the dialog's own handler may have closed it.
        if (IsWindow(hwnd)) FollowDialogColours(hwnd);
    }
    // A fresh walk, so windows made by the handlers are repainted too. QWidget::update only
    // schedules a paint.
    for (const auto& [handle, w] : WindowTable()) {
        if (w->kind == Kind::Custom) InvalidateRect(w->handle, nullptr, TRUE);
        if (w->widget) w->widget->update();
    }
}

}  // namespace qt

using namespace qt;

COLORREF GetSysColor(int index) {
    if (index < 0 || index >= kColourCount) return 0;
    // The table is worked out anew on each call, so an answer follows the palette at once, even
    // before WM_SYSCOLORCHANGE is sent.
    return CurrentColours()[static_cast<std::size_t>(index)];
}

BOOL SystemParametersInfo(UINT action, UINT, void* pvParam, UINT) {
    if (action != SPI_GETHIGHCONTRAST || !pvParam) return FALSE;
    auto* hc = static_cast<HIGHCONTRAST*>(pvParam);
    hc->dwFlags = HighContrastTheme() ? HCF_HIGHCONTRASTON : 0;
    hc->lpszDefaultScheme = nullptr;
    return TRUE;
}

}  // namespace win
