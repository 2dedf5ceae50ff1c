// The sample-rate choice of the Delay Times and Samples windows: a list of
// the offered rates, each item's data its rate in Hz.
#pragma once

#include <cstdint>

class QComboBox;
class QWidget;

namespace tembrix::tool_windows {

QComboBox* MakeSampleRateBox(QWidget* parent, int32_t sampleRateHz);
// Selects `sampleRateHz` without the box's change signal; a rate the list
// does not offer selects nothing.
void ShowSampleRate(QComboBox& box, int32_t sampleRateHz);
int32_t SampleRateAt(const QComboBox& box, int index);

}  // namespace tembrix::tool_windows
