// The update check as the window runs it: CheckForUpdate's download on a
// thread of its own, its outcome judged and offered (Finish) on the window's
// thread when it arrives. The manual command and the scheduled check start
// it; the window stays usable all the while.
#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/calculator.h"
#include "platform/inet/inet.h"
#include "settings/settings_store.h"
#include "update/auto_update_qt.h"
#include "update/update_check.h"
#include "update/update_ui.h"

namespace tembrix::update {

// Where the update record is fetched from and how long a fetch may take:
// the build's address and the layer's limits, or a test's own server.
struct UpdateSource {
    std::string address = update::UpdateAddress();
    inet::Timeouts timeouts{};
};

class UpdateCheck : public QObject {
    Q_OBJECT
public:
    // The time of each check goes to `store` as it ends; the state and the
    // store must outlive the check.
    UpdateCheck(engine::CalculatorState& state, settings::SettingsStore& store, UpdateUi& ui, UpdateSource source);
    ~UpdateCheck() override;

    // Help > "Check for updates": the wait cursor from now until the outcome
    // and its "No Update" box are done. While a check is in flight a second
    // request starts nothing new; it takes over the one running (so a
    // scheduled check asked for by hand gets its "No Update" box).
    void MnuCheckUpdateClick();
    // Starts a check when m_AutoCheck's interval has passed since
    // m_LastAutoCheck; it shows no "No Update" box.
    void ScheduledCheck();
    // The window is closing: the transfer is called off, the cursor
    // restored, and no box follows, now or later. Returns at once.
    void Abandon();

    bool Running() const { return m_Download != nullptr; }

    // How long after the transfer limit the check is called off: the
    // granularity of the transfer's progress callback (about a second), so
    // that a record completed in the transfer's last moment still crosses to
    // the window's thread first.
    static constexpr std::chrono::milliseconds kDeadlineMargin{1000};

signals:
    void Started();
    // m_LastAutoCheck is stamped and the boxes are done.
    void Ended(bool offered);

private:
    // Starts the download; Finish ends the check and Ended reports whether
    // an update was offered.
    void CheckForUpdate();
    // Also the end of a download that outlived the transfer time-out.
    void Finish(const std::vector<uint8_t>& bytes);

    engine::CalculatorState& m_State;
    settings::SettingsStore& m_Store;
    UpdateUi& m_Ui;
    UpdateSource m_Source;
    std::unique_ptr<AutoUpdate::BackgroundDownload> m_Download;
    // The outcome arrives kDeadlineMargin after the transfer time-out at the
    // latest, whatever the thread is stuck on (an old libcurl may still wait
    // for its name resolver).
    QTimer m_Deadline;
    bool m_Manual = false;  // the outcome is reported as the manual command's
    bool m_Abandoned = false;
};

}  // namespace tembrix::update
