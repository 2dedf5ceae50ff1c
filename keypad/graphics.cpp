// Module Graphics: the two-triangle gradient of the keys and the display.
#include "keypad/graphics.h"

namespace tembrix::keypad::graphics {

namespace {

w32::TRIVERTEX Vertex(w32::LONG x, w32::LONG y, uint32_t colour) {
    const VertexColour c = ColorToVertex(colour);
    return w32::TRIVERTEX{x, y, c.Red, c.Green, c.Blue, c.Alpha};
}

}  // namespace

w32::BOOL GradientRect(w32::HDC hdc, const w32::RECT& rect, uint32_t first, uint32_t second,
                       int16_t swap) {
    const uint32_t a = swap ? second : first;
    const uint32_t b = swap ? first : second;
    // Only vertex 0 carries A: the upper-left triangle shades from it to the
    // diagonal, the lower-right one is plain B.
    const w32::TRIVERTEX vertices[6] = {
        Vertex(rect.left, rect.top, a),     Vertex(rect.right, rect.top, b),
        Vertex(rect.left, rect.bottom, b),  Vertex(rect.right, rect.top, b),
        Vertex(rect.right, rect.bottom, b), Vertex(rect.left, rect.bottom, b),
    };
    const w32::GRADIENT_TRIANGLE triangles[2] = {{0, 1, 2}, {3, 4, 5}};
    return w32::GradientFill(hdc, vertices, 6, triangles, 2, w32::GRADIENT_FILL_TRIANGLE);
}

VertexColour ColorToVertex(const uint32_t& colour) {
    auto channel = [&](int byte) {
        return static_cast<w32::COLOR16>(((colour >> (8 * byte)) & 0xFFu) << 8);
    };
    return VertexColour{channel(0), channel(1), channel(2), channel(3)};
}

}  // namespace tembrix::keypad::graphics
