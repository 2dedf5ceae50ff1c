// The triangle rasterizer: exact pixels, the top-left fill rule, and
// GradientFill's placement and clipping on a painter.
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "platform/win32/form_qt.h"
#include "platform/win32/gdi.h"
#include "platform/win32/gradient_fill.h"

namespace {

// Its top byte is 0x12, while painted pixels are expected with 0xFF there, so no painted colour
// can be mistaken for it.
constexpr uint32_t kUntouched = 0x12345678;

// A small pixel array stored row by row, filled with the marker so that stray writes show. In a
// buffer 8 wide, At(2, 1) reads element 10. The index is not checked, so callers stay inside the
// size.
struct Buffer {
    int width;
    int height;
    std::vector<uint32_t> pixels;
    Buffer(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w * h), kUntouched) {}
    // Passes a pointer into the vector and copies nothing, so the buffer has to outlive the view.
    w32::PixelBuffer View() { return {pixels.data(), width, height, width, 0, 0}; }
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

w32::TRIVERTEX V(int x, int y, w32::COLOR16 r, w32::COLOR16 g, w32::COLOR16 b) {
    return w32::TRIVERTEX{x, y, r, g, b, 0};
}

// The expected pixel from weights in floating point: an independent model of
// "barycentric blend of 16-bit channels, rounded, >> 8".
uint32_t Expected(const std::array<double, 3>& w, const std::array<w32::TRIVERTEX, 3>& v) {
    // The pointer to member selects one channel of all three vertices. Halfway between 0xFF00 and
    // 0 the value is 0x7F80, and the shift drops the low byte and leaves 0x7F.
    auto ch = [&](w32::COLOR16 w32::TRIVERTEX::*f) {
        const double value = w[0] * (v[0].*f) + w[1] * (v[1].*f) + w[2] * (v[2].*f);
        return static_cast<uint32_t>(std::lround(value)) >> 8;
    };
    // The alpha is always 0xFF here, although V() gives its vertices an alpha of 0.
    return 0xFF000000u | (ch(&w32::TRIVERTEX::Red) << 16) | (ch(&w32::TRIVERTEX::Green) << 8) |
           ch(&w32::TRIVERTEX::Blue);
}

TEST(GradientTriangle, BlendsLinearlyFromTheVertexColours) {
    // Right angle at (0,0), legs of 6: pixel (x, y) has weights 1 - x/6 - y/6, x/6, y/6.
    const std::array<w32::TRIVERTEX, 3> v{V(0, 0, 0xFF00, 0x1000, 0x0000),
                                          V(6, 0, 0x0000, 0xFF00, 0x2000),
                                          V(0, 6, 0x3000, 0x0000, 0xFF00)};
    Buffer buffer(8, 8);
    w32::FillGradientTriangle(buffer.View(), v[0], v[1], v[2]);
    EXPECT_EQ(buffer.At(0, 0), 0xFFFF1000u) << "the vertex pixel has the vertex colour";
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            if (x + y < 6) {
                // At (3, 0) the weights are 0.5, 0.5 and 0: red is 0x7F80, green 0x8780 and blue
                // 0x1000, which makes the pixel 0xFF7F8710. Pixels with x + y = 6 lie on the
                // slanted edge, at the triangle's lower right, and the fill rule leaves them out.
                const std::array<double, 3> w{1 - x / 6.0 - y / 6.0, x / 6.0, y / 6.0};
                EXPECT_EQ(buffer.At(x, y), Expected(w, v)) << x << "," << y;
            } else {
                EXPECT_EQ(buffer.At(x, y), kUntouched) << "outside or on the diagonal: " << x << "," << y;
            }
        }
    }
}

TEST(GradientTriangle, TwoHalvesOfARectangleMeetWithoutOverlapOrGap) {
    // Each half in its own flat colour: the pixels on the shared diagonal must
    // belong to exactly one half whatever the order or winding, and the
    // rectangle's right column and bottom row stay unpainted.
    const auto red = [](int x, int y) { return V(x, y, 0xFF00, 0, 0); };
    const auto blue = [](int x, int y) { return V(x, y, 0, 0, 0xFF00); };
    Buffer forward(10, 10);
    w32::FillGradientTriangle(forward.View(), red(0, 0), red(8, 0), red(0, 8));
    w32::FillGradientTriangle(forward.View(), blue(8, 0), blue(8, 8), blue(0, 8));
    // The same halves with their vertices listed backwards, which turns the winding round, and
    // painted in the opposite order. If both halves claimed the diagonal, the later one would win,
    // blue in the first buffer and red in this one, and the comparison would fail.
    Buffer reversed(10, 10);
    w32::FillGradientTriangle(reversed.View(), blue(0, 8), blue(8, 8), blue(8, 0));
    w32::FillGradientTriangle(reversed.View(), red(0, 8), red(8, 0), red(0, 0));
    EXPECT_EQ(forward.pixels, reversed.pixels);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            // The shared diagonal x + y = 8 goes to the blue half, for which it is a left edge:
            // (3, 4) is red and (4, 4) blue.
            const uint32_t want = (x >= 8 || y >= 8) ? kUntouched : (x + y < 8 ? 0xFFFF0000u : 0xFF0000FFu);
            EXPECT_EQ(forward.At(x, y), want) << x << "," << y;
        }
    }
}

// All three vertices lie on the line y = x, so the area is zero; there is nothing to blend, and
// not even the vertex pixels may be set.
TEST(GradientTriangle, DegenerateTrianglePaintsNothing) {
    Buffer buffer(6, 6);
    w32::FillGradientTriangle(buffer.View(), V(0, 0, 0xFF00, 0, 0), V(5, 5, 0xFF00, 0, 0),
                              V(2, 2, 0xFF00, 0, 0));
    EXPECT_EQ(buffer.pixels, std::vector<uint32_t>(36, kUntouched));
}

// Fills a mesh on a white 12 by 12 image and hands GradientFill's return value back through
// result, so that a test can check the pixels and the success together.
QImage FillOnImage(const std::vector<w32::TRIVERTEX>& v,
                   const std::vector<w32::GRADIENT_TRIANGLE>& mesh, w32::BOOL* result) {
    QImage image(12, 12, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    w32::DeviceContext dc(painter);
    *result = w32::GradientFill(&dc, v.data(), static_cast<w32::ULONG>(v.size()), mesh.data(),
                                static_cast<w32::ULONG>(mesh.size()), w32::GRADIENT_FILL_TRIANGLE);
    return image;
}

TEST(GradientFill, PaintsTheRectangleAtItsPlaceOnTheDevice) {
    const auto grey = [](int x, int y) { return V(x, y, 0x8000, 0x8000, 0x8000); };
    w32::BOOL ok = 0;
    // Each mesh entry holds three indices into the vertex list: {0, 1, 2} is the upper left half
    // and {1, 3, 2} the lower right. Equal colours hide the seam, so the two must form a plain
    // rectangle over columns 2 to 9 and rows 3 to 8.
    const QImage image = FillOnImage({grey(2, 3), grey(10, 3), grey(2, 9), grey(10, 9)},
                                     {{0, 1, 2}, {1, 3, 2}}, &ok);
    EXPECT_TRUE(ok);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            const bool inside = x >= 2 && x < 10 && y >= 3 && y < 9;
            EXPECT_EQ(image.pixel(x, y), inside ? 0xFF808080u : 0xFFFFFFFFu) << x << "," << y;
        }
    }
}

// The corners lie far outside the 12 by 12 image, and the halves meet where x + y = 10. The two
// pixels checked, with sums 0 and 22, therefore come from different triangles, so both have to be
// clipped properly.
TEST(GradientFill, ClipsVerticesOffTheDevice) {
    const auto grey = [](int x, int y) { return V(x, y, 0x4000, 0x4000, 0x4000); };
    w32::BOOL ok = 0;
    const QImage image = FillOnImage({grey(-50, -50), grey(60, -50), grey(-50, 60), grey(60, 60)},
                                     {{0, 1, 2}, {1, 3, 2}}, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(image.pixel(0, 0), 0xFF404040u);
    EXPECT_EQ(image.pixel(11, 11), 0xFF404040u);
}

TEST(GradientFill, RefusesABadVertexIndexAndPaintsNothing) {
    // Starts as true, so the refusal has to be written by the call.
    w32::BOOL ok = 1;
    // There are three vertices, so index 3 is one too many. The first triangle is valid and covers
    // (1, 1), yet that pixel must stay white: the whole mesh has to be checked before anything is
    // painted.
    const QImage image = FillOnImage({V(0, 0, 0, 0, 0), V(9, 0, 0, 0, 0), V(0, 9, 0, 0, 0)},
                                     {{0, 1, 2}, {0, 1, 3}}, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(image.pixel(1, 1), 0xFFFFFFFFu);
}

}  // namespace
