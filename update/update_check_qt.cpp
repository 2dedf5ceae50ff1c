/*
 * Carries an update check from a click or the schedule to its outcome. A background download and a
 * deadline timer are started together, and whichever reports first leads to Finish, which judges
 * the bytes and stamps the check. Abandon ends this for good.
 */
#include "update/update_check_qt.h"

#include <string_view>
#include <utility>

namespace tembrix::update {

UpdateCheck::UpdateCheck(engine::CalculatorState& state, settings::SettingsStore& store, UpdateUi& ui,
                         UpdateSource source)
    : m_State(state), m_Store(store), m_Ui(ui), m_Source(std::move(source)) {
    m_Deadline.setSingleShot(true);
    // Empty bytes fail the record's 524-byte size test, so a time-out ends as no update.
    connect(&m_Deadline, &QTimer::timeout, this, [this] { Finish({}); });
}

UpdateCheck::~UpdateCheck() { Abandon(); }

void UpdateCheck::MnuCheckUpdateClick() {
    if (m_Abandoned || m_Manual) return;
    m_Manual = true;
    m_Ui.SetWaitCursor(true);
    // A click during a scheduled check joins it: m_Manual alone makes Finish show the result.
    if (!Running()) CheckForUpdate();
}

void UpdateCheck::ScheduledCheck() {
    if (m_Abandoned || Running() || !ScheduledCheckDue(m_State, settings::Now())) return;
    CheckForUpdate();
}

void UpdateCheck::Abandon() {
    m_Abandoned = true;
    m_Deadline.stop();
    m_Download.reset();
    // The exchange keeps a second call, such as the destructor's, from resetting the cursor again.
    if (std::exchange(m_Manual, false)) m_Ui.SetWaitCursor(false);
}

void UpdateCheck::CheckForUpdate() {
    emit Started();
    m_Download = std::make_unique<AutoUpdate::BackgroundDownload>(
        m_Source.address, m_Source.timeouts, this, [this](std::vector<uint8_t> bytes) { Finish(bytes); });
    m_Deadline.start(m_Source.timeouts.transfer + kDeadlineMargin);
}

// The steps after the download, in their order: the offer, the stamp
// (whatever the outcome), then the manual command's "No Update" box with the
// wait cursor still up.
void UpdateCheck::Finish(const std::vector<uint8_t>& bytes) {
    m_Deadline.stop();
    // Cancels a download the deadline overtook, so its late outcome cannot call Finish again.
    m_Download.reset();
    const bool manual = std::exchange(m_Manual, false);
    const bool offered =
        update::OfferUpdate(m_Ui, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    m_State.m_LastAutoCheck = settings::Now();
    m_Store.Changed(m_State, settings::SettingKey::LastAutoCheck);
    if (manual) {
        if (!offered) m_Ui.ShowNoUpdate();
        m_Ui.SetWaitCursor(false);
    }
    emit Ended(offered);
}

}  // namespace tembrix::update
