// The frames and the focus rectangle at the scale the test command runs this
// program at (QT_SCALE_FACTOR, or Xft.dpi under a private X server): every
// frame has four edges of one thickness, and the focus rectangle's dots and
// gaps are all alike. TEMBRIX_EXPECT_SCALE names the scale the run is for.
#include <QImage>
#include <QMenuBar>

#include <array>
#include <vector>

#include "look_support.h"
#include "main_window_fixture.h"

namespace tembrix::testing {
namespace {

bool Is(const QImage& image, QPoint p, QRgb colour) {
    return image.rect().contains(p) && (image.pixel(p) & 0xFFFFFF) == (colour & 0xFFFFFF);
}

// Walking from `inside` by `step`: the length of the first run of
// `colour` met, 0 when none is met within `limit` steps.
int RunFrom(const QImage& image, QPoint inside, QPoint step, QRgb colour, int limit) {
    int run = 0;
    for (QPoint p = inside; limit-- > 0 && image.rect().contains(p); p += step) {
        if (Is(image, p, colour)) ++run;
        else if (run > 0) break;
    }
    return run;
}

struct Frame {
    const char* what;
    QWidget* widget;
    QRgb colour;
};

// The thickness of each side (top, bottom, left, right) at a quarter, half
// and three quarters of its length, walking out from inside the frame.
std::vector<int> EdgeThicknesses(const QImage& image, const QRect& device, QRgb colour, int depth) {
    std::vector<int> edges;
    for (const double f : {0.25, 0.5, 0.75}) {
        const int x = device.left() + static_cast<int>(device.width() * f);
        const int y = device.top() + static_cast<int>(device.height() * f);
        edges.push_back(RunFrom(image, {x, device.top() + depth}, {0, -1}, colour, 2 * depth));
        edges.push_back(RunFrom(image, {x, device.bottom() - depth}, {0, 1}, colour, 2 * depth));
        edges.push_back(RunFrom(image, {device.left() + depth, y}, {-1, 0}, colour, 2 * depth));
        edges.push_back(RunFrom(image, {device.right() - depth, y}, {1, 0}, colour, 2 * depth));
    }
    return edges;
}

class Scale : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        dpr = window->devicePixelRatioF();
        const QByteArray expected = qgetenv("TEMBRIX_EXPECT_SCALE");
        if (!expected.isEmpty()) {
            ASSERT_DOUBLE_EQ(dpr, expected.toDouble()) << "the scale did not take";
        }
    }
    // Grabbed whole, so each control lies at its own place among the
    // device pixels, fractions included.
    QImage Grab() const { return window->grab().toImage(); }
    QRect DeviceRect(const QWidget* w) const { return look::DeviceRectIn(*window, *w, dpr); }

    void ExpectWholeFrames(const std::vector<Frame>& frames) {
        const QImage image = Grab();
        const int depth = static_cast<int>(4 * dpr);
        for (const Frame& f : frames) {
            const std::vector<int> edges = EdgeThicknesses(image, DeviceRect(f.widget), f.colour, depth);
            EXPECT_GE(edges.front(), 1) << f.what << " at scale " << dpr;
            for (int thickness : edges)
                EXPECT_EQ(thickness, edges.front()) << f.what << " at scale " << dpr;
        }
    }

    qreal dpr = 1;
};

TEST_F(Scale, EveryFrameOfTheMusicalViewHasFourEdgesOfOneThickness) {
    std::vector<Frame> frames{{"Musical frame", Probe().shpMusical(), qRgb(0x80, 0x80, 0x80)},
                              {"display", w32::WidgetOf(keypad::controls::State().m_DisplayHandle), qRgb(0, 0, 0)}};
    for (const w32::HWND key : keypad::controls::State().m_KeyHandles) {
        if (w32::IsWindowVisible(key)) frames.push_back({"key", w32::WidgetOf(key), qRgb(0x40, 0x40, 0x40)});
    }
    ExpectWholeFrames(frames);
}

TEST_F(Scale, TheSoundFrameHasFourEdgesOfOneThickness) {
    MenuItem(*window, {"Mode", "Sound Measurement"})->trigger();
    ASSERT_TRUE(Probe().shpSnd()->isVisible());
    ExpectWholeFrames({{"Sound frame", Probe().shpSnd(), qRgb(0x80, 0x80, 0x80)}});
}

// The runs of changed pixels along a line of the mask, alternating
// changed and unchanged, from the first changed one.
std::vector<int> Runs(const std::vector<bool>& line) {
    std::vector<int> runs;
    size_t i = 0;
    while (i < line.size() && !line[i]) ++i;
    while (i < line.size()) {
        const bool value = line[i];
        int n = 0;
        while (i < line.size() && line[i] == value) ++i, ++n;
        runs.push_back(n);
    }
    if (!runs.empty() && runs.size() % 2 == 0) runs.pop_back();   // the trailing gap
    return runs;
}

TEST_F(Scale, TheFocusRectangleIsEvenlyDotted) {
    QWidget* key = w32::WidgetOf(keypad::controls::State().m_KeyHandles.at(0));
    const QImage before = Grab();
    key->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    const QImage after = Grab();
    ASSERT_EQ(before.size(), after.size());
    const QRect device = DeviceRect(key);
    // The first row and column, from the top-left, that the focus changed.
    int top = -1, left = -1;
    for (int y = device.top(); y <= device.bottom() && top < 0; ++y)
        for (int x = device.left(); x <= device.right(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y)) { top = y; left = x; break; }
    ASSERT_GE(top, 0) << "no focus rectangle drawn";
    std::vector<bool> row, column;
    for (int x = left; x <= device.right(); ++x) row.push_back(before.pixel(x, top) != after.pixel(x, top));
    for (int y = top; y <= device.bottom(); ++y) column.push_back(before.pixel(left, y) != after.pixel(left, y));
    for (const auto& [side, runs] : {std::pair{"top", Runs(row)}, std::pair{"left", Runs(column)}}) {
        ASSERT_GE(runs.size(), 9u) << side << " side: too few dots";
        // Every dot and every gap alike; the last dot may be cut at the corner.
        for (size_t i = 0; i + 1 < runs.size(); ++i)
            EXPECT_EQ(runs[i], runs[0]) << side << " side, run " << i << " at scale " << dpr;
        EXPECT_LE(runs.back(), runs[0]) << side;
    }
}

}  // namespace
}  // namespace tembrix::testing
