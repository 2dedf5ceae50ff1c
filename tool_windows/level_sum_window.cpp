// The window keeps the rows' levels as numbers beside the list, row for
// row, so an edit that does not read as a level can go back to the last
// good one, and a pasted column goes in as one insertion of texts.
#include "tool_windows/level_sum_window.h"

#include <QClipboard>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

#include "tool_windows/tool_window.h"
#include "tools/level_sum.h"

namespace tembrix::tool_windows {

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

// "90 dB", "-3.5 dB": the level as a plain decimal.
QString RowText(double db) { return Text(ToText(engine::FromDouble(db).value)) + " dB"; }

QString SumText(std::optional<double> db) { return db ? Text(tools::LevelText(*db)) + " dB" : QString("- dB"); }

QLabel* Readout(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setAccessibleName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QPushButton* Button(QWidget* parent, const char* text, const char* name) {
    auto* button = new QPushButton(text, parent);
    button->setAccessibleName(name);
    return button;
}

}  // namespace

LevelSumWindow::LevelSumWindow(std::function<bool(double)> useLevel) : m_UseLevel(std::move(useLevel)) {
    setWindowTitle("Level Sum");
    BuildList();
    BuildEqualSources();
    QWidget* const order[] = {m_Level, m_Add, m_List, m_Remove, m_Paste, m_Clear, m_Use, m_Each, m_Count};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
    ShowSums();
    ShowEqualSources();
    CloseOnEscape(*this);  // an open row editor takes Escape to cancel the edit
    setMinimumWidth(360);
    m_Level->setFocus();  // where the window opens
}

void LevelSumWindow::BuildList() {
    auto* layout = new QVBoxLayout(this);
    auto* entry = new QHBoxLayout;
    m_Level = new QLineEdit(this);
    m_Level->setAccessibleName("Level to add in dB");
    auto* levelLabel = new QLabel("&Level (dB):", this);
    levelLabel->setBuddy(m_Level);
    m_Add = Button(this, "&Add", "Add the level");
    entry->addWidget(levelLabel);
    entry->addWidget(m_Level);
    entry->addWidget(m_Add);
    layout->addLayout(entry);

    m_List = new QListWidget(this);
    m_List->setAccessibleName("Levels");
    m_List->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_List->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::SelectedClicked);
    m_List->installEventFilter(this);
    m_Remove = Button(this, "&Remove", "Remove the selected levels");
    m_Paste = Button(this, "&Paste", "Paste a column of levels");
    m_Clear = Button(this, "&Clear", "Clear the list");
    auto* rows = new QGridLayout;
    rows->addWidget(m_List, 0, 0, 4, 1);
    rows->addWidget(m_Remove, 0, 1);
    rows->addWidget(m_Paste, 1, 1);
    rows->addWidget(m_Clear, 2, 1);
    rows->setRowStretch(3, 1);
    layout->addLayout(rows);

    auto* sums = new QFormLayout;
    m_UncorrelatedSum = Readout(this, "Uncorrelated sum");
    m_InPhaseSum = Readout(this, "In-phase sum");
    m_Use = Button(this, "&Use", "Use the uncorrelated sum");
    sums->addRow("Uncorrelated sum:", m_UncorrelatedSum);
    sums->addRow("In-phase sum:", m_InPhaseSum);
    sums->addRow(m_Use);
    layout->addLayout(sums);

    connect(m_Add, &QPushButton::clicked, this, [this] { AddTyped(); });
    connect(m_Level, &QLineEdit::returnPressed, this, [this] { AddTyped(); });
    connect(m_Remove, &QPushButton::clicked, this, [this] { RemoveSelected(); });
    connect(m_Paste, &QPushButton::clicked, this,
            [this] { PasteLevels(QGuiApplication::clipboard()->text(QClipboard::Clipboard)); });
    connect(m_Clear, &QPushButton::clicked, this, [this] { ClearLevels(); });
    connect(m_Use, &QPushButton::clicked, this, [this] { Use(); });
    connect(m_List, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { ItemEdited(item); });
}

void LevelSumWindow::BuildEqualSources() {
    auto* group = new QGroupBox("Equal sources", this);
    auto* form = new QFormLayout(group);
    m_Each = new QLineEdit("90", this);
    m_Each->setAccessibleName("Level of each source in dB");
    m_Count = new QLineEdit("2", this);
    m_Count->setAccessibleName("Number of sources");
    m_EqualSum = Readout(this, "Sum of the equal sources");
    m_EqualSum->setWordWrap(true);
    form->addRow("Le&vel of each (dB):", m_Each);
    form->addRow("&Number of sources:", m_Count);
    form->addRow("Sum:", m_EqualSum);
    m_Message = Readout(this, "Message");
    m_Message->setWordWrap(true);
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->addWidget(group);
    layout->addWidget(m_Message);
    for (QLineEdit* box : {m_Each, m_Count}) connect(box, &QLineEdit::textChanged, this, [this] { ShowEqualSources(); });
}

// One insertion for all the rows, and the new last row scrolled into view:
// the list lays its rows out once, however many come.
void LevelSumWindow::AddLevels(const std::vector<double>& levels) {
    if (levels.empty()) return;
    EndEdit();
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(levels.size()));
    for (double db : levels) texts.append(RowText(db));
    const int first = m_List->count();
    {
        const QSignalBlocker quiet(m_List);
        m_List->addItems(texts);
        for (int row = first; row < m_List->count(); ++row)
            m_List->item(row)->setFlags(m_List->item(row)->flags() | Qt::ItemIsEditable);
    }
    m_Levels.insert(m_Levels.end(), levels.begin(), levels.end());
    m_List->scrollToItem(m_List->item(m_List->count() - 1));
}

// A row's open editor ends as it does when it loses the focus: its text is
// taken as an edit, or refused with the reason.
void LevelSumWindow::EndEdit() {
    QWidget* editor = m_List->indexWidget(m_List->currentIndex());
    if (!editor) return;
    emit m_List->itemDelegate()->commitData(editor);
    emit m_List->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// A refused text stays in the box, selected, so the next key replaces it.
void LevelSumWindow::AddTyped() {
    const tools::LevelRead level = tools::ReadLevel(m_Level->text().toStdString());
    m_Level->setFocus(Qt::OtherFocusReason);
    if (!level.db) {
        m_Message->setText(Text(level.reason));
        m_Level->selectAll();
        return;
    }
    AddLevels({*level.db});
    m_Level->clear();
    m_Message->clear();
    ShowSums();
}

void LevelSumWindow::PasteLevels(const QString& text) {
    const tools::LevelColumn column = tools::ReadLevelColumn(text.toStdString());
    AddLevels(column.levels);
    const int added = static_cast<int>(column.levels.size());
    QString message = added == 0 ? QString("The clipboard holds no levels.")
                      : added == 1 ? QString("Pasted 1 level.")
                                   : QString("Pasted %1 levels.").arg(added);
    if (column.unreadable == 1) message += " 1 line was not a level and was left out.";
    if (column.unreadable > 1) message += QString(" %1 lines were not levels and were left out.").arg(column.unreadable);
    m_Message->setText(message);
    ShowSums();
}

// From the last selected row up, so each row number still holds.
void LevelSumWindow::RemoveSelected() {
    EndEdit();
    std::vector<int> rows;
    for (const QModelIndex& index : m_List->selectionModel()->selectedIndexes()) rows.push_back(index.row());
    std::sort(rows.begin(), rows.end(), std::greater<>());
    for (int row : rows) {
        delete m_List->takeItem(row);
        m_Levels.erase(m_Levels.begin() + row);
    }
    m_Message->clear();
    ShowSums();
}

void LevelSumWindow::ClearLevels() {
    EndEdit();
    m_List->clear();
    m_Levels.clear();
    m_Message->clear();
    ShowSums();
}

// An edit that reads as a level replaces the row's level and is shown the
// way every row is; any other text gives the last good level back.
void LevelSumWindow::ItemEdited(QListWidgetItem* item) {
    const tools::LevelRead level = tools::ReadLevel(item->text().toStdString());
    const int row = m_List->row(item);
    if (row < 0 || static_cast<size_t>(row) >= m_Levels.size()) return;
    double& db = m_Levels[static_cast<size_t>(row)];
    const QSignalBlocker quiet(m_List);
    if (level.db) {
        db = *level.db;
        m_Message->clear();
    } else {
        m_Message->setText(Text(level.reason));
    }
    item->setText(RowText(db));
    ShowSums();
}

void LevelSumWindow::ShowSums() {
    const std::optional<tools::LevelSums> sums = tools::SumLevels(m_Levels);
    m_Uncorrelated = sums ? std::optional<double>(sums->uncorrelated) : std::nullopt;
    m_UncorrelatedSum->setText(SumText(m_Uncorrelated));
    m_InPhaseSum->setText(SumText(sums ? std::optional<double>(sums->inPhase) : std::nullopt));
    m_Use->setEnabled(sums.has_value());
    m_Remove->setEnabled(m_List->count() > 0);
    m_Clear->setEnabled(m_List->count() > 0);
}

void LevelSumWindow::ShowEqualSources() {
    const tools::EqualSources sum = tools::EqualSourcesFor(m_Each->text().toStdString(), m_Count->text().toStdString());
    m_EqualSum->setText(sum.db ? SumText(sum.db) : Text(sum.reason));
}

void LevelSumWindow::Use() {
    if (!m_Uncorrelated) return;
    if (!m_UseLevel(*m_Uncorrelated)) ShowCalculatorFailure(*m_Message);
}

// In the list, Delete removes the selected rows and Paste pastes a column.
bool LevelSumWindow::eventFilter(QObject* watched, QEvent* event) {
    // A row being edited has keys of its own: they go to its editor, not here.
    if (watched == m_List && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            RemoveSelected();
            return true;
        }
        if (key->matches(QKeySequence::Paste)) {
            PasteLevels(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tembrix::tool_windows
