// The controls of FrmCalculator at their places in the client area.
#include <QFont>
#include <QLabel>
#include <QWidget>

#include "app/frm_calculator.h"
#include "convert/units.h"
#include "engine/key_codes.h"
#include "keypad/controls.h"
#include "platform/win32/form_qt.h"

namespace tembrix::app {

namespace {

constexpr uint32_t kFrameColour = 0x808080;

struct Place {
    int x, y, width, height;
};

// OptConv(0..10), in the client area. The Sound buttons are at their hidden
// places, 160 below where they show.
constexpr std::array<Place, FrmCalculator::kUnitCount> kOptConvPlaces{{
    {24, 120, 57, 17}, {80, 120, 73, 17}, {152, 120, 41, 17},  // Bpm Seconds Hz
    {56, 232, 49, 17}, {128, 232, 49, 17},                     // dBspl Pa
    {56, 272, 49, 17}, {128, 272, 49, 17},                     // dBm Watts
    {56, 312, 49, 17}, {128, 312, 49, 17},                     // dBu Vu
    {56, 336, 49, 17}, {128, 336, 49, 17},                     // dBV V
}};

struct LabelPlace {
    int x, y;
    const char* caption;
};

// The unit buttons of each panel lie in a borderless frame just around
// them, which names them as a group.
constexpr QRect kMusicalUnits(24, 120, 169, 17);
constexpr QRect kSoundUnits(56, 232, 121, 121);

constexpr std::array<LabelPlace, 6> kLabels{{
    {24, 64, "Number of bars"},
    {112, 64, "Beats per bar"},
    {24, 216, "Sound pressure conversion"},
    {24, 256, "Milliwatt conversion"},
    {24, 296, "Voltage conversion"},
    {320, 224, "For help topics press F1"},
}};

}  // namespace

void FrmCalculator::BuildControls() {
    // A fixed font keeps the pixel layout whatever the desktop's font is.
    m_Client->setFont(QFont("DejaVu Sans Condensed", 8));
    // The frames come first so that every other control lies above them.
    m_shpMusical = new forms::Shape(m_Client, QRect(8, 40, 201, 177), kFrameColour);
    m_shpSnd = new forms::Shape(m_Client, QRect(8, 200, 201, 177), kFrameColour);
    m_shpSnd->hide();
    // Before the labels, which lie above them where they overlap.
    m_MusicalUnits = new forms::OptionFrame(m_Client, kMusicalUnits, "Musical units");
    m_SoundUnits = new forms::OptionFrame(m_Client, kSoundUnits, "Sound units");
    for (size_t i = 0; i < kLabels.size(); ++i)
        m_Lbl[i] = new forms::Label(m_Client, kLabels[i].x, kLabels[i].y, kLabels[i].caption);
    for (const convert::Unit& unit : convert::kUnits) {
        const Place& p = kOptConvPlaces[static_cast<size_t>(unit.index)];
        forms::OptionFrame* frame = unit.index < 3 ? m_MusicalUnits : m_SoundUnits;
        forms::OptionButton* button = m_OptConv.Add(static_cast<int16_t>(unit.index), frame, unit.caption);
        button->setGeometry(QRect(p.x, p.y, p.width, p.height).translated(-frame->pos()));
        if (!unit.tooltip.empty()) forms::SetToolTipText(*button, unit.tooltip);
    }
    m_OptConv.Button(0)->setChecked(true);  // the design's selection: no Click, nothing loaded yet
    BuildMusicalPanel();
    BuildSoundPanel();
}

void FrmCalculator::BuildMusicalPanel() {
    for (int16_t i = 0; i < 2; ++i) {
        auto* box = new forms::TextBox(i, m_Client);
        box->setGeometry(i == 0 ? 24 : 112, 80, 61, 24);
        box->SetText("1");
        box->SetTag("1");
        box->SetAlignment(forms::TextBox::kRightJustify);
        box->SetMaxLength(4);
        m_TxtValue[static_cast<size_t>(i)] = box;
    }
    m_CmbConv = new forms::DropDownList(m_Client, {"Normal note", "Double note", "Triplet note"});
    m_CmbConv->setGeometry(24, 144, 169, 21);
    // What a screen reader calls the boxes and the list: the labels above
    // the boxes, and a name for the list, which has no label.
    Lbl(0)->setBuddy(TxtValue(0));
    Lbl(1)->setBuddy(TxtValue(1));
    // A list is named by a label tied to it; this one has none on the
    // screen, so a hidden label carries its name.
    auto* listName = new QLabel("Note type", m_Client);
    listName->hide();
    listName->setBuddy(m_CmbConv);
}

void FrmCalculator::BuildSoundPanel() {
    for (int16_t i = 2; i <= 4; ++i) Lbl(i)->hide();
    m_SoundUnits->hide();
}

// Tab goes through the Musical panel as it reads (each signature button
// right after its box), then the Sound panel's buttons, then the display
// and the keypad, whose keys come in their own reading order.
void FrmCalculator::SetTabOrder() {
    QWidget* const order[] = {TxtValue(0), w32::WidgetOf(keypad::controls::State().g_SigButton0), TxtValue(1),
                              w32::WidgetOf(keypad::controls::State().g_SigButton1), OptConv(0), OptConv(1), OptConv(2),
                              m_CmbConv, OptConv(3), OptConv(4), OptConv(5), OptConv(6),
                              OptConv(7), OptConv(8), OptConv(9), OptConv(10)};
    for (size_t i = 1; i < std::size(order); ++i) {
        if (order[i - 1] != nullptr && order[i] != nullptr) QWidget::setTabOrder(order[i - 1], order[i]);
    }
    PutDisplayBeforeKeys();
}

// Backspace, the first key Tab reaches, comes right after the display.
void FrmCalculator::PutDisplayBeforeKeys() {
    const keypad::controls::ControlsState& keypad = keypad::controls::State();
    QWidget* display = w32::WidgetOf(keypad.m_DisplayHandle);
    for (w32::HWND key : keypad.m_KeyHandles) {
        QWidget* widget = w32::WidgetOf(key);
        if (display == nullptr || widget == nullptr || w32::GetWindowLongA(key, w32::GWL_ID) != engine::keys::kBackspace)
            continue;
        // Qt orders only after a control that takes the focus.
        QWidget* before = widget->previousInFocusChain();
        while (before != widget && (before->focusPolicy() & Qt::TabFocus) == 0) before = before->previousInFocusChain();
        QWidget::setTabOrder(before, display);
        return;
    }
}

}  // namespace tembrix::app
