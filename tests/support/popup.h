// Answers a pop-up menu that a test is about to open.
#pragma once

#include <QPoint>
#include <QString>

namespace tembrix::testing {

// Chooses the entry captioned `caption` in the pop-up that is open once the
// event loop runs, or cancels the pop-up with Escape when caption is empty;
// stores where the pop-up opened in `at` unless it is null.
void ChooseInPopup(const QString& caption, QPoint* at = nullptr);

}  // namespace tembrix::testing
