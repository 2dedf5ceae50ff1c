#include "tool_windows/delay_times_window.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include <map>

#include "tool_windows/calculator_look.h"
#include "tool_windows/sample_rate_box.h"
#include "tool_windows/tool_window.h"
#include "tools/fixed_places.h"

namespace tembrix::tool_windows {

namespace {

void SetClipboardText(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text), QClipboard::Clipboard);
}

}  // namespace

DelayTimesWindow::DelayTimesWindow(std::function<tools::DelaySource()> read, int32_t sampleRateHz,
                                   std::function<void(int32_t)> rateChosen)
    : m_Read(std::move(read)), m_RateChosen(std::move(rateChosen)), m_SampleRateHz(sampleRateHz) {
    setWindowTitle("Delay Times");
    m_Caption = new QLabel(this);
    m_Caption->setObjectName("Delay table heading");  // a screen reader hears its text
    m_Caption->setWordWrap(true);
    m_Rate = MakeSampleRateBox(this, sampleRateHz);
    auto* rateLabel = new QLabel("Sample &rate:", this);
    rateLabel->setBuddy(m_Rate);
    connect(m_Rate, &QComboBox::currentIndexChanged, this, [this](int index) { RateBoxChanged(index); });

    QStringList captions;
    for (std::string_view c : tools::kDelayColumns) captions << QString::fromUtf8(c.data(), static_cast<qsizetype>(c.size()));
    for (std::string_view c : tools::kDelaySampleColumns)
        captions << QString::fromUtf8(c.data(), static_cast<qsizetype>(c.size()));
    m_Table = new QTableWidget(0, static_cast<int>(captions.size()), this);
    m_Table->setAccessibleName("Delay times");
    m_Table->setHorizontalHeaderLabels(captions);
    m_Table->verticalHeader()->hide();
    // Some desktop styles (Adwaita-Dark) draw column captions in a dimmed
    // text colour, about 4:1 on their header; Fusion draws them in the
    // palette's own, the desktop's colours still.
    m_Table->horizontalHeader()->setStyle(&CalculatorStyle());
    m_Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_Table->setSelectionMode(QAbstractItemView::ExtendedSelection);

    auto* copy = new QPushButton("&Copy", this);
    auto* copyTable = new QPushButton("Copy &Table", this);
    connect(copy, &QPushButton::clicked, this, [this] { CopySelection(); });
    connect(copyTable, &QPushButton::clicked, this, [this] { CopyTable(); });
    // The table copies only its current cell on Ctrl+C by itself.
    m_Table->installEventFilter(this);
    auto* copyKey = new QShortcut(QKeySequence::Copy, this);
    connect(copyKey, &QShortcut::activated, this, [this] { CopySelection(); });
    CloseOnEscape(*this);

    auto* rate = new QHBoxLayout;
    rate->addWidget(rateLabel);
    rate->addWidget(m_Rate);
    rate->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(copy);
    buttons->addWidget(copyTable);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Caption);
    layout->addLayout(rate);
    layout->addWidget(m_Table);
    layout->addLayout(buttons);
    setTabOrder(m_Rate, m_Table);
    // The window opens on the table, so Ctrl+C copies at once; under
    // Adwaita-Dark a table without the focus also dims its cells to 4.4:1.
    m_Table->setFocus();
    setTabOrder(m_Table, copy);
    setTabOrder(copy, copyTable);
    Refresh();
    resize(900, 360);
}

void DelayTimesWindow::SetSampleRate(int32_t sampleRateHz) {
    m_SampleRateHz = sampleRateHz;
    ShowSampleRate(*m_Rate, sampleRateHz);
    Refresh();
}

void DelayTimesWindow::RateBoxChanged(int index) {
    m_SampleRateHz = SampleRateAt(*m_Rate, index);
    Refresh();
    if (m_RateChosen) m_RateChosen(m_SampleRateHz);
}

void DelayTimesWindow::ScheduleRefresh() {
    if (m_RefreshPending) return;
    m_RefreshPending = true;
    QMetaObject::invokeMethod(this, [this] { Refresh(); }, Qt::QueuedConnection);
}

namespace {

// "Delay times at 120.000 Bpm", with what was read when the display is in
// another unit: ", from 0.5 Seconds".
QString CaptionOf(const tools::DelayTable& table) {
    const std::string bpm = tools::HalfAwayText(tools::ExactRatio::Of(table.bpm), 3);
    const size_t from = table.read.find(", from ");
    const std::string source = from == std::string::npos ? "" : table.read.substr(from);
    return QString::fromStdString("Delay times at " + bpm + " Bpm" + source);
}

}  // namespace

// Cells are rewritten in place, so a selection survives a change of tempo.
void DelayTimesWindow::Refresh() {
    m_RefreshPending = false;
    tools::DelaySource source = m_Read();
    source.sampleRateHz = m_SampleRateHz;
    m_Shown = tools::DelayTableFor(source);
    m_Caption->setText(m_Shown.rows.empty() ? QString::fromStdString(m_Shown.reason) : CaptionOf(m_Shown));
    m_Table->setRowCount(static_cast<int>(m_Shown.rows.size()));
    for (int r = 0; r < m_Table->rowCount(); ++r) {
        const tools::DelayRow& row = m_Shown.rows[static_cast<size_t>(r)];
        const auto lengths = tools::DelayRowCells(row);
        const auto samples = tools::DelaySampleCells(row);
        for (int c = 0; c < m_Table->columnCount(); ++c) {
            QTableWidgetItem* item = m_Table->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
                m_Table->setItem(r, c, item);
            }
            const size_t at = static_cast<size_t>(c);
            item->setText(QString::fromStdString(at < lengths.size() ? lengths[at] : samples[at - lengths.size()]));
        }
    }
    // Once for the whole table: sizing the columns to their contents after
    // every cell made an update take milliseconds.
    m_Table->resizeColumnsToContents();
}

std::string DelayTimesWindow::SelectionText() const {
    const QList<QTableWidgetItem*> selected = m_Table->selectedItems();
    if (selected.isEmpty()) return tools::DelayTableText(m_Shown, true);
    std::map<int, std::map<int, std::string>> byRow;
    for (const QTableWidgetItem* item : selected) byRow[item->row()][item->column()] = item->text().toStdString();
    std::string text;
    for (const auto& [row, cells] : byRow) {
        if (!text.empty()) text += '\n';
        bool first = true;
        for (const auto& [column, cell] : cells) {
            if (!first) text += '\t';
            text += cell;
            first = false;
        }
    }
    return text;
}

bool DelayTimesWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_Table && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        CopySelection();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// An empty table copies nothing: the clipboard keeps what it held.
void DelayTimesWindow::CopySelection() {
    if (!m_Shown.rows.empty()) SetClipboardText(SelectionText());
}

void DelayTimesWindow::CopyTable() {
    if (!m_Shown.rows.empty()) SetClipboardText(tools::DelayTableText(m_Shown, true));
}

}  // namespace tembrix::tool_windows
