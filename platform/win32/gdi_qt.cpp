// The drawing half of the Win32-style layer: stock objects, text and frames
// through a QPainter, and GradientFill through our own rasterizer.
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/win32/form_qt.h"
#include "platform/win32/gdi.h"
#include "platform/win32/gradient_fill.h"

namespace w32 {

struct GdiObject {
    bool isFont;
    COLORREF colour;   // brushes
    QFont font;        // fonts
};

namespace {

QFont SansFont(int pixelSize, bool bold) {
    // A fixed family and pixel size, so that captions look the same whatever
    // the desktop's theme or font scale is.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    // Snapped to the pixel grid: with the light hinting most desktops set,
    // the r and n of "rnd" run together at 11 pixels and read as "md".
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

GdiObject* BlackBrush() {
    static GdiObject brush{false, 0x000000, QFont()};
    return &brush;
}

GdiObject* DarkGreyBrush() {
    static GdiObject brush{false, 0x404040, QFont()};
    return &brush;
}

GdiObject* GuiFont() {
    static GdiObject font{true, 0, SansFont(11, false)};
    return &font;
}

// What a fresh device context has selected before anyone selects a font.
GdiObject* SystemFont() {
    static GdiObject font{true, 0, SansFont(12, true)};
    return &font;
}

QColor ColourOf(COLORREF colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// Frames and the focus rectangle are laid on whole device pixels, every
// line the same number of them thick. In logical units a one-unit line
// covers 1.25 or 1.5 device pixels at a fractional scale and came out 1 or 2
// thick by where it fell, and dotted lines turned into dots and dashes.
struct DeviceGrid {
    explicit DeviceGrid(QPainter& p)
        : painter(p), toDevice(p.deviceTransform()), toLogical(toDevice.inverted()),
          line(std::max(1, qRound(toDevice.m11()))) {}
    // The device pixels lying wholly inside `logical`.
    QRect Inside(const QRect& logical) const {
        constexpr qreal slack = 1.0 / 64;   // what the scale's rounding leaves
        const QRectF d = toDevice.mapRect(QRectF(logical));
        const int left = static_cast<int>(std::ceil(d.left() - slack));
        const int top = static_cast<int>(std::ceil(d.top() - slack));
        const int right = static_cast<int>(std::floor(d.right() + slack));
        const int bottom = static_cast<int>(std::floor(d.bottom() + slack));
        return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    }
    // Fills exactly these device pixels: their edges map to whole pixels,
    // which the painter's aliased fill keeps.
    void Fill(const QRect& device, const QColor& colour) const {
        painter.fillRect(toLogical.mapRect(QRectF(device)), colour);
    }
    QPainter& painter;
    QTransform toDevice;
    QTransform toLogical;
    int line;   // device pixels a one-unit line is thick
};

}  // namespace

DeviceContext::DeviceContext(QPainter& p) : painter(p), font(SystemFont()) {}

DeviceContext::~DeviceContext() = default;

HGDIOBJ GetStockObject(int index) {
    switch (index) {
    case BLACK_BRUSH: return BlackBrush();
    case DKGRAY_BRUSH: return DarkGreyBrush();
    case DEFAULT_GUI_FONT: return GuiFont();
    default: return nullptr;
    }
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
    if (hdc == nullptr || object == nullptr || !object->isFont) return nullptr;
    HGDIOBJ old = hdc->font;
    hdc->font = object;
    return old;
}

COLORREF SetTextColor(HDC hdc, COLORREF colour) {
    if (hdc == nullptr) return 0;
    const COLORREF old = hdc->textColour;
    hdc->textColour = colour;
    return old;
}

int SetBkMode(HDC hdc, int mode) {
    if (hdc == nullptr) return 0;
    const int old = hdc->bkMode;
    hdc->bkMode = mode;
    return old;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    if (hdc == nullptr || rect == nullptr || brush == nullptr || brush->isFont) return 0;
    const int w = rect->right - rect->left;
    const int h = rect->bottom - rect->top;
    if (w <= 0 || h <= 0) return 0;
    const QColor colour = ColourOf(brush->colour);
    QPainter& p = hdc->painter;
    const DeviceGrid grid(p);
    const QRect d = grid.Inside(QRect(rect->left, rect->top, w, h));
    const int t = std::min({grid.line, d.width(), d.height()});
    if (t <= 0) return 1;
    grid.Fill(QRect(d.left(), d.top(), d.width(), t), colour);
    grid.Fill(QRect(d.left(), d.bottom() - t + 1, d.width(), t), colour);
    grid.Fill(QRect(d.left(), d.top(), t, d.height()), colour);
    grid.Fill(QRect(d.right() - t + 1, d.top(), t, d.height()), colour);
    return 1;
}

BOOL DrawFocusRect(HDC hdc, const RECT* rect) {
    if (hdc == nullptr || rect == nullptr) return 0;
    const int w = rect->right - rect->left;
    const int h = rect->bottom - rect->top;
    if (w <= 0 || h <= 0) return 0;
    QPainter& p = hdc->painter;
    const DeviceGrid grid(p);
    QRect d = grid.Inside(QRect(rect->left, rect->top, w, h));
    const int t = std::min({grid.line, d.width(), d.height()});
    if (t <= 0) return 1;
    // Whole cells only, so the last dot of a side is as long as the others.
    d.setSize(QSize(d.width() / t * t, d.height() / t * t));
    p.save();
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    // Dots a line thick with gaps as wide, on a checkerboard of such cells
    // from the top-left corner, so the corners and all four sides match.
    // Each device pixel of the edge is in exactly one dot or gap, so a second
    // call inverts the same pixels back.
    auto dot = [&](int x, int y, int dw, int dh) {
        if (((x - d.left()) / t + (y - d.top()) / t) % 2 == 0) grid.Fill(QRect(x, y, dw, dh), Qt::white);
    };
    for (int x = d.left(); x <= d.right(); x += t) {
        const int dw = std::min(t, d.right() + 1 - x);
        dot(x, d.top(), dw, t);
        if (d.height() > t) dot(x, d.bottom() - t + 1, dw, t);
    }
    for (int y = d.top() + t; y <= d.bottom() - t; y += t) {
        const int dh = std::min(t, d.bottom() - t + 1 - y);
        dot(d.left(), y, t, dh);
        if (d.width() > t) dot(d.right() - t + 1, y, t, dh);
    }
    p.restore();
    return 1;
}

int DrawTextA(HDC hdc, const char* text, int count, RECT* rect, UINT format) {
    if (hdc == nullptr || text == nullptr || rect == nullptr) return 0;
    const int n = count < 0 ? static_cast<int>(std::strlen(text)) : count;
    const QString qtext = QString::fromLatin1(text, n);
    QPainter& p = hdc->painter;
    const QFontMetrics metrics(hdc->font->font, p.device());
    // Placed by hand from the advance: Qt's own alignment would drop trailing
    // spaces, which here are the right margin.
    const int advance = metrics.horizontalAdvance(qtext);
    const int w = rect->right - rect->left;
    const int h = rect->bottom - rect->top;
    int x = rect->left;
    if (format & DT_RIGHT) x = rect->right - advance;
    else if (format & DT_CENTER) x = rect->left + (w - advance) / 2;
    int top = rect->top;
    if ((format & DT_SINGLELINE) && (format & DT_VCENTER)) top += (h - metrics.height()) / 2;
    p.save();
    p.setClipRect(rect->left, rect->top, w, h);
    if (hdc->bkMode == OPAQUE) p.fillRect(x, top, advance, metrics.height(), Qt::white);
    p.setFont(hdc->font->font);
    p.setPen(ColourOf(hdc->textColour));
    p.drawText(QPoint(x, top + metrics.ascent()), qtext);
    p.restore();
    return metrics.height();
}

BOOL GradientFill(HDC hdc, const TRIVERTEX* vertices, ULONG vertexCount, const void* mesh,
                  ULONG meshCount, ULONG mode) {
    if (hdc == nullptr || vertices == nullptr || mesh == nullptr || mode != GRADIENT_FILL_TRIANGLE)
        return 0;
    const auto* triangles = static_cast<const GRADIENT_TRIANGLE*>(mesh);
    for (ULONG i = 0; i < meshCount; ++i) {
        const GRADIENT_TRIANGLE& t = triangles[i];
        if (t.Vertex1 >= vertexCount || t.Vertex2 >= vertexCount || t.Vertex3 >= vertexCount)
            return 0;
    }
    const QPaintDevice* device = hdc->painter.device();
    LONG minX = device->width(), minY = device->height(), maxX = 0, maxY = 0;
    for (ULONG i = 0; i < vertexCount; ++i) {
        minX = std::min(minX, vertices[i].x);
        minY = std::min(minY, vertices[i].y);
        maxX = std::max(maxX, vertices[i].x);
        maxY = std::max(maxY, vertices[i].y);
    }
    minX = std::max<LONG>(minX, 0);
    minY = std::max<LONG>(minY, 0);
    maxX = std::min<LONG>(maxX, device->width() - 1);
    maxY = std::min<LONG>(maxY, device->height() - 1);
    if (minX > maxX || minY > maxY) return 1;   // nothing on the device
    // Untouched pixels stay transparent, so only the triangles reach the device.
    QImage image(maxX - minX + 1, maxY - minY + 1, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const PixelBuffer buffer{reinterpret_cast<uint32_t*>(image.bits()), image.width(),
                             image.height(), static_cast<int>(image.bytesPerLine() / 4), minX, minY};
    for (ULONG i = 0; i < meshCount; ++i) {
        const GRADIENT_TRIANGLE& t = triangles[i];
        FillGradientTriangle(buffer, vertices[t.Vertex1], vertices[t.Vertex2], vertices[t.Vertex3]);
    }
    hdc->painter.drawImage(QPoint(minX, minY), image);
    return 1;
}

}  // namespace w32
