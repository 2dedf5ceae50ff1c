// The Level Sum window: a list of levels in dB (typed, edited in place,
// removed, or pasted as a column) and their sums as uncorrelated and as
// in-phase sources, kept current; "n equal sources" of one level; "Use"
// types the uncorrelated sum onto the calculator's display.
#pragma once

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace tembrix::tool_windows {

class LevelSumWindow : public QWidget {
    Q_OBJECT
public:
    // `useLevel` types a level onto the calculator's display; it returns
    // false when the calculator cannot take it (a failure is shown there).
    explicit LevelSumWindow(std::function<bool(double db)> useLevel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The level box's text as a new row, scrolled into view; an unreadable
    // text stays in the box, selected, with the reason shown.
    void AddTyped();
    // One level a line; unreadable lines are left out and counted. An open
    // row editor ends first, and the rows go in as one insertion.
    void PasteLevels(const QString& text);
    void RemoveSelected();
    void ClearLevels();
    void Use();
    void BuildList();
    void BuildEqualSources();
    void AddLevels(const std::vector<double>& levels);
    void EndEdit();
    void ItemEdited(QListWidgetItem* item);
    void ShowSums();
    void ShowEqualSources();

    std::function<bool(double)> m_UseLevel;
    std::vector<double> m_Levels;  // row for row of m_List
    std::optional<double> m_Uncorrelated;
    QLineEdit* m_Level = nullptr;
    QPushButton* m_Add = nullptr;
    QListWidget* m_List = nullptr;
    QPushButton* m_Remove = nullptr;
    QPushButton* m_Paste = nullptr;
    QPushButton* m_Clear = nullptr;
    QLabel* m_UncorrelatedSum = nullptr;
    QLabel* m_InPhaseSum = nullptr;
    QPushButton* m_Use = nullptr;
    QLineEdit* m_Each = nullptr;
    QLineEdit* m_Count = nullptr;
    QLabel* m_EqualSum = nullptr;
    QLabel* m_Message = nullptr;
};

}  // namespace tembrix::tool_windows
