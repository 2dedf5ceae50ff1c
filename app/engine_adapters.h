// What the engine needs of the desktop, on the keypad's display window and
// Qt's clipboard.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/calculator.h"

namespace tembrix::app {

// The display window's text is the number; the beep is the system's.
class KeypadDisplay : public engine::Display {
public:
    std::string GetDisplayText() const override;
    void SetDisplayText(std::string_view text) override;
    void Beep() override;
    // Called after every change of the text.
    void OnChanged(std::function<void()> handler) { m_Changed = std::move(handler); }

private:
    std::function<void()> m_Changed;
};

// The system clipboard in its plain-text format.
class QtClipboard : public engine::Clipboard {
public:
    std::string GetText() const override;
    void SetText(std::string_view text) override;
    void Empty() override;
};

}  // namespace tembrix::app
