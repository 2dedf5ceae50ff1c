// The Delay Times window: the delay-time table for the value on the
// calculator's display, kept current as the display and the Musical panel
// inputs change, with Copy of the selected cells or the whole table. The
// lengths show in samples too, at the sample rate the Samples window shares.
#pragma once

#include <QWidget>

#include <functional>
#include <string>

#include "tools/delay_table.h"

class QComboBox;
class QLabel;
class QTableWidget;

namespace tembrix::tool_windows {

class DelayTimesWindow : public QWidget {
    Q_OBJECT
public:
    // `read` gives the display and the panel inputs as they stand;
    // `rateChosen` hears of a sample rate chosen here.
    DelayTimesWindow(std::function<tools::DelaySource()> read, int32_t sampleRateHz,
                     std::function<void(int32_t)> rateChosen);

    // A rate chosen elsewhere: shown and used, without calling back.
    void SetSampleRate(int32_t sampleRateHz);
    int32_t SampleRate() const { return m_SampleRateHz; }

    // Something the table depends on may have changed: the table is
    // recomputed once the event that changed it is over, so a conversion
    // that sets the display before its unit is seen whole.
    void ScheduleRefresh();
    void Refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RateBoxChanged(int index);
    // The selected cells, tab-separated, one line per row; the whole table
    // with its captions when nothing is selected.
    std::string SelectionText() const;
    void CopySelection();
    void CopyTable();

    std::function<tools::DelaySource()> m_Read;
    std::function<void(int32_t)> m_RateChosen;
    int32_t m_SampleRateHz;
    tools::DelayTable m_Shown;
    bool m_RefreshPending = false;
    QLabel* m_Caption = nullptr;
    QTableWidget* m_Table = nullptr;
    QComboBox* m_Rate = nullptr;
};

}  // namespace tembrix::tool_windows
