// The drawing half of the small Win32-style layer on Qt: a device context
// that wraps a QPainter, the stock objects the keypad selects, text and frame
// drawing, and a triangle gradient fill of our own. Not GDI: only these calls
// exist, and fonts, brushes and colours are what the keypad needs. No Qt here.
#pragma once

#include <cstdint>

#include "platform/win32/windows.h"

namespace w32 {

struct GdiObject;
using HGDIOBJ = GdiObject*;
using HBRUSH = HGDIOBJ;
using HFONT = HGDIOBJ;
using COLOR16 = uint16_t;

inline constexpr int BLACK_BRUSH = 4;
inline constexpr int DKGRAY_BRUSH = 3;        // 0x404040
inline constexpr int DEFAULT_GUI_FONT = 17;   // a fixed sans font, 11 pixels

inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

inline constexpr UINT DT_LEFT = 0x0000;
inline constexpr UINT DT_CENTER = 0x0001;
inline constexpr UINT DT_RIGHT = 0x0002;
inline constexpr UINT DT_VCENTER = 0x0004;
inline constexpr UINT DT_SINGLELINE = 0x0020;

inline constexpr ULONG GRADIENT_FILL_TRIANGLE = 2;

struct TRIVERTEX {
    LONG x;
    LONG y;
    COLOR16 Red;
    COLOR16 Green;
    COLOR16 Blue;
    COLOR16 Alpha;
};

struct GRADIENT_TRIANGLE {
    ULONG Vertex1;
    ULONG Vertex2;
    ULONG Vertex3;
};

HGDIOBJ GetStockObject(int index);            // nullptr for one not listed above
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);   // fonts only; returns the font replaced
COLORREF SetTextColor(HDC hdc, COLORREF colour);
int SetBkMode(HDC hdc, int mode);
// One-pixel border just inside `rect`, in the brush's colour.
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
// The dotted focus rectangle along the inside of `rect`: every other pixel
// inverted, so a second call with the same rectangle takes it away again.
BOOL DrawFocusRect(HDC hdc, const RECT* rect);
// One line of text in `rect`: left, centred or right, at the top or centred
// vertically. Leading and trailing spaces count as margins. count -1 means
// up to the terminator. Returns the text height.
int DrawTextA(HDC hdc, const char* text, int count, RECT* rect, UINT format);
// Only GRADIENT_FILL_TRIANGLE; `mesh` points to GRADIENT_TRIANGLE records.
// The pixels come from FillGradientTriangle (gradient_fill.h), so they are the
// same on every platform. Returns FALSE for another mode or a bad index.
BOOL GradientFill(HDC hdc, const TRIVERTEX* vertices, ULONG vertexCount, const void* mesh,
                  ULONG meshCount, ULONG mode);

}  // namespace w32
