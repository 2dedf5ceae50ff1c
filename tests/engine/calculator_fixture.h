// A window-less calculator for the engine tests: the fake display and
// clipboard, and a runner for key sequences.
#pragma once

#include <string>
#include <string_view>

#include "engine/calculator.h"
#include "tests/support/fake_display.h"

namespace tembrix::test {

using testing::FakeClipboard;
using testing::FakeDisplay;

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
