// The Delay Times window: the delay-time table for the value on the
// calculator's display, kept current as the display and the Musical panel
// inputs change, with Copy of the selected cells or the whole table.
#pragma once

#include <QWidget>

#include <functional>
#include <string>

#include "convert/delay_table.h"

class QLabel;
class QTableWidget;

namespace tembrix::app {

class DelayTimesWindow : public QWidget {
    Q_OBJECT
public:
    // `read` gives the display and the panel inputs as they stand.
    explicit DelayTimesWindow(std::function<convert::DelaySource()> read);

    // Something the table depends on may have changed: the table is
    // recomputed once the event that changed it is over, so a conversion
    // that sets the display before its unit is seen whole.
    void ScheduleRefresh();
    void Refresh();

    // The selected cells, tab-separated, one line per row; the whole table
    // with its captions when nothing is selected.
    std::string SelectionText() const;
    void CopySelection();
    void CopyTable();

    QTableWidget* Table() const { return m_Table; }
    QString Caption() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<convert::DelaySource()> m_Read;
    convert::DelayTable m_Shown;
    bool m_RefreshPending = false;
    QLabel* m_Caption = nullptr;
    QTableWidget* m_Table = nullptr;
};

}  // namespace tembrix::app
