// What the main window tells a screen reader by itself. Qt 6.4 has no
// announcement event and no live regions, and Orca speaks a text change
// only of the object with the focus, and only as the echo of typing; so
// the display's new text is said through an announcer, which Orca hears as
// a notification wherever the focus is: a key, a unit button, a box, the
// list or the display itself.
#include <QTimer>

#include "app/frm_calculator.h"
#include "engine/key_codes.h"
#include "keypad/controls.h"

namespace tembrix::app {

namespace {
// A digit or the point only extends the number being typed, which the
// screen reader has just echoed as the key.
bool IsNumberEntry(int16_t key) { return (key >= '0' && key <= '9') || key == engine::keys::kPoint; }
}  // namespace

void FrmCalculator::ExecuteKey(int16_t key, const std::function<void()>& run) {
    const bool was = m_DisplayQuiet;
    m_DisplayQuiet = IsNumberEntry(key);
    run();
    m_DisplayQuiet = was;
}

void FrmCalculator::OnKeyExecute(int16_t key) {
    ExecuteKey(key, [&] { m_Calc.OnKeyExecute(key); });
}

void FrmCalculator::OnSetDisplayText(std::string_view text) {
    const bool was = m_DisplayQuiet;
    m_DisplayQuiet = true;
    m_Display.SetDisplayText(text);
    m_DisplayQuiet = was;
}

// Several changes in one handler (a conversion writes the display more than
// once) are said once, as the last one left it.
void FrmCalculator::DisplayChanged() {
    if (m_DisplayQuiet || m_AnnouncePending || m_Unloaded) return;
    m_AnnouncePending = true;
    QTimer::singleShot(0, this, [this] { AnnounceDisplay(); });
}

void FrmCalculator::AnnounceDisplay() {
    m_AnnouncePending = false;
    if (!m_Unloaded) m_Announcer->Say(keypad::controls::GetDisplayText());
}

}  // namespace tembrix::app
