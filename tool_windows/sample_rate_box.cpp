#include "tool_windows/sample_rate_box.h"

#include <QComboBox>
#include <QSignalBlocker>

#include "constants/tool_ranges.h"
#include "tools/samples.h"

namespace tembrix::tool_windows {

QComboBox* MakeSampleRateBox(QWidget* parent, int32_t sampleRateHz) {
    auto* box = new QComboBox(parent);
    for (int32_t rate : constants::kSampleRates) box->addItem(QString::fromStdString(tools::SampleRateText(rate)), rate);
    box->setAccessibleName("Sample rate");
    ShowSampleRate(*box, sampleRateHz);
    return box;
}

void ShowSampleRate(QComboBox& box, int32_t sampleRateHz) {
    const QSignalBlocker quiet(box);
    box.setCurrentIndex(box.findData(sampleRateHz));
}

int32_t SampleRateAt(const QComboBox& box, int index) { return box.itemData(index).toInt(); }

}  // namespace tembrix::tool_windows
