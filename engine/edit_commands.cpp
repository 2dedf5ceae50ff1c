// Copy and Paste of the Edit menu. Neither tests the keypad lock.
#include "engine/calculator.h"

namespace tembrix::engine {

// The clipboard gets the number in normalized form («12.50» as typed copies
// as «12.5», «0.» as «0»). It is emptied first: a display that holds no
// number (an empty entry, a failure description) leaves it empty and reports
// the failure like a key would, so a later Paste can never bring back an
// older number as if it were this one.
void Calculator::Copy(Clipboard& clipboard) {
    clipboard.Empty();
    DecimalResult d = ParseDecimal(ReadDisplay());
    if (!d.ok()) {
        ShowError(d.status);
        return;
    }
    clipboard.SetText(ToText(d.value));
}

// The pasted number takes the place of the current operand and cancels a
// pending new entry, so a digit typed next is appended to it. A text that is
// not a number changes nothing; a number beyond the decimal range (1E30) is
// reported as an overflow, because the user did paste a number.
void Calculator::Paste(const Clipboard& clipboard) {
    const DecimalResult pasted = ParseDecimal(clipboard.GetText());
    if (pasted.status == Status::ConversionFailure) return;
    if (StoreOperand(pasted)) m_State.m_NewEntry = false;
}

// Unlike Paste, a constant leaves a pending new entry pending: after "2 +"
// the constant fills the second operand and "=" uses it, while a digit
// starts a new entry that replaces it. Our tables always convert; a text
// that does not is reported rather than ignored.
void Calculator::LoadConstant(std::string_view valueText) { StoreOperand(ParseDecimal(valueText)); }

// A converted text into the current operand, shown on the display; a failed
// conversion is shown instead and nothing is stored.
bool Calculator::StoreOperand(const DecimalResult& d) {
    if (!d.ok()) {
        ShowError(d.status);
        return false;
    }
    Value& slot = m_State.m_Operands[m_State.m_OperandIndex];
    slot = d.value;
    ShowValue(slot);
    return true;
}

}  // namespace tembrix::engine
