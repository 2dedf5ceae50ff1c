#include "tools/typed_entry.h"

#include "engine/key_codes.h"

namespace tembrix::tools {

bool TypeNewEntry(engine::Calculator& calc, const engine::Decimal& value) {
    engine::CalculatorState& state = calc.state();
    if (state.m_ErrorLock) return false;
    // The state an operator leaves behind: the next key empties the display
    // and no point has been typed yet, so "." and the digits after it go in
    // as typed ones do.
    state.m_NewEntry = true;
    state.m_HasPoint = false;
    const bool negative = value.negative() && !value.IsZero();
    for (char key : ToText(negative ? Negate(value) : value)) calc.OnKeyExecute(static_cast<int16_t>(key));
    if (negative) calc.OnKeyExecute(engine::keys::kSign);
    return true;
}

}  // namespace tembrix::tools
