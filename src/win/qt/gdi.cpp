// Drawing contexts, brushes, text and round-rectangle regions. A window's context draws into
// its client's backing image; a control's context only measures. A region is one shape made
// into pixel masks by one rule (a pixel belongs when its centre lies inside): in client pixels
// for PtInRegion and GetRgnBox, and in the backing image's own pixels for FrameRgn and
// InvertRgn, so on a scaled screen an outline is drawn in the screen's pixels, not doubled,
// and the hit test and the drawing still agree.

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "win/qt/backend.h"

namespace win {

namespace qt {

namespace {

struct DeviceContext {
    HWND hwnd{};
    bool paint = false;  // from BeginPaint: drawing stays inside the update area
    QRect clip;
    // The client pixels drawn outside a paint, shown again at ReleaseDC: a key's flash or a
    // mark redraws its own place, not the whole window.
    QRect drawn;
    COLORREF textColour = RGB(0, 0, 0);
    COLORREF bkColour = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    QFont font;
    std::unique_ptr<PrinterSurface> printer;  // a printer's context: what it draws on
};

QColor Colour(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

struct Brush {
    COLORREF colour = 0;
    // Set on the shared black brush, so that DeleteObject leaves it in the table.
    bool stock = false;
    QImage pattern;  // a pattern brush's tile, repeated from the client's origin

    QBrush ToQBrush() const { return pattern.isNull() ? QBrush(Colour(colour)) : QBrush(pattern); }
    // The colour at a client pixel, for code that writes pixels without a painter. The second
    // remainder brings negative coordinates into the tile: with w = 8, x = -1 gives -1, then 7,
    // then 7.
    QRgb At(int x, int y) const {
        if (pattern.isNull()) return Colour(colour).rgb();
        const int w = pattern.width();
        const int h = pattern.height();
        return pattern.pixel(((x % w) + w) % w, ((y % h) + h) % h);
    }
};

// The pixels of a region at one resolution.
struct Mask {
    QRect bounds;  // the rectangle the mask covers
    // One byte a pixel, row by row, bounds.width() to a row; nonzero means the pixel belongs to
    // the region.
    std::vector<unsigned char> bits;
    // In the same coordinates as bounds; stays a null rectangle when no pixel is set.
    QRect box;  // bounding box of the set pixels

    bool At(int x, int y) const {
        // Anything beyond the bounds counts as outside the region. FrameRgn relies on this when it
        // looks past the outermost pixels for an edge.
        if (!bounds.contains(x, y)) return false;
        const auto i =
            static_cast<std::size_t>((y - bounds.top()) * bounds.width() + (x - bounds.left()));
        return bits[i] != 0;
    }
};

// A rounded rectangle from (left, top) to (right, bottom), in client coordinates, with
// corner radii rx and ry, made into pixels `scale` to a client pixel.
Mask Rasterise(QRect shape, double rx, double ry, double scale) {
    Mask m;
    const int left = static_cast<int>(std::floor(shape.left() * scale));
    const int top = static_cast<int>(std::floor(shape.top() * scale));
    const int right = static_cast<int>(std::ceil((shape.left() + shape.width()) * scale));
    const int bottom = static_cast<int>(std::ceil((shape.top() + shape.height()) * scale));
    const int w = right - left;
    const int h = bottom - top;
    m.bounds = QRect(left, top, w, h);
    m.bits.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    const double sw = shape.width();
    const double sh = shape.height();
    int minX = w, minY = h, maxX = -1, maxY = -1;
    // How far each column's centre lies into a corner, across; negative outside the shape.
    // Worked out once for all rows: the Keypad makes its regions at every start.
    std::vector<double> across(static_cast<std::size_t>(w));
    for (int x = 0; x < w; ++x) {
        // The pixel's centre, in client coordinates from the shape's corner.
        const double cx = (left + x + 0.5) / scale - shape.left();
        across[static_cast<std::size_t>(x)] =
            cx < 0 || cx > sw ? -1.0 : (cx < rx ? rx - cx : (cx > sw - rx ? cx - (sw - rx) : 0.0));
    }
    for (int y = 0; y < h; ++y) {
        const double cy = (top + y + 0.5) / scale - shape.top();
        if (cy < 0 || cy > sh) continue;
        const double dy = cy < ry ? ry - cy : (cy > sh - ry ? cy - (sh - ry) : 0.0);
        for (int x = 0; x < w; ++x) {
            const double dx = across[static_cast<std::size_t>(x)];
            if (dx < 0) continue;
            bool inside = true;
            if (dx > 0 && dy > 0 && rx > 0 && ry > 0) {
                inside = (dx / rx) * (dx / rx) + (dy / ry) * (dy / ry) <= 1.0;
            }
            if (!inside) continue;
            m.bits[static_cast<std::size_t>(y * w + x)] = 1;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    if (maxX >= 0) m.box = QRect(left + minX, top + minY, maxX - minX + 1, maxY - minY + 1);
    return m;
}

struct Region {
    QRect shape;
    double rx = 0;
    double ry = 0;
    Mask client;  // scale 1
    // Masks at the other scales drawn into, made when first needed.
    std::vector<std::pair<double, Mask>> scaled;

    // Finds or makes the mask for one scale. Masks are kept as long as the region, which holds
    // because its shape and radii are not changed after creation. Adding a mask may move the
    // others, so a returned reference must not be kept across a call with a new scale.
    const Mask& At(double scale) {
        if (scale == 1.0) return client;
        for (const auto& [s, m] : scaled) {
            if (s == scale) return m;
        }
        scaled.emplace_back(scale, Rasterise(shape, rx, ry, scale));
        return scaled.back().second;
    }
};

struct Gdi : Part {
    HandleTable<DeviceContext> dcs;
    HandleTable<Brush> brushes;
    HandleTable<Region> regions;
    // Made on the first GetStockObject call and shared by later ones.
    HBRUSH blackBrush{};
    // The screen metrics of the font last measured in: every Tape line is measured in it.
    std::optional<QFontMetrics> metrics;
    QFont metricsFont;
};

Gdi& gdi() {
    return CurrentPlatform().Get<Gdi>(PartId::Gdi);
}

// Rebuilds the metrics only when the font differs from the last one. The reference points into the
// part, and a call with another font replaces what it refers to, so copy the metrics to keep them
// longer.
const QFontMetrics& ScreenMetrics(const QFont& font) {
    Gdi& g = gdi();
    if (!g.metrics || !(g.metricsFont == font)) {
        g.metricsFont = font;
        g.metrics.emplace(font);
    }
    return *g.metrics;
}

// Right and bottom of a RECT are exclusive, so they become a width and height: RECT{2, 3, 10, 8}
// is 8 by 5 at (2, 3) and covers columns 2 to 9. QRect's own right() would answer 9, which is why
// this file adds the width to the left instead.
QRect ToQRect(const RECT& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

DeviceContext* Dc(HDC hdc) {
    return gdi().dcs.Get(HandleWord(hdc));
}

// The image a context draws into, or none when it only measures.
QImage* Target(const DeviceContext& dc) {
    Window* window = LookupWindow(dc.hwnd);
    if (!window || !window->client) return nullptr;
    return &window->client->Image();
}

// The area a context may draw in, in the image's own pixels.
QRect DrawableArea(const DeviceContext& dc, const QImage& image) {
    const QRect all = image.rect();
    if (!dc.paint) return all;
    const qreal scale = image.devicePixelRatio();
    // The clip is in client pixels and is scaled up, then widened to whole pixels: left 1 and
    // width 3 at scale 1.5 run from 1.5 to 6 and become pixels 1 to 5. Intersecting with the image
    // keeps direct pixel access within its rows.
    const QRectF clip(QPointF(dc.clip.topLeft()) * scale, QSizeF(dc.clip.size()) * scale);
    return clip.toAlignedRect() & all;
}

// `area` holds every client pixel that `draw` may change.
template <typename F>
bool Draw(DeviceContext& dc, QRect area, F&& draw) {
    QImage* image = Target(dc);
    if (!image) return false;
    dc.drawn |= area;
    QPainter painter(image);
    if (dc.paint) painter.setClipRect(dc.clip);
    draw(painter);
    return true;
}

// Visits the image's pixels in the region, at the image's resolution; `visit` gets the
// pixel, its place in the image and the region's mask at that resolution.
template <typename F>
void ForEachPixel(DeviceContext& dc, Region& rgn, F&& visit) {
    QImage* image = Target(dc);
    if (!image) return;
    dc.drawn |= rgn.shape;
    const Mask& mask = rgn.At(image->devicePixelRatio());
    const QRect area = DrawableArea(dc, *image) & mask.box;
    for (int y = area.top(); y < area.top() + area.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image->scanLine(y));
        for (int x = area.left(); x < area.left() + area.width(); ++x) {
            if (mask.At(x, y)) visit(line[x], x, y, mask);
        }
    }
}

// The table owns the context until EndPaint, ReleaseDC or DeleteDC takes it out. `clip` counts
// only with `paint`; the text starts in the window's own font, or the application's when there is
// no window.
HDC NewDc(HWND hwnd, bool paint, QRect clip) {
    auto dc = std::make_unique<DeviceContext>();
    dc->hwnd = hwnd;
    dc->paint = paint;
    dc->clip = clip;
    Window* window = LookupWindow(hwnd);
    dc->font = window ? window->widget->font() : QApplication::font();
    return HDC{gdi().dcs.Add(std::move(dc))};
}

// The widest character of the program's character set, as the Windows backend answers it: a
// font's own widest glyph (QFontMetrics::maxWidth) may be one the program never draws.
int WidestCharacter(const QFontMetrics& metrics) {
    int widest = 0;
    for (int byte = 0x20; byte <= 0xFF; ++byte) {
        const char c = static_cast<char>(byte);
        const QString s = ToQString(std::string_view(&c, 1));
        if (s.size() != 1 || s[0].category() == QChar::Other_Control ||
            s[0] == QChar::ReplacementCharacter)
            continue;
        widest = std::max(widest, metrics.horizontalAdvance(s));
    }
    return widest;
}

// Fonts measure in the device units of what the context draws on.
QFontMetrics MetricsOf(DeviceContext& dc) {
    return dc.printer ? QFontMetrics(dc.font, dc.printer->Device()) : ScreenMetrics(dc.font);
}

void Repaint(HWND hwnd, QRect area) {
    Window* window = LookupWindow(hwnd);
    if (window && window->client && !area.isEmpty()) window->client->update(area);
}

// A text drawn at topLeft, with room for glyphs that reach past their advance.
QRect TextArea(QPoint topLeft, const QString& text, const QFontMetrics& metrics) {
    const int overhang = metrics.height();
    return QRect(topLeft.x() - overhang, topLeft.y(),
                 metrics.horizontalAdvance(text) + 2 * overhang, metrics.height());
}

// A negative count means the text runs to its terminating zero. Otherwise the count is taken as
// given, so the caller must have that many bytes.
std::string_view Bytes(const char* text, int count) {
    if (!text) return {};
    if (count < 0) return std::string_view(text);
    return std::string_view(text, static_cast<std::size_t>(count));
}

// Text with its box filled first when the background mode is opaque.
void DrawTextAt(const DeviceContext& dc, QPainter& painter, QPoint topLeft, const QString& text,
                const QFontMetrics& metrics) {
    if (dc.bkMode == OPAQUE) {
        painter.fillRect(QRect(topLeft, QSize(metrics.horizontalAdvance(text), metrics.height())),
                         Colour(dc.bkColour));
    }
    painter.setFont(dc.font);
    painter.setPen(Colour(dc.textColour));
    // Qt places text by its baseline while the callers give the top, so the ascent is added: top
    // 10 with ascent 12 draws at 22.
    painter.drawText(QPoint(topLeft.x(), topLeft.y() + metrics.ascent()), text);
}

// Reads a little-endian number from its highest byte down: 28 00 00 00 in hex gives 40. The caller
// must have checked that the bytes are there.
std::uint32_t Little(const std::vector<unsigned char>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
    return v;
}

// A packed device-independent bitmap: BITMAPINFOHEADER, colour table, rows padded to four
// bytes, bottom-up unless the height is negative. Paletted (1, 4, 8 bits) and 24-bit
// uncompressed pictures; anything else is a null image.
QImage DecodePackedDib(const std::vector<unsigned char>& b) {
    constexpr std::size_t kHeader = 40;
    if (b.size() < kHeader || Little(b, 0, 4) < kHeader) return QImage();
    const std::size_t headerSize = Little(b, 0, 4);
    const auto width = static_cast<std::int32_t>(Little(b, 4, 4));
    const auto rawHeight = static_cast<std::int32_t>(Little(b, 8, 4));
    const auto bits = static_cast<int>(Little(b, 14, 2));
    const std::uint32_t compression = Little(b, 16, 4);
    std::uint32_t colours = Little(b, 32, 4);
    const bool bottomUp = rawHeight > 0;
    const int height = bottomUp ? rawHeight : -rawHeight;
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096 || compression != 0) {
        return QImage();
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return QImage();
    // A count of zero stands for the full table: 16 colours at 4 bits, 256 at 8.
    if (bits <= 8 && colours == 0) colours = 1u << bits;
    if (bits == 24) colours = 0;
    const std::size_t table = headerSize;
    const std::size_t pixels = table + 4 * static_cast<std::size_t>(colours);
    // Row length in bytes, rounded up to a multiple of four: 10 pixels at 4 bits are 40 bits, and
    // (40 + 31) / 32 = 2 words, or 8 bytes.
    const std::size_t stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    // The reads of the table and rows below have no checks of their own and rely on this one.
    if (b.size() < pixels + stride * static_cast<std::size_t>(height)) return QImage();
    // A pixel may name a colour beyond a short table; it comes out black instead of being read
    // from the picture's bytes. Table entries are stored blue, green, red.
    const auto paletteColour = [&](std::uint32_t index) -> QRgb {
        if (index >= colours) return qRgb(0, 0, 0);
        const std::size_t at = table + 4 * static_cast<std::size_t>(index);
        return qRgb(b[at + 2], b[at + 1], b[at]);
    };
    QImage image(width, height, QImage::Format_RGB32);
    for (int row = 0; row < height; ++row) {
        // The first stored row of a bottom-up picture is its lowest: with height 8, row 0 goes to
        // y = 7.
        const int y = bottomUp ? height - 1 - row : row;
        const std::size_t line = pixels + stride * static_cast<std::size_t>(row);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (bits == 24) {
                const std::size_t at = line + 3 * static_cast<std::size_t>(x);
                out[x] = qRgb(b[at + 2], b[at + 1], b[at]);
                continue;
            }
            const std::size_t bit = static_cast<std::size_t>(x) * static_cast<std::size_t>(bits);
            const unsigned byte = b[line + bit / 8];
            // The leftmost pixel sits in the highest bits of its byte. At 4 bits x = 0 shifts by 4
            // and x = 1 by 0; at 1 bit x = 10 is in byte 1 and shifts by 8 - 1 - 2 = 5.
            const unsigned shift = 8 - bits - static_cast<unsigned>(bit % 8);
            out[x] = paletteColour((byte >> shift) & ((1u << bits) - 1));
        }
    }
    return image;
}

}  // namespace

// `out` may be null when the caller only asks whether the handle is a brush.
bool QtBrush(HBRUSH brush, QBrush* out) {
    const Brush* b = gdi().brushes.Get(static_cast<WORD>(brush));
    if (!b) return false;
    if (out) *out = b->ToQBrush();
    return true;
}

bool DcColours(HDC hdc, COLORREF* text, COLORREF* background) {
    const DeviceContext* dc = Dc(hdc);
    if (!dc) return false;
    if (text) *text = dc->textColour;
    if (background) *background = dc->bkColour;
    return true;
}

HDC NewPrinterDc(std::unique_ptr<PrinterSurface> printer) {
    if (!printer) return HDC{};
    auto dc = std::make_unique<DeviceContext>();
    // The font is read before the surface is moved into the context, after which `printer` is
    // empty.
    dc->font = printer->DefaultFont();
    dc->printer = std::move(printer);
    return HDC{gdi().dcs.Add(std::move(dc))};
}

// The context keeps ownership, so the pointer is good only until the context is dropped. Null
// means an unknown handle or a context that is not a printer's.
PrinterSurface* PrinterOf(HDC hdc) {
    const DeviceContext* dc = Dc(hdc);
    return dc ? dc->printer.get() : nullptr;
}

std::unique_ptr<Part> NewGdiPart() {
    return std::make_unique<Gdi>();
}

}  // namespace qt

using namespace qt;

// ---- Contexts ------------------------------------------------------------------------------

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    Window* window = LookupWindow(hwnd);
    if (!window || !ps) return HDC{};
    QRect area;
    if (window->client) {
        // The update area is cut to the client, then cleared, so the same area is not handed out
        // again by the next call. The background is filled here, before the program draws, and the
        // painter is gone by the time the context is made.
        area = window->update & QRect(QPoint(0, 0), window->client->ClientSize());
        window->update = QRect();
        if (!area.isEmpty()) {
            QPainter painter(&window->client->Image());
            painter.fillRect(area, window->client->Background());
        }
    }
    // A context is made even for an empty area, and its clip then lets nothing through. EndPaint
    // has to follow to drop it.
    ps->hdc = NewDc(hwnd, true, area);
    ps->fErase = FALSE;  // already erased
    ps->rcPaint =
        RECT{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
    return ps->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    if (!ps) return FALSE;
    const std::unique_ptr<DeviceContext> dc = gdi().dcs.Take(HandleWord(ps->hdc));
    // A paint draws within the area it erased.
    if (dc) Repaint(hwnd, dc->clip);
    return TRUE;
}

HDC GetDC(HWND hwnd) {
    // No window at all is accepted, which gives a context for measuring; a handle that names no
    // window is refused.
    if (hwnd != HWND{} && !LookupWindow(hwnd)) return HDC{};
    return NewDc(hwnd, false, QRect());
}

BOOL DeleteDC(HDC hdc) {
    const DeviceContext* dc = Dc(hdc);
    // A window's context is refused and stays alive; it goes with ReleaseDC or EndPaint.
    if (!dc || !dc->printer) return FALSE;
    gdi().dcs.Take(HandleWord(hdc));
    return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
    DeviceContext* dc = Dc(hdc);
    if (!dc || index != VERTRES) return 0;
    return dc->printer ? dc->printer->PageHeight() : GetSystemMetrics(SM_CYSCREEN);
}

int ReleaseDC(HWND hwnd, HDC hdc) {
    const std::unique_ptr<DeviceContext> dc = gdi().dcs.Take(HandleWord(hdc));
    if (!dc) return 0;
    Repaint(hwnd, dc->drawn);
    return 1;
}

int SetBkMode(HDC hdc, int mode) {
    DeviceContext* dc = Dc(hdc);
    if (!dc) return 0;
    // The former mode is returned so that the caller can put it back; the two colour setters work
    // the same way.
    return std::exchange(dc->bkMode, mode);
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = Dc(hdc);
    if (!dc) return 0;
    return std::exchange(dc->textColour, color);
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = Dc(hdc);
    if (!dc) return 0;
    return std::exchange(dc->bkColour, color);
}

// ---- Text ----------------------------------------------------------------------------------

int DrawText(HDC hdc, const char* text, int count, RECT* rect, UINT format) {
    DeviceContext* dc = Dc(hdc);
    if (!dc || !text || !rect) return 0;
    const QString s = ToQString(Bytes(text, count));
    const QFontMetrics& metrics = ScreenMetrics(dc->font);
    const int width = metrics.horizontalAdvance(s);
    const int height = metrics.height();
    const QRect box = ToQRect(*rect);
    int x = box.left();
    if (format & DT_CENTER) {
        x = box.left() + (box.width() - width) / 2;
    } else if (format & DT_RIGHT) {
        x = box.left() + box.width() - width;
    }
    int y = box.top();
    if ((format & DT_SINGLELINE) && (format & DT_VCENTER))
        y = box.top() + (box.height() - height) / 2;
    Draw(*dc, box, [&](QPainter& painter) {
        painter.setClipRect(box, Qt::IntersectClip);
        DrawTextAt(*dc, painter, QPoint(x, y), s, metrics);
    });
    return height;
}

BOOL TextOut(HDC hdc, int x, int y, const char* text, int count) {
    DeviceContext* dc = Dc(hdc);
    if (!dc || !text) return FALSE;
    const QString s = ToQString(Bytes(text, count));
    const QFontMetrics metrics = MetricsOf(*dc);
    if (dc->printer) {
        dc->printer->Text(x, y, metrics.ascent(), s);
        return TRUE;
    }
    Draw(*dc, TextArea(QPoint(x, y), s, metrics),
         [&](QPainter& painter) { DrawTextAt(*dc, painter, QPoint(x, y), s, metrics); });
    return TRUE;
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* tm) {
    DeviceContext* dc = Dc(hdc);
    if (!dc || !tm) return FALSE;
    const QFontMetrics m = MetricsOf(*dc);
    tm->tmAscent = m.ascent();
    tm->tmDescent = m.descent();
    tm->tmHeight = m.height();
    // Qt's line spacing is the height and the leading; the part of the height above the
    // letters' own height is not measured apart.
    tm->tmInternalLeading = 0;
    tm->tmExternalLeading = std::max(0, m.leading());
    // The width of "x", as the system defines the average: the figure a font file states
    // (QFontMetrics::averageCharWidth) may be no width any of its letters has.
    tm->tmAveCharWidth = m.horizontalAdvance(QLatin1Char('x'));
    tm->tmMaxCharWidth = WidestCharacter(m);
    return TRUE;
}

DWORD GetTextExtent(HDC hdc, const char* text, int count) {
    DeviceContext* dc = Dc(hdc);
    if (!dc || !text) return 0;
    const QFontMetrics metrics = MetricsOf(*dc);
    const int width = metrics.horizontalAdvance(ToQString(Bytes(text, count)));
    // Width in the low word and height in the high one: 300 by 16 is 16 * 65536 + 300 = 1048876.
    return static_cast<DWORD>(
        MAKELONG(static_cast<WORD>(width), static_cast<WORD>(metrics.height())));
}

// ---- Brushes -------------------------------------------------------------------------------

HBRUSH CreateSolidBrush(COLORREF color) {
    auto brush = std::make_unique<Brush>();
    // Only the red, green and blue bytes are kept.
    brush->colour = color & 0xFFFFFF;
    return HBRUSH{gdi().brushes.Add(std::move(brush))};
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
    if (!brush) return HBRUSH{};
    if (brush->lbStyle == BS_SOLID) return CreateSolidBrush(brush->lbColor);
    // For a pattern, lbColor holds the kind of colour table instead of a colour, and lbHatch the
    // memory handle of the picture.
    if (brush->lbStyle != BS_DIBPATTERN || brush->lbColor != DIB_RGB_COLORS) return HBRUSH{};
    const std::vector<unsigned char>* bytes = GlobalBytes(brush->lbHatch);
    if (!bytes) return HBRUSH{};
    auto b = std::make_unique<Brush>();
    // The picture is decoded into an image of the brush's own, so the memory block is not read
    // again after this call.
    b->pattern = DecodePackedDib(*bytes);
    if (b->pattern.isNull()) return HBRUSH{};
    return HBRUSH{gdi().brushes.Add(std::move(b))};
}

HBRUSH GetStockObject(int object) {
    if (object != BLACK_BRUSH) return HBRUSH{};
    Gdi& g = gdi();
    // Looking the handle up covers both the first call, when there is no brush yet, and a handle
    // that no longer names one.
    if (!g.brushes.Get(static_cast<WORD>(g.blackBrush))) {
        auto brush = std::make_unique<Brush>();
        brush->colour = RGB(0, 0, 0);
        brush->stock = true;
        g.blackBrush = HBRUSH{g.brushes.Add(std::move(brush))};
    }
    return g.blackBrush;
}

namespace {
Brush* BrushOf(HBRUSH brush) {
    return gdi().brushes.Get(static_cast<WORD>(brush));
}
}  // namespace

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DeviceContext* dc = Dc(hdc);
    const Brush* b = BrushOf(brush);
    if (!dc || !rect || !b) return 0;
    Draw(*dc, ToQRect(*rect),
         [&](QPainter& painter) { painter.fillRect(ToQRect(*rect), b->ToQBrush()); });
    return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DeviceContext* dc = Dc(hdc);
    const Brush* b = BrushOf(brush);
    if (!dc || !rect || !b) return 0;
    const QRect r = ToQRect(*rect);
    if (r.isEmpty()) return 1;
    Draw(*dc, r, [&](QPainter& painter) {
        const QBrush c = b->ToQBrush();
        painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), c);
        painter.fillRect(QRect(r.left(), r.top() + r.height() - 1, r.width(), 1), c);
        painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), c);
        painter.fillRect(QRect(r.left() + r.width() - 1, r.top(), 1, r.height()), c);
    });
    return 1;
}

// ---- Regions -------------------------------------------------------------------------------

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth,
                        int ellipseHeight) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    auto rgn = std::make_unique<Region>();
    rgn->shape = QRect(left, top, right - left, bottom - top);
    // The ellipse sizes are whole diameters, cut to the shape and halved: 50 on a shape 20 wide
    // gives a radius of 10. Opposite corners therefore never overlap.
    rgn->rx = std::min(std::abs(ellipseWidth), right - left) / 2.0;
    rgn->ry = std::min(std::abs(ellipseHeight), bottom - top) / 2.0;
    // The mask at scale 1 is made at once, because PtInRegion and GetRgnBox read it directly
    // without going through Region::At.
    rgn->client = Rasterise(rgn->shape, rgn->rx, rgn->ry, 1.0);
    return HRGN{gdi().regions.Add(std::move(rgn))};
}

namespace {
Region* RegionOf(HRGN rgn) {
    return gdi().regions.Get(static_cast<WORD>(rgn));
}
}  // namespace

BOOL PtInRegion(HRGN rgn, int x, int y) {
    const Region* r = RegionOf(rgn);
    return r && r->client.At(x, y) ? TRUE : FALSE;
}

BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int width, int height) {
    DeviceContext* dc = Dc(hdc);
    Region* r = RegionOf(rgn);
    const Brush* b = BrushOf(brush);
    if (!dc || !r || !b) return FALSE;
    QImage* target = Target(*dc);
    if (!target) return TRUE;
    const double scale = target->devicePixelRatio();
    // A frame as wide as `width` client pixels, in the image's pixels.
    const int across = std::max(1, static_cast<int>(std::lround(std::max(1, width) * scale)));
    const int down = std::max(1, static_cast<int>(std::lround(std::max(1, height) * scale)));
    dc->drawn |= r->shape;
    const Mask& m = r->At(scale);
    const QRect area = DrawableArea(*dc, *target) & m.box;
    const int w = m.bounds.width();
    const int h = m.bounds.height();
    // The mask's row of image row y, or none outside the mask.
    const auto maskRow = [&](int y) -> const unsigned char* {
        const int i = y - m.bounds.top();
        return i >= 0 && i < h ? m.bits.data() + static_cast<std::size_t>(i) * w : nullptr;
    };
    const QRgb plain = Colour(b->colour).rgb();
    const bool patterned = !b->pattern.isNull();
    std::vector<const unsigned char*> above(static_cast<std::size_t>(down));
    std::vector<const unsigned char*> below(static_cast<std::size_t>(down));
    // The frame is every pixel of the region that lies within `across` (across) or `down`
    // (down) of a pixel outside it. Every pixel of a key is looked at on each paint, so the
    // rows are walked directly.
    for (int y = area.top(); y < area.top() + area.height(); ++y) {
        const unsigned char* row = maskRow(y);
        for (int k = 1; k <= down; ++k) {
            above[static_cast<std::size_t>(k - 1)] = maskRow(y - k);
            below[static_cast<std::size_t>(k - 1)] = maskRow(y + k);
        }
        auto* line = reinterpret_cast<QRgb*>(target->scanLine(y));
        for (int x = area.left(); x < area.left() + area.width(); ++x) {
            const int i = x - m.bounds.left();
            if (!row[i]) continue;
            bool edge = false;
            for (int k = 1; k <= across && !edge; ++k)
                edge = i - k < 0 || i + k >= w || !row[i - k] || !row[i + k];
            for (std::size_t k = 0; k < above.size() && !edge; ++k)
                edge = !above[k] || !below[k] || !above[k][i] || !below[k][i];
            if (!edge) continue;
            // The brush's pattern lies on client pixels.
            line[x] = patterned ? b->At(static_cast<int>(std::floor(x / scale)),
                                        static_cast<int>(std::floor(y / scale)))
                                : plain;
        }
    }
    return TRUE;
}

BOOL InvertRgn(HDC hdc, HRGN rgn) {
    DeviceContext* dc = Dc(hdc);
    Region* r = RegionOf(rgn);
    if (!dc || !r) return FALSE;
    // Flips the colour bytes and leaves the top byte alone: FF204060 becomes FFDFBF9F. Doing it
    // again restores the picture.
    ForEachPixel(*dc, *r, [](QRgb& pixel, int, int, const Mask&) { pixel ^= 0x00FFFFFFu; });
    return TRUE;
}

int GetRgnBox(HRGN rgn, RECT* rect) {
    constexpr int kError = 0, kNullRegion = 1, kComplexRegion = 3;
    const Region* r = RegionOf(rgn);
    if (!r || !rect) return kError;
    // The box is that of the pixels set, not of the shape asked for. An empty region still fills
    // in `rect`, with zeros; any other is reported as complex, even a plain rectangle.
    const QRect b = r->client.box;
    *rect = RECT{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
    return b.isEmpty() ? kNullRegion : kComplexRegion;
}

BOOL DeleteObject(HBRUSH brush) {
    Gdi& g = gdi();
    const Brush* b = BrushOf(brush);
    if (!b) return FALSE;
    // Deleting the stock brush reports success but keeps it, as other holders share its handle.
    if (!b->stock) g.brushes.Take(static_cast<WORD>(brush));
    return TRUE;
}

BOOL DeleteObject(HRGN rgn) {
    // Takes the region out together with the masks made for it; a second call with the same handle
    // finds nothing and answers FALSE.
    return gdi().regions.Take(static_cast<WORD>(rgn)) ? TRUE : FALSE;
}

}  // namespace win
