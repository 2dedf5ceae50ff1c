// Module Graphics: the two-triangle gradient that every key and the display
// are filled with. No Qt.
#pragma once

#include <cstdint>

#include "platform/win32/gdi.h"

namespace tembrix::keypad::graphics {

// The 16-bit channels of a vertex colour.
struct VertexColour {
    w32::COLOR16 Red;
    w32::COLOR16 Green;
    w32::COLOR16 Blue;
    w32::COLOR16 Alpha;
};

// Upper-left half shaded from `first` at the top-left corner to `second` along
// the diagonal, lower-right half plain `second`; swap (true is -1) exchanges
// the two colours. Returns GradientFill's result.
w32::BOOL GradientRect(w32::HDC hdc, const w32::RECT& rect, uint32_t first, uint32_t second,
                       int16_t swap);
// Each byte c of a 0x00BBGGRR colour (red, green, blue, high byte) becomes c * 256.
VertexColour ColorToVertex(const uint32_t& colour);

}  // namespace tembrix::keypad::graphics
