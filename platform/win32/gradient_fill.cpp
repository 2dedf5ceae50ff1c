// Triangle gradient rasterizer: exact integer edge functions and blends.
#include "platform/win32/gradient_fill.h"

#include <algorithm>

namespace w32 {

namespace {

// Beyond this the 64-bit products below could overflow; no surface is that big.
constexpr int64_t kCoordinateLimit = int64_t{1} << 20;

struct Point {
    int64_t x;
    int64_t y;
};

// Twice the signed area of (p, q, s); positive when s lies right of p->q in
// y-down coordinates, i.e. inside for the winding chosen below.
int64_t Edge(Point p, Point q, Point s) {
    return (q.x - p.x) * (s.y - p.y) - (q.y - p.y) * (s.x - p.x);
}

// With that winding the interior lies below a top edge (going right) and right
// of a left edge (going up).
bool TopLeft(Point p, Point q) {
    return (q.y == p.y && q.x > p.x) || q.y < p.y;
}

uint32_t Blend(const int64_t w[3], const TRIVERTEX* v[3], int64_t area) {
    auto channel = [&](COLOR16 TRIVERTEX::*field) {
        const int64_t sum = w[0] * (v[0]->*field) + w[1] * (v[1]->*field) + w[2] * (v[2]->*field);
        return static_cast<uint32_t>((sum + area / 2) / area) >> 8;
    };
    return 0xFF000000u | (channel(&TRIVERTEX::Red) << 16) | (channel(&TRIVERTEX::Green) << 8) |
           channel(&TRIVERTEX::Blue);
}

bool InRange(const TRIVERTEX& v) {
    return v.x > -kCoordinateLimit && v.x < kCoordinateLimit && v.y > -kCoordinateLimit &&
           v.y < kCoordinateLimit;
}

}  // namespace

void FillGradientTriangle(const PixelBuffer& target, const TRIVERTEX& a, const TRIVERTEX& b,
                          const TRIVERTEX& c) {
    if (!InRange(a) || !InRange(b) || !InRange(c)) return;
    const TRIVERTEX* v[3] = {&a, &b, &c};
    Point p[3] = {{a.x, a.y}, {b.x, b.y}, {c.x, c.y}};
    int64_t area = Edge(p[0], p[1], p[2]);
    if (area == 0) return;
    if (area < 0) {
        std::swap(p[1], p[2]);
        std::swap(v[1], v[2]);
        area = -area;
    }
    // Edge i is the one opposite vertex i; its function is vertex i's weight.
    const int64_t bias[3] = {TopLeft(p[1], p[2]) ? 0 : 1, TopLeft(p[2], p[0]) ? 0 : 1,
                             TopLeft(p[0], p[1]) ? 0 : 1};
    const int64_t x0 = std::max<int64_t>(std::min({p[0].x, p[1].x, p[2].x}), target.originX);
    const int64_t x1 = std::min<int64_t>(std::max({p[0].x, p[1].x, p[2].x}), target.originX + target.width - 1);
    const int64_t y0 = std::max<int64_t>(std::min({p[0].y, p[1].y, p[2].y}), target.originY);
    const int64_t y1 = std::min<int64_t>(std::max({p[0].y, p[1].y, p[2].y}), target.originY + target.height - 1);
    for (int64_t y = y0; y <= y1; ++y) {
        uint32_t* row = target.pixels + (y - target.originY) * target.stride;
        for (int64_t x = x0; x <= x1; ++x) {
            const Point s{x, y};
            const int64_t w[3] = {Edge(p[1], p[2], s), Edge(p[2], p[0], s), Edge(p[0], p[1], s)};
            if (w[0] < bias[0] || w[1] < bias[1] || w[2] < bias[2]) continue;
            row[x - target.originX] = Blend(w, v, area);
        }
    }
}

}  // namespace w32
