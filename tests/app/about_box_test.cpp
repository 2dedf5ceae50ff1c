/*
 * Opens the real About box over an owner window and checks its frame, its picture and the ways it
 * closes. ShowAboutBox blocks while the box is open, so WithOpenBox queues a test's checks on a
 * timer first and they run inside the modal loop. The checks must end by closing the box, which
 * lets ShowAboutBox return.
 */
#include "app/frm_about.h"

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs `inspect` on the box once its modal loop is running; `inspect` must
// close it. Fails instead of hanging when no box came up.
void WithOpenBox(QWidget& owner, const std::function<void(tembrix::app::FrmAbout&)>& inspect) {
    // Stays false when the active modal widget is missing or of another type, so checks that never
    // ran fail the test instead of passing unnoticed.
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<tembrix::app::FrmAbout*>(QApplication::activeModalWidget());
        if (!box) return;
        seen = true;
        inspect(*box);
        // A failed ASSERT in `inspect` leaves that function before its own reject(), so the box is
        // closed here to end the modal loop.
        if (box->isVisible()) {
            ADD_FAILURE() << "the box did not close";
            box->reject();
        }
    });
    // Captures nothing, because this timer is not cancelled and can fire after the function has
    // returned.
    QTimer::singleShot(5000, [] {
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    tembrix::app::ShowAboutBox(&owner);
    EXPECT_TRUE(seen) << "no modal About box";
}

class AboutBox : public ::testing::Test {
protected:
    AboutBox() {
        owner.setGeometry(200, 150, 441, 248);
        owner.show();
    }
    QWidget owner;
};

TEST_F(AboutBox, IsAModalToolWindowCentredOnItsOwner) {
    WithOpenBox(owner, [&](tembrix::app::FrmAbout& box) {
        EXPECT_EQ(box.windowTitle(), QStringLiteral("About"));
        EXPECT_TRUE(box.isModal());
        EXPECT_EQ(box.windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(box.windowType(), Qt::Tool);
        EXPECT_FALSE(box.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_EQ(box.size(), QSize(314, 218));
        EXPECT_EQ(box.minimumSize(), box.maximumSize()) << "fixed border";
        // Adds the horizontal and vertical offsets; centres are whole pixels, so rounding can cost
        // one on each axis.
        EXPECT_LE((box.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(), 2);
        box.reject();
    });
}

TEST_F(AboutBox, PictureFillsTheClientAreaWithDarkTextOnGrey) {
    WithOpenBox(owner, [&](tembrix::app::FrmAbout& box) {
        const QImage image = box.grab().toImage();
        ASSERT_EQ(image.size(), QSize(314, 218));
        // No black shows anywhere at the edges, so the picture covers the box.
        for (QPoint p : {QPoint(0, 0), QPoint(313, 0), QPoint(0, 217), QPoint(313, 217), QPoint(157, 216)}) {
            const QColor c = image.pixelColor(p);
            EXPECT_GT(c.lightness(), 180) << p.x() << "," << p.y();
        }
        // Each comparison adds 0 or 1, so this counts dark pixels among the 314 x 218 = 68452 of
        // the picture.
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) dark += image.pixelColor(x, y).lightness() < 80;
        EXPECT_GT(dark, 200) << "no text drawn";
        box.reject();
    });
}

// On a scaled screen the picture is painted at the screen's pixels: a 1x
// picture enlarged would be made of 2x2 blocks of one colour each.
TEST_F(AboutBox, PictureIsDrawnAtTheScreensPixelRatio) {
    // At scale 1 a picture pixel is a screen pixel, so there is no enlargement to detect.
    const qreal ratio = owner.devicePixelRatioF();
    if (ratio < 2) GTEST_SKIP() << "needs a screen at scale 2 (app_tests_scale_2 runs it so)";
    WithOpenBox(owner, [&](tembrix::app::FrmAbout& box) {
        const QImage image = box.grab().toImage();
        ASSERT_EQ(image.size(), QSize(314, 218) * ratio);
        int finerThanBlocks = 0;
        // Steps by two so that (x, y) is the top left corner of a possible 2x2 block. At scale 2
        // the image is 628 x 436, and a plainly doubled picture would count 0 because all four
        // pixels of every block match.
        for (int y = 0; y + 1 < image.height(); y += 2)
            for (int x = 0; x + 1 < image.width(); x += 2) {
                const QRgb corner = image.pixel(x, y);
                finerThanBlocks += image.pixel(x + 1, y) != corner || image.pixel(x, y + 1) != corner ||
                                   image.pixel(x + 1, y + 1) != corner;
            }
        EXPECT_GT(finerThanBlocks, 200) << "the text is the 1x picture enlarged";
        box.reject();
    });
}

TEST_F(AboutBox, ClosesOnAClickAnywhereAndIsNewEachTime) {
    QPointer<tembrix::app::FrmAbout> first;
    for (QPoint at : {QPoint(5, 5), QPoint(300, 200)}) {
        WithOpenBox(owner, [&](tembrix::app::FrmAbout& box) {
            // Only the first box is remembered. QPointer turns null when its object is destroyed,
            // so a box merely hidden and shown again would fail the check after the loop.
            if (!first) first = &box;
            QTest::mouseClick(&box, Qt::LeftButton, {}, at);
        });
    }
    EXPECT_TRUE(first.isNull()) << "a closed box must be gone, the next one loaded anew";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(AboutBox, ClosesFromItsCloseBox) {
    // close() goes through the close event, as a window's close button does, instead of calling
    // reject() directly.
    WithOpenBox(owner, [&](tembrix::app::FrmAbout& box) { box.close(); });
}

}  // namespace
