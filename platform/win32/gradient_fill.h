// The triangle rasterizer behind w32::GradientFill: plain integer arithmetic
// on a 32-bit pixel buffer, so the result is the same on every platform and
// compiler. No Qt.
#pragma once

#include <cstdint>

#include "platform/win32/gdi.h"

namespace w32 {

// A pixel buffer of 0xAARRGGBB words; pixel (x, y) of the drawing surface is
// pixels[(y - originY) * stride + (x - originX)] for x in [originX, originX +
// width) and y likewise.
struct PixelBuffer {
    uint32_t* pixels;
    int width;
    int height;
    int stride;   // in pixels
    int originX;
    int originY;
};

// Fills one triangle. Pixel (x, y) stands for the point (x, y), its top-left
// corner; it is painted when that point lies inside the triangle or on a top
// or left edge (the top-left rule), so two triangles sharing an edge never
// both paint a pixel and a rectangle's right and bottom edges stay outside.
// Its colour is the barycentric (linear) blend of the three vertex colours at
// that point, per 16-bit channel rounded to nearest, then >> 8; written
// opaque (the Alpha channels are not used). Degenerate triangles paint nothing.
void FillGradientTriangle(const PixelBuffer& target, const TRIVERTEX& a, const TRIVERTEX& b,
                          const TRIVERTEX& c);

}  // namespace w32
