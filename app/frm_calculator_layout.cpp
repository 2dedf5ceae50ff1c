// The controls of FrmCalculator at their places in the client area.
#include <QFont>

#include "app/frm_calculator.h"
#include "convert/units.h"

namespace tembrix {

namespace {

constexpr uint32_t kFrameColour = 0x808080;

struct Place {
    int x, y, width, height;
};

// OptConv(0..10). The Sound buttons are at their hidden places, 160 below
// where they show.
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
    for (size_t i = 0; i < kLabels.size(); ++i)
        m_Lbl[i] = new forms::Label(m_Client, kLabels[i].x, kLabels[i].y, kLabels[i].caption);
    for (const Unit& unit : kUnits) {
        const Place& p = kOptConvPlaces[static_cast<size_t>(unit.index)];
        forms::OptionButton* button = m_OptConv.Add(static_cast<int16_t>(unit.index), m_Client, unit.caption);
        button->setGeometry(p.x, p.y, p.width, p.height);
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
}

void FrmCalculator::BuildSoundPanel() {
    for (int16_t i = 2; i <= 4; ++i) Lbl(i)->hide();
    for (int16_t i = 3; i < kUnitCount; ++i) OptConv(i)->hide();
}

}  // namespace tembrix
