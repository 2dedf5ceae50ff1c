// A window-less calculator for the engine tests: a display and a clipboard
// that are plain strings, and a runner for key sequences.
#pragma once

#include <string>
#include <string_view>

#include "engine/calculator.h"

namespace tembrix::test {

struct FakeDisplay : engine::Display {
    std::string text = "0";  // the display window starts with "0"
    int beeps = 0;
    std::string GetDisplayText() const override { return text.substr(0, 32); }
    void SetDisplayText(std::string_view t) override { text = t; }
    void Beep() override { ++beeps; }
};

struct FakeClipboard : engine::Clipboard {
    std::string text;
    int writes = 0;
    std::string GetText() const override { return text; }
    void SetText(std::string_view t) override {
        text = t;
        ++writes;
    }
};

struct Rig {
    FakeDisplay display;
    FakeClipboard clipboard;
    engine::Calculator calc{display};

    Rig(int16_t roundDigits = 3, int16_t equalsMode = 0) {
        calc.state().m_RoundDigits = roundDigits;
        calc.state().m_EqualsMode = equalsMode;
    }

    // Every character is the key with that code ("\a" Clear, "\b" Backspace,
    // "\r" Enter), except 'C' (Copy) and 'V' (Paste), which have no key.
    Rig& Keys(std::string_view keys) {
        for (char k : keys) {
            if (k == 'C')
                calc.Copy(clipboard);
            else if (k == 'V')
                calc.Paste(clipboard);
            else
                calc.OnKeyExecute(static_cast<unsigned char>(k));
        }
        return *this;
    }

    const engine::CalculatorState& state() const { return calc.state(); }
};

}  // namespace tembrix::test
