// Frames and text on a device context: margins made of spaces, alignment, and
// a font that does not follow the application's.
#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

#include "platform/win32/form_qt.h"
#include "platform/win32/gdi.h"

namespace {

// Gives the callback a device context on a white, opaque image, so whatever it leaves alone reads
// 0xFFFFFFFF.
QImage Draw(int w, int h, const std::function<void(w32::HDC)>& paint) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    w32::DeviceContext dc(painter);
    paint(&dc);
    return image;
}

// Bounding box of the pixels darker than mid grey; empty when there are none.
QRect DarkBox(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// Draws black text with a transparent background, so only the glyphs themselves are dark enough
// for DarkBox(). The length -1 tells DrawTextA that the string ends at its null character.
QImage Text(const char* text, w32::UINT format, int w = 80, int h = 24) {
    return Draw(w, h, [&](w32::HDC dc) {
        w32::SelectObject(dc, w32::GetStockObject(w32::DEFAULT_GUI_FONT));
        w32::SetBkMode(dc, w32::TRANSPARENT);
        w32::SetTextColor(dc, 0);
        w32::RECT rect{0, 0, w, h};
        w32::DrawTextA(dc, text, -1, &rect, format);
    });
}

// Right and bottom are exclusive: the rectangle {1, 1, 7, 6} covers columns 1 to 6 and rows 1 to
// 5. The loop visits the whole image, so a border drawn one pixel too far out fails as well.
TEST(FrameRect, DrawsOnePixelBorderInsideTheRectangle) {
    const QImage image = Draw(8, 7, [](w32::HDC dc) {
        const w32::RECT rect{1, 1, 7, 6};
        w32::FrameRect(dc, &rect, w32::GetStockObject(w32::DKGRAY_BRUSH));
    });
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool inRect = x >= 1 && x < 7 && y >= 1 && y < 6;
            const bool edge = inRect && (x == 1 || x == 6 || y == 1 || y == 5);
            EXPECT_EQ(image.pixel(x, y), edge ? 0xFF404040u : 0xFFFFFFFFu) << x << "," << y;
        }
    }
}

TEST(DrawFocusRect, InvertsEveryOtherEdgePixelAndASecondCallUndoesIt) {
    const w32::RECT rect{1, 1, 7, 6};
    const QImage once = Draw(8, 7, [&](w32::HDC dc) { w32::DrawFocusRect(dc, &rect); });
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool inRect = x >= 1 && x < 7 && y >= 1 && y < 6;
            const bool edge = inRect && (x == 1 || x == 6 || y == 1 || y == 5);
            // Dots are counted from the rectangle's corner: (1, 1) has offset 0 and turns black,
            // (2, 1) has offset 1 and stays white. Inverting white gives black, and inverting
            // again restores it.
            const bool dot = edge && (x - 1 + y - 1) % 2 == 0;
            EXPECT_EQ(once.pixel(x, y), dot ? 0xFF000000u : 0xFFFFFFFFu) << x << "," << y;
        }
    }
    const QImage twice = Draw(8, 7, [&](w32::HDC dc) {
        w32::DrawFocusRect(dc, &rect);
        w32::DrawFocusRect(dc, &rect);
    });
    EXPECT_EQ(twice, Draw(8, 7, [](w32::HDC) {}));
}

TEST(DrawText, LeadingAndTrailingSpacesAreMargins) {
    const int right = DarkBox(Text("0", w32::DT_SINGLELINE | w32::DT_RIGHT)).right();
    const int rightSpaced = DarkBox(Text("0  ", w32::DT_SINGLELINE | w32::DT_RIGHT)).right();
    const int left = DarkBox(Text("0", w32::DT_SINGLELINE)).left();
    const int leftSpaced = DarkBox(Text("  0", w32::DT_SINGLELINE)).left();
    // Compares positions of the same digit with and without spaces, so the blank columns belonging
    // to the glyph cancel out.
    EXPECT_GT(right - rightSpaced, 3);
    EXPECT_EQ(right - rightSpaced, leftSpaced - left) << "both margins are two spaces wide";
}

TEST(DrawText, CentresOneLineBothWays) {
    const QRect box = DarkBox(Text("88", w32::DT_SINGLELINE | w32::DT_VCENTER | w32::DT_CENTER, 40, 30));
    ASSERT_FALSE(box.isEmpty());
    // The sum of the edges is twice the centre and avoids half pixels: in columns 0 to 39 a
    // centred box gives 39. A tolerance of 2 thus allows one pixel of shift.
    EXPECT_NEAR(box.left() + box.right(), 39, 2);
    EXPECT_NEAR(box.top() + box.bottom(), 29, 3);
}

TEST(DrawText, GuiFontKeepsItsSizeWhateverTheApplicationFont) {
    const QFont saved = QApplication::font();
    QFont huge = saved;
    huge.setPixelSize(40);
    QApplication::setFont(huge);
    const QRect box = DarkBox(Text("8", w32::DT_SINGLELINE));
    // Restored before the first assertion, because a failing ASSERT_FALSE leaves the test at once
    // and later tests would run with the 40-pixel font.
    QApplication::setFont(saved);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_LE(box.height(), 11);
    EXPECT_GE(box.height(), 6);
}

}  // namespace
