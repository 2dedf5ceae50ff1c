#include "app/sample_rate_box.h"

#include <QComboBox>
#include <QSignalBlocker>

#include "constants/tool_ranges.h"
#include "convert/samples.h"

namespace tembrix::app {

QComboBox* MakeSampleRateBox(QWidget* parent, int32_t sampleRateHz) {
    auto* box = new QComboBox(parent);
    for (int32_t rate : constants::kSampleRates) box->addItem(QString::fromStdString(convert::SampleRateText(rate)), rate);
    box->setAccessibleName("Sample rate");
    ShowSampleRate(*box, sampleRateHz);
    return box;
}

void ShowSampleRate(QComboBox& box, int32_t sampleRateHz) {
    const QSignalBlocker quiet(box);
    box.setCurrentIndex(box.findData(sampleRateHz));
}

// Index -1, meaning no selection, has no data and gives 0.
int32_t SampleRateAt(const QComboBox& box, int index) { return box.itemData(index).toInt(); }

}  // namespace tembrix::app
