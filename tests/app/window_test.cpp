#include <QAction>
#include <QMenu>
#include <QIcon>
#include <QImage>
#include <QMenuBar>
#include <QScreen>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <cstdlib>
#include <functional>

#include <gtest/gtest-spi.h>

#include "main_window_fixture.h"
#include "platform/win32/form_qt.h"

using namespace tembrix::engine;

namespace tembrix::testing {
namespace {

// One row of the layout table, describing a control as it must be right after the window has
// loaded.
struct ControlCase {
    const char* name;
    // A function rather than a pointer, because the table is built before any window exists. Each
    // test calls it with the probe of its own window.
    std::function<QWidget*(const FrmCalculatorProbe&)> control;
    // In client coordinates even for a control that sits in a frame. For a row with sizedToText
    // only the top left corner is compared.
    QRect geometry;
    const char* text;  // nullptr: none to check
    bool visible;
    bool sizedToText;  // labels: only the place is fixed, the size follows the caption
};

// Gives one string for any of the control types in the table. A combo box yields its items joined
// by a bar, as in "Normal note|Double note|Triplet note", so one comparison covers their number,
// order and wording. Other widgets yield an empty string.
QString TextOf(QWidget* w) {
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
    if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
    if (auto* list = qobject_cast<QComboBox*>(w)) {
        QStringList items;
        for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
        return items.join("|");
    }
    return {};
}

// Adds only the parameter interface, because the fixture already derives from the test base class
// and TestWithParam would bring in a second one.
class Layout : public MainWindowTest, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(Layout, ControlSitsAtItsPlaceWithItsText) {
    const ControlCase& c = GetParam();
    QWidget* w = c.control(Probe());
    // Stops here on null, since everything below dereferences the widget.
    ASSERT_NE(w, nullptr);
    // On the client area, or in a frame on it (the unit buttons): in client coordinates.
    EXPECT_TRUE(Probe().ClientArea()->isAncestorOf(w));
    // A widget's own position is relative to its parent, so it is mapped to the client area before
    // the comparison.
    const QRect geometry(w->mapTo(Probe().ClientArea(), QPoint(0, 0)), w->size());
    if (c.sizedToText) {
        EXPECT_EQ(geometry.topLeft(), c.geometry.topLeft());
        // Label widths depend on the font in use, so the caption's measured width is the lower
        // bound instead of a fixed number.
        EXPECT_GE(w->width(), w->fontMetrics().horizontalAdvance(TextOf(w)));
        EXPECT_LE(w->x() + w->width(), app::FrmCalculator::kClientWidth) << "caption runs off the window";
    } else {
        EXPECT_EQ(geometry, c.geometry);
        if (auto* button = qobject_cast<QRadioButton*>(w)) {
            QStyleOptionButton option;
            // The style works from the rectangle and font data in the option, so these must be
            // filled in from the button first.
            option.initFrom(button);
            // The part of the button left for the caption once the round indicator has its space.
            // The button's size is fixed, so a wider font could cut the text off.
            const QRect text = button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
            EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), text.width()) << "caption clipped";
        }
    }
    if (c.text) {
        EXPECT_EQ(TextOf(w), QString::fromUtf8(c.text));
    }
    // A Qt widget counts as visible only when its parents are visible too, so this also depends on
    // any frame around the control.
    EXPECT_EQ(w->isVisible(), c.visible);
}

// The Sound rows are hidden at the start and hold the resting place of that panel. It runs from y
// 200 to 377, past the client height of 248, and fits only after the view switch has moved it up
// to 40. Row names become test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Controls, Layout,
    ::testing::Values(
        ControlCase{"shpMusical", [](const FrmCalculatorProbe& f) -> QWidget* { return f.shpMusical(); }, {8, 40, 201, 177}, nullptr, true, false},
        ControlCase{"Lbl0", [](const FrmCalculatorProbe& f) -> QWidget* { return f.Lbl(0); }, {24, 64, 72, 13}, "Number of bars", true, true},
        ControlCase{"Lbl1", [](const FrmCalculatorProbe& f) -> QWidget* { return f.Lbl(1); }, {112, 64, 63, 13}, "Beats per bar", true, true},
        ControlCase{"TxtValue0", [](const FrmCalculatorProbe& f) -> QWidget* { return f.TxtValue(0); }, {24, 80, 61, 24}, "1", true, false},
        ControlCase{"TxtValue1", [](const FrmCalculatorProbe& f) -> QWidget* { return f.TxtValue(1); }, {112, 80, 61, 24}, "1", true, false},
        ControlCase{"OptConv0", [](const FrmCalculatorProbe& f) -> QWidget* { return f.OptConv(0); }, {24, 120, 57, 17}, "Bpm", true, false},
        ControlCase{"OptConv1", [](const FrmCalculatorProbe& f) -> QWidget* { return f.OptConv(1); }, {80, 120, 73, 17}, "Seconds", true, false},
        ControlCase{"OptConv2", [](const FrmCalculatorProbe& f) -> QWidget* { return f.OptConv(2); }, {152, 120, 41, 17}, "Hz", true, false},
        ControlCase{"CmbConv", [](const FrmCalculatorProbe& f) -> QWidget* { return f.CmbConv(); }, {24, 144, 169, 21},
                    "Normal note|Double note|Triplet note", true, false},
        ControlCase{"shpSnd", [](const FrmCalculatorProbe& f) -> QWidget* { return f.shpSnd(); }, {8, 200, 201, 177}, nullptr, false, false},
        ControlCase{"Lbl2", [](const FrmCalculatorProbe& f) -> QWidget* { return f.Lbl(2); }, {24, 216, 129, 13}, "Sound pressure conversion", false, true},
        ControlCase{"OptConv3", [](const FrmCalculatorProbe& f) -> QWidget* { return f.OptConv(3); }, {56, 232, 49, 17}, "dBspl", false, false},
        ControlCase{"OptConv4", [](const FrmCalculatorProbe& f) -> QWidget* { return f.OptConv(4); }, {128, 232, 49, 17}, "Pa", false, false},
        ControlCase{"Lbl3", [](const FrmCalculatorProbe& f) -> QWidget* { return f.Lbl(3); }, {24, 256, 92, 13}, "Milliwatt conversion", false, true},
        ControlCase{"OptConv5", [](const FrmCalculatorProbe& f) -> QWidget* { return f.OptConv(5); }, {56, 272, 49, 17}, "dBm", false, false},
        ControlCase{"OptConv6", [](const FrmCalculatorProbe& f) -> QWidget* { return f.OptConv(6); }, {128, 272, 49, 17}, "Watts", false, false},
        ControlCase{"Lbl4", [](const FrmCalculatorProbe& f) -> QWidget* { return f.Lbl(4); }, {24, 296, 91, 13}, "Voltage conversion", false, true},
        ControlCase{"OptConv7", [](const FrmCalculatorProbe& f) -> QWidget* { return f.OptConv(7); }, {56, 312, 49, 17}, "dBu", false, false},
        ControlCase{"OptConv8", [](const FrmCalculatorProbe& f) -> QWidget* { return f.OptConv(8); }, {128, 312, 49, 17}, "Vu", false, false},
        ControlCase{"OptConv9", [](const FrmCalculatorProbe& f) -> QWidget* { return f.OptConv(9); }, {56, 336, 49, 17}, "dBV", false, false},
        ControlCase{"OptConv10", [](const FrmCalculatorProbe& f) -> QWidget* { return f.OptConv(10); }, {128, 336, 49, 17}, "V", false, false},
        ControlCase{"Lbl5", [](const FrmCalculatorProbe& f) -> QWidget* { return f.Lbl(5); }, {320, 224, 112, 13}, "For help topics press F1", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, StartsFixedSizedWithItsCaptionAndMusicalState) {
    EXPECT_EQ(Probe().ClientArea()->size(), QSize(441, 248));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(window->windowTitle(), "Tembrix 2005 (Studio Edition)");
    // Centred as far as the frame was known before the window showed.
    const QPoint offCentre = window->frameGeometry().center() - window->screen()->availableGeometry().center();
    EXPECT_LE(std::abs(offCentre.x()), window->frameGeometry().width() - window->width() + 1);
    EXPECT_LE(std::abs(offCentre.y()), window->frameGeometry().height() - window->height() + 1);
    // Every size of the installed icon set, each drawn at its own size:
    // none is another one scaled.
    const QIcon icon = window->windowIcon();
    const QList<QSize> sizes{{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}};
    EXPECT_EQ(icon.availableSizes(), sizes);
    for (const QSize& size : sizes) {
        // Pixel for pixel the PNG the build renders from the drawing at that size.
        const QImage shown = icon.pixmap(size, 1.0).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QString png = QStringLiteral(TEMBRIX_ICON_PNG_DIR "/%1x%1/" TEMBRIX_APP_ID ".png").arg(size.width());
        const QImage rendered = QImage(png).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_FALSE(rendered.isNull()) << png.toStdString();
        EXPECT_EQ(shown, rendered) << size.width() << " pixels";
    }
    EXPECT_EQ(icon.pixmap(QSize(16, 16), 2.0).size(), QSize(32, 32)) << "a 32-pixel picture at scale 2";
    EXPECT_EQ(Display(), "0");
    EXPECT_TRUE(MenuItem(*window, {"Mode", "Musical Measurement"})->isChecked());
    EXPECT_FALSE(MenuItem(*window, {"Mode", "Sound Measurement"})->isChecked());
    EXPECT_EQ(Probe().OptConvGroup().Selected(), 0);
    EXPECT_EQ(Probe().CmbConv()->ListIndex(), 0);
    EXPECT_EQ(State().m_NoteType, 0);
    EXPECT_EQ(Probe().OptConv(3)->toolTip(), "dB units");
    EXPECT_EQ(Probe().OptConv(6)->toolTip(), "Milliwatt units");
    EXPECT_TRUE(Probe().OptConv(0)->toolTip().isEmpty());
}

// Lists a menu as the user sees it, in order, with "-" for a separator. Hidden actions are left
// out, so comparing the whole list also catches an item that should be hidden but shows.
QStringList VisibleTexts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* a : menu.actions())
        if (a->isVisible()) texts << (a->isSeparator() ? "-" : a->text());
    return texts;
}

// Matches the action's exact text. The result is null if no action matches or the match has no
// submenu, and the callers dereference it without a check.
QMenu* Submenu(const QMenu& menu, const QString& text) {
    for (QAction* a : menu.actions())
        if (a->text() == text) return a->menu();
    return nullptr;
}

TEST_F(MainWindowTest, MenuBarAsDesignedWithHiddenItemsAndLoadedEntries) {
    QStringList titles;
    QList<QMenu*> menus;
    QList<QKeySequence> mnemonics;
    for (QAction* a : window->menuBar()->actions()) {
        titles << QString(a->text()).remove('&');   // the mnemonic marks are not shown as text
        mnemonics << QKeySequence::mnemonic(a->text());
        menus << a->menu();
    }
    ASSERT_EQ(titles, (QStringList{"Edit", "Mode", "Defaults", "Constants", "Help"}));
    EXPECT_EQ(mnemonics, (QList<QKeySequence>{QKeySequence("Alt+E"), QKeySequence("Alt+M"), QKeySequence("Alt+D"),
                                              QKeySequence("Alt+C"), QKeySequence("Alt+H")}));
    EXPECT_EQ(VisibleTexts(*menus[0]), (QStringList{"Copy", "Paste", "-", "Clear"}));
    EXPECT_EQ(MenuItem(*window, {"Edit", "Copy"})->shortcut(), QKeySequence("Ctrl+C"));
    EXPECT_EQ(MenuItem(*window, {"Edit", "Paste"})->shortcut(), QKeySequence("Ctrl+V"));
    EXPECT_EQ(MenuItem(*window, {"Edit", "Clear"})->shortcut(), QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(VisibleTexts(*menus[1]),
              (QStringList{"Musical Measurement", "Sound Measurement", "-", "Tap Tempo...", "Metronome...", "Delay Times...",
                           "Bars...", "Pitch...", "Varispeed...", "Samples...", "Level Sum..."}));
    EXPECT_EQ(VisibleTexts(*menus[2]), (QStringList{"Functions", "-", "Auto update"}));
    EXPECT_EQ(VisibleTexts(*Submenu(*menus[2], "Functions")), (QStringList{"=", "Rnd"}));
    EXPECT_EQ(MenuItems(*window, {"Defaults", "Functions", "="})[0]->text(), "Normal");
    EXPECT_EQ(MenuItems(*window, {"Defaults", "Functions", "Rnd"})[0]->text(), "Manual");
    EXPECT_EQ(MenuItems(*window, {"Defaults", "Auto update"})[0]->text(), "Manual");
    EXPECT_EQ(VisibleTexts(*menus[3]), (QStringList{"Hertz", "Decibel", "Power"}));
    EXPECT_EQ(MenuItems(*window, {"Constants", "Hertz", "Note length"})[0]->text(), "A0");
    EXPECT_EQ(VisibleTexts(*menus[4]), (QStringList{"Product Support", "-", "About Tembrix 2005"}));
    EXPECT_EQ(VisibleTexts(*Submenu(*menus[4], "Product Support")),
              (QStringList{"Check for updates", "-", "Email the support team", "-", "Website"}));
    // The signature pop-up, filled at load: 2^i as caption and tag.
    const forms::QtMenuArray& sig = Probe().MnuBarSig();
    ASSERT_EQ(sig.Count(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(sig.Caption(i), std::to_string(1 << i));
        EXPECT_EQ(sig.Tag(i), std::to_string(1 << i));
    }
    EXPECT_FALSE(MenuItem(*window, {"Constants", "Signatures"})->menu()->menuAction()->isVisible());
}

TEST_F(MainWindowTest, F1OpensTheHelpWindow) {
    QTest::keyClick(window.get(), Qt::Key_F1);
    // Finds the window by its object name among the main window's descendants, so it needs both
    // that name and that ancestry.
    auto* help = window->findChild<QWidget*>("HelpWindow");
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
}

// Uses no fixture, because the test closes the window itself and looks at what remains. The stores
// and the opener are declared before the window and so outlive it.
TEST(MainWindowLifecycle, LoadBuildsKeypadAndDisplayAndCloseTearsThemDown) {
    RecordingOpener opener;
    StoreFolder folder;
    TestStores stores(folder);
    auto window = std::make_unique<app::FrmCalculator>(LocalServices(stores, opener));
    app::StartMainWindow(*window);
    EXPECT_EQ(keypad::controls::State().KeyCount(), 28) << "earlier windows left no keys behind";
    EXPECT_TRUE(w32::IsWindow(keypad::controls::State().m_DisplayHandle));
    EXPECT_TRUE(w32::IsWindowVisible(keypad::controls::State().g_SigButton0));
    // While the keypad exists, the form's messages go through the keypad's own window procedure.
    // The last check expects that hook to be gone after the close.
    EXPECT_EQ(w32::GetWindowLongA(FrmCalculatorProbe(*window).FormHandle(), w32::GWL_WNDPROC),
              reinterpret_cast<w32::LONG_PTR>(&keypad::controls::FormWindowProc));
    // Both handles are copied before the close, which empties the keypad state they come from.
    const w32::HWND display = keypad::controls::State().m_DisplayHandle;
    const w32::HWND firstKey = keypad::controls::State().m_KeyHandles.at(0);
    window->close();
    EXPECT_FALSE(w32::IsWindow(display));
    EXPECT_FALSE(w32::IsWindow(firstKey));
    EXPECT_EQ(keypad::controls::State().KeyCount(), 0);
    // Closing does not destroy the window object here, as the unique_ptr still owns it, so its
    // form handle can still be asked.
    EXPECT_NE(w32::GetWindowLongA(FrmCalculatorProbe(*window).FormHandle(), w32::GWL_WNDPROC),
              reinterpret_cast<w32::LONG_PTR>(&keypad::controls::FormWindowProc));
}

// A window on the default services asks the real update host at its first
// start. The test support's network guard refuses the look-up and fails the
// test, so no window test can leave the machine by forgetting its services.
void RunTheFirstStartsCheckOnTheDefaultServices() {
    StoreFolder folder;  // empty: a first start, the scheduled check is due
    TestStores stores(folder);
    app::FrmCalculator window(app::AppServices(stores.settings, stores.toolChoices));
    int ended = 0;
    // Connected before the start, so that a check ending during the start is counted too.
    QObject::connect(&FrmCalculatorProbe(window).Update(), &update::UpdateCheck::Ended, [&ended] { ++ended; });
    app::StartMainWindow(window);
    // A timeout adds a failure of its own. The caller expects exactly one failure, so a check that
    // never ends cannot pass as the guard's refusal.
    if (!QTest::qWaitFor([&ended] { return ended > 0; }, 10000)) ADD_FAILURE() << "the update check did not end";
    window.close();
}

TEST(MainWindowOnTheDefaultServices, FailsTheTestAtItsUpdateCheck) {
    // Counts failures from every thread, so the refusal is seen even if the look-up runs off the
    // test's thread. It passes only if there is exactly one non-fatal failure and its message
    // contains this text.
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(RunTheFirstStartsCheckOnTheDefaultServices(),
                                           "tests reach nothing beyond 127.0.0.1");
}

}  // namespace
}  // namespace tembrix::testing
