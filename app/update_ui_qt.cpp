#include "app/update_ui_qt.h"

#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <QWidget>

#include "tool_windows/tool_window.h"

namespace tembrix::app {

namespace {
// A message box fixes its size as it shows: it follows the rule of every
// fixed window.
int ExecBox(QMessageBox& box) {
    box.setWindowIcon(tool_windows::ProgramIcon());
    tool_windows::FollowFillStates(box);
    return box.exec();
}
}  // namespace

UpdateUiQt::UpdateUiQt(QWidget* parent, shell::UrlOpener& opener) : m_Parent(parent), m_Opener(opener) {}

UpdateUiQt::~UpdateUiQt() { SetWaitCursor(false); }

bool UpdateUiQt::AskUpdateFound() {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Update Found"),
                    QStringLiteral("There is a new update for this product. Do you want to download this update now?"),
                    QMessageBox::Yes | QMessageBox::No, m_Parent);
    box.setDefaultButton(QMessageBox::Yes);
    return ExecBox(box) == QMessageBox::Yes;
}

void UpdateUiQt::ShowNoUpdate() {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("No Update"),
                    QStringLiteral("There is no current update. Please try again later."), QMessageBox::Ok,
                    m_Parent);
    ExecBox(box);
}

// The override cursor is a stack: pushing it twice would need two restores,
// so only a change of state touches it.
void UpdateUiQt::SetWaitCursor(bool wait) {
    if (wait == m_Waiting) return;
    m_Waiting = wait;
    if (wait)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void UpdateUiQt::OpenUrl(std::string_view url) { m_Opener.Open(url); }  // a failed launch is not reported

}  // namespace tembrix::app
