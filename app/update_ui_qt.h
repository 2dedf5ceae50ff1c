// The update check's desktop on Qt: its two message boxes over the main
// window, the wait cursor, and the desktop's URL opener.
#pragma once

#include <string_view>

#include "platform/shell/url_opener.h"
#include "update/update_ui.h"

class QWidget;

namespace tembrix::app {

class UpdateUiQt final : public update::UpdateUi {
public:
    // The boxes open over parent, the main window.
    explicit UpdateUiQt(QWidget* parent, shell::UrlOpener& opener = shell::DesktopUrlOpener());
    ~UpdateUiQt() override;

    bool AskUpdateFound() override;
    void ShowNoUpdate() override;
    void SetWaitCursor(bool wait) override;
    void OpenUrl(std::string_view url) override;

private:
    QWidget* m_Parent;
    shell::UrlOpener& m_Opener;
    bool m_Waiting = false;  // the override cursor is ours to restore
};

}  // namespace tembrix::app
