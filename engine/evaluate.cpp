// The keys that compute: binary operators, the immediate functions and "=".
// The calculator is a left-to-right chain: slot 0 holds the first operand
// (and the last result), slot 1 the second, m_OperandIndex the slot that the
// displayed number goes to next.
#include "engine/calculator.h"
#include "engine/key_codes.h"
#include "engine/operations.h"

namespace tembrix::engine {

void Calculator::EnterOperator(int32_t op) {
    DecimalResult d = ParseDecimal(ReadDisplay());
    if (!d.ok()) {
        ShowError(d.status);  // nothing is stored, the pending operation stays
        return;
    }
    m_State.m_Operands[m_State.m_OperandIndex] = d.value;
    m_State.m_NewEntry = true;
    // Evaluate handles its own failure; after one the new operator is still
    // taken and the index still moves on (from 1 to 0).
    if (m_State.m_OperandIndex == 1) Evaluate();
    m_State.m_Operator = op;
    m_State.m_OperandIndex = static_cast<uint8_t>((m_State.m_OperandIndex + 1) % 2);
}

void Calculator::Evaluate() {
    auto& slots = m_State.m_Operands;
    if (IsEmpty(slots[0]) || IsEmpty(slots[1])) return;  // nothing to compute yet
    ValueResult r = Operate(m_State.m_Operator, slots[0], slots[1]);
    if (!r.ok()) {
        ShowError(r.status);  // operands and index keep their values
        return;
    }
    slots[0] = r.value;
    ShowValue(r.value);
    m_State.m_HasPoint = ReadDisplay().find('.') != std::string::npos;
    m_State.m_OperandIndex = 0;
}

// An immediate function works on the displayed number alone and replaces the
// pending operation. It starts no new entry: a digit typed next is appended
// to the result.
Status Calculator::ImmediateFunction(int16_t key, const std::string& text) {
    m_State.m_Operator = key;  // taken even when the text does not convert
    DecimalResult d = ParseDecimal(text);
    if (!d.ok()) return d.status;
    m_State.m_Operands[0] = d.value;
    if (key == keys::kRound)
        m_State.m_Operands[1] = m_State.m_RoundDigits;  // the 16-bit integer itself
    else
        m_State.m_Operands[1] = d.value;  // unused, but an empty slot would stop Evaluate
    Evaluate();
    return Status::Ok;
}

Status Calculator::Equals(const std::string& text) {
    // With index 0 (after "=" or before any operator) nothing is stored, so
    // the last operation repeats on the result with the old second operand.
    if (!text.empty() && m_State.m_OperandIndex == 1) {
        DecimalResult d = ParseDecimal(text);
        if (!d.ok()) return d.status;
        m_State.m_Operands[1] = d.value;
    }
    Evaluate();
    if (m_State.m_EqualsMode == 1) {
        // "Auto Round" rounds what is shown, not slot 0. After a failed
        // evaluation the display holds its description, which fails to
        // convert in turn; m_HasPoint then keeps its value.
        DecimalResult shown = ParseDecimal(ReadDisplay());
        if (!shown.ok()) return shown.status;
        DecimalResult rounded = RoundPlaces(shown.value, m_State.m_RoundDigits);
        if (!rounded.ok()) return rounded.status;
        m_Display.SetDisplayText(ToText(rounded.value));
    }
    m_State.m_HasPoint = false;
    return Status::Ok;
}

}  // namespace tembrix::engine
