// What the keys and the display look like, checked on grabbed pixels.
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "keypad/graphics.h"
#include "tests/keypad/keypad_fixture.h"

namespace keypad_testing {
namespace {

// qRgb() sets the alpha to 0xFF, so an exact comparison with a grabbed pixel expects an opaque
// one.
QRgb Grey(int level) {
    return qRgb(level, level, level);
}

// Within `tolerance` of a grey in every channel: the pixel next to the lit
// corner is a step into the gradient already.
bool NearGrey(QRgb pixel, int level, int tolerance = 3) {
    return std::abs(qRed(pixel) - level) <= tolerance && std::abs(qGreen(pixel) - level) <= tolerance &&
           std::abs(qBlue(pixel) - level) <= tolerance;
}

// One channel must be above 150 while the other two stay below 110, so no grey can pass: 0xCC is
// 204 in every channel and fails on the other two. Faint caption edges that blend into the grey
// face drop out as well.
bool Reddish(QRgb p) { return qRed(p) > 150 && qGreen(p) < 110 && qBlue(p) < 110; }
bool Bluish(QRgb p) { return qBlue(p) > 150 && qRed(p) < 110 && qGreen(p) < 110; }
// A frame of 0x40 (64 in each channel) would pass this test too, which is one reason why Where()
// leaves out the outermost pixels by default.
bool Dark(QRgb p) { return qRed(p) < 90 && qGreen(p) < 90 && qBlue(p) < 90; }

// Bounding box of the pixels that pass the test, grown by one 1x1 rectangle per hit. Without hits
// the box stays null, so isEmpty() means "no such pixel". A null area stands for the whole image
// less its one-pixel frame.
QRect Where(const QImage& image, const std::function<bool(QRgb)>& test, QRect area = QRect()) {
    if (area.isNull()) area = image.rect().adjusted(1, 1, -1, -1);   // inside the frame
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (test(image.pixel(x, y))) box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// Samples eight points, the four corners and the middle of each side, rather than the whole
// outline. The last column and row are width - 1 and height - 1: a 32-pixel key is probed at 0, 15
// and 31.
void ExpectFrame(const QImage& image, QRgb colour) {
    const int r = image.width() - 1, b = image.height() - 1;
    for (QPoint p : {QPoint(0, 0), QPoint(r, 0), QPoint(0, b), QPoint(r, b), QPoint(r / 2, 0),
                     QPoint(r / 2, b), QPoint(0, b / 2), QPoint(r, b / 2)})
        EXPECT_EQ(image.pixel(p), colour) << p.x() << "," << p.y();
}

TEST_F(KeypadTest, KeyAtRestIsLitFromTheTopLeftWithItsCaptionCentred) {
    const QImage five = Grab(KeyWindow(53));
    ExpectFrame(five, Grey(0x40));
    EXPECT_TRUE(NearGrey(five.pixel(1, 1), 0xDD)) << std::hex << five.pixel(1, 1);
    // On a 32-pixel key the diagonal from top right to bottom left runs where x + y is about 32.
    // Both points lie beyond it, with sums of 56 and 47, so the exact grey is expected there,
    // without the tolerance the lit corner needs.
    EXPECT_EQ(five.pixel(28, 28), Grey(0xCC));
    EXPECT_EQ(five.pixel(30, 17), Grey(0xCC)) << "the lower-right half is plain";
    const QRect caption = Where(five, Bluish);
    ASSERT_FALSE(caption.isEmpty()) << "digits are blue";
    EXPECT_NEAR(caption.center().x(), 16, 2);
    EXPECT_NEAR(caption.center().y(), 16, 2);
    EXPECT_TRUE(Where(five, Reddish).isEmpty());

    const QImage rnd = Grab(KeyWindow(114));
    EXPECT_FALSE(Where(rnd, Reddish).isEmpty()) << "other keys are red";
    EXPECT_TRUE(Where(rnd, Bluish).isEmpty());
}

// Follows one key through press, drag out, drag back and release. The pixel at (28, 28) tells the
// states apart because its half is flat: 0xCC at rest, 0xDD when pressed. The lit corner takes the
// opposite grey, and the frame keeps its colour.
TEST_F(KeypadTest, PressedKeySwapsItsGreysAndReleasedKeyGetsThemBack) {
    QWidget* five = Widget(KeyWindow(53));
    testing_events::Press(five, {5, 5});
    QImage image = Grab(KeyWindow(53));
    EXPECT_TRUE(NearGrey(image.pixel(1, 1), 0xCC)) << std::hex << image.pixel(1, 1);
    EXPECT_EQ(image.pixel(28, 28), Grey(0xDD));
    ExpectFrame(image, Grey(0x40));
    // The button is still held here, as Release() comes only later. Leaving the key must therefore
    // change its look without ending the press, or the move back in could not darken and light it
    // again.
    testing_events::SendMouse(five, QEvent::MouseMove, {40, 5});
    EXPECT_EQ(Grab(KeyWindow(53)).pixel(28, 28), Grey(0xCC)) << "the pointer left the key";
    testing_events::SendMouse(five, QEvent::MouseMove, {6, 6});
    EXPECT_EQ(Grab(KeyWindow(53)).pixel(28, 28), Grey(0xDD)) << "and came back";
    testing_events::Release(five, {5, 5});
    image = Grab(KeyWindow(53));
    EXPECT_EQ(image.pixel(28, 28), Grey(0xCC));
    EXPECT_TRUE(NearGrey(image.pixel(1, 1), 0xDD));
}

// One combination of draw action and item state with the look it must give. The name becomes the
// suffix of the test's name, so it has to be unique and made of letters, digits or underscores.
struct DrawCase {
    const char* name;
    w32::UINT action;
    w32::UINT state;
    bool pressed;
};

class DrawKeyStates : public KeypadTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(DrawKeyStates, PaintPressedOnlyForSelectedAndFocusedExactly) {
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner scope ends the painter and its device context before the image is read below.
        QPainter painter(&image);
        w32::DeviceContext dc(painter);
        w32::DRAWITEMSTRUCT item{};
        item.CtlType = w32::ODT_BUTTON;
        item.itemAction = GetParam().action;
        item.itemState = GetParam().state;
        // The item names a real key of the fixture's form, although the painting goes to the image
        // through hDC.
        item.hwndItem = KeyWindow(53);
        item.hDC = &dc;
        item.rcItem = {0, 0, 32, 32};
        controls::DrawKey(item);
    }
    EXPECT_EQ(image.pixel(28, 28), Grey(GetParam().pressed ? 0xDD : 0xCC));
}

// Only the select action with exactly selected plus focused gives the pressed look. The row with
// the extra bit 0x20 rules out a mere mask test: both wanted bits are set there, and the key must
// still be painted at rest.
INSTANTIATE_TEST_SUITE_P(Owner, DrawKeyStates, ::testing::Values(
    DrawCase{"SelectSelectedFocused", w32::ODA_SELECT, w32::ODS_SELECTED | w32::ODS_FOCUS, true},
    DrawCase{"SelectFocusedOnly", w32::ODA_SELECT, w32::ODS_FOCUS, false},
    DrawCase{"SelectSelectedNotFocused", w32::ODA_SELECT, w32::ODS_SELECTED, false},
    DrawCase{"SelectWithAFurtherBit", w32::ODA_SELECT, w32::ODS_SELECTED | w32::ODS_FOCUS | 0x20, false},
    DrawCase{"DrawEntireWhileSelected", w32::ODA_DRAWENTIRE, w32::ODS_SELECTED | w32::ODS_FOCUS, false},
    DrawCase{"FocusActionWhileSelected", w32::ODA_FOCUS, w32::ODS_SELECTED | w32::ODS_FOCUS, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeypadTest, DisplayShowsRedLabelLeftAndBlackNumberRight) {
    const QImage image = Grab(controls::State().m_DisplayHandle);
    ASSERT_EQ(image.size(), QSize(425, 25));
    ExpectFrame(image, Grey(0));
    EXPECT_TRUE(NearGrey(image.pixel(1, 1), 0xBB)) << std::hex << image.pixel(1, 1);
    // The bottom right part is flat 0xDD, well past the gradient that starts near 0xBB in the lit
    // corner.
    EXPECT_EQ(image.pixel(420, 20), Grey(0xDD));
    const QRect label = Where(image, Reddish);
    ASSERT_FALSE(label.isEmpty());
    EXPECT_GE(label.left(), 4) << "two spaces of margin";
    EXPECT_LT(label.right(), 100);
    EXPECT_NEAR(label.center().y(), 12, 2);
    // The label cannot slip in here, since Reddish pixels have more than 150 in red and Dark ones
    // less than 90.
    const QRect number = Where(image, Dark);
    ASSERT_FALSE(number.isEmpty());
    EXPECT_GT(number.left(), 400);
    // The image is 425 pixels wide, so column 424 is the frame and 423 the last one inside it; the
    // margin is counted from there.
    EXPECT_LE(number.right(), 423 - 4) << "two spaces of margin";
    EXPECT_NEAR(number.center().y(), 12, 2);
}

TEST_F(KeypadTest, NewDisplayTextRepaintsAndEmptyTextLeavesTheLabelAlone) {
    controls::SetDisplayText("-123.45");
    const QRect longer = Where(Grab(controls::State().m_DisplayHandle), Dark);
    ASSERT_FALSE(longer.isEmpty());
    // The number is aligned right, so a longer one grows to the left: its left edge was beyond 400
    // for the starting text and has to be below 390 now.
    EXPECT_LT(longer.left(), 390);
    controls::SetDisplayText("");
    const QImage empty = Grab(controls::State().m_DisplayHandle);
    EXPECT_TRUE(Where(empty, Dark).isEmpty());
    EXPECT_FALSE(Where(empty, Reddish).isEmpty());
}

// The input holds alpha, blue, green and red from the highest byte to the lowest. Each byte moves
// into the upper half of a 16-bit channel, so blue 0xDD becomes 0xDD00.
TEST(Graphics, ColorToVertexWidensEachByte) {
    const auto v = tembrix::keypad::graphics::ColorToVertex(0x80DDFF00u);
    EXPECT_EQ(v.Red, 0x0000);
    EXPECT_EQ(v.Green, 0xFF00);
    EXPECT_EQ(v.Blue, 0xDD00);
    EXPECT_EQ(v.Alpha, 0x8000);
}

// A window procedure is a plain function pointer and cannot capture anything, so the procedure to
// call next and the counter are globals.
w32::WNDPROC g_Below = nullptr;
int g_DrawItems = 0;
w32::LRESULT CountDrawItems(w32::HWND hwnd, w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam) {
    if (message == w32::WM_DRAWITEM) ++g_DrawItems;
    return w32::CallWindowProcA(g_Below, hwnd, message, wParam, lParam);
}

// Builds a chain of three procedures: the hook on top, CountDrawItems below it, and the form's
// earlier procedure at the bottom. The form has to be unhooked first, or the counter would land
// above the hook instead of below it.
TEST_F(KeypadTest, HookedFormPassesDrawItemOnToTheProcedureItReplaced) {
    controls::UnhookForm(hwnd);
    g_Below = reinterpret_cast<w32::WNDPROC>(
        w32::SetWindowLongA(hwnd, w32::GWL_WNDPROC, reinterpret_cast<w32::LONG_PTR>(&CountDrawItems)));
    controls::HookForm(hwnd);
    // Reset after hooking, so that only the grab of one key is counted.
    g_DrawItems = 0;
    const QImage image = Grab(KeyWindow(53));
    EXPECT_EQ(g_DrawItems, 1);
    EXPECT_EQ(image.pixel(28, 28), Grey(0xCC)) << "and painted the key itself";
    controls::UnhookForm(hwnd);
    // Unhooking must put back the procedure that was found when hooking, here the counter.
    EXPECT_EQ(w32::GetWindowLongA(hwnd, w32::GWL_WNDPROC), reinterpret_cast<w32::LONG_PTR>(&CountDrawItems));
    // Takes the counter out again and hooks the form anew, so the fixture gets it back in the
    // hooked state.
    w32::SetWindowLongA(hwnd, w32::GWL_WNDPROC, reinterpret_cast<w32::LONG_PTR>(g_Below));
    controls::HookForm(hwnd);
}

}  // namespace
}  // namespace keypad_testing
