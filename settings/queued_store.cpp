#include "settings/queued_store.h"

#include <QDir>

#include <algorithm>

#include "settings/save_queue.h"
#include "settings/settings_writer.h"

namespace tembrix::settings {
namespace {

void ReportUnsaved(const QString& path, SaveOutcome outcome, std::chrono::milliseconds bound) {
    const QString file = QDir::toNativeSeparators(path);
    // A save that is still running may yet finish: say only what is known.
    ReportSettingsProblem(outcome == SaveOutcome::Pending
                              ? QStringLiteral("%1 was not yet saved %2 s after closing; ending without waiting longer")
                                    .arg(file)
                                    .arg(std::chrono::duration_cast<std::chrono::seconds>(bound).count())
                              : QStringLiteral("the last changes of this run were not saved in %1").arg(file));
}

}  // namespace

QueuedStore::QueuedStore(const FileLayout& layout, QString path) : m_Queue(SaveQueue::Create(layout, std::move(path))) {}

QueuedStore::~QueuedStore() { m_Queue->Stop(); }

std::vector<std::optional<std::string>> QueuedStore::LoadTexts() { return m_Queue->Load(); }

void QueuedStore::SetStartingPoint(const ValueTexts& texts) { m_Queue->SetStartingPoint(texts); }

void QueuedStore::SaveChanged(const ValueTexts& texts, std::size_t key) { m_Queue->Request(texts, key); }

bool QueuedStore::SaveAndWait(const ValueTexts& texts, std::chrono::milliseconds wait) {
    const uint64_t request = m_Queue->Request(texts, std::nullopt);
    return m_Queue->WaitFor(request, wait) == SaveOutcome::Saved;
}

bool FinishPendingSaves(StoreList stores, std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    bool all = true;
    for (const QueuedStore& store : stores) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        const SaveOutcome outcome = store.m_Queue->WaitForAll(std::max(left, std::chrono::milliseconds(0)));
        if (outcome == SaveOutcome::Saved) continue;
        all = false;
        ReportUnsaved(store.m_Queue->Path(), outcome, bound);
    }
    return all;
}

}  // namespace tembrix::settings
