// The keys that edit the number being typed: digits, the point, the sign,
// Backspace and Clear. Each reads the display text and writes it back.
#include "engine/calculator.h"

namespace tembrix::engine {

namespace {

// The display text after a conversion round trip: leading zeros and a
// trailing point vanish, a text that is not a number fails.
Result<std::string> Normalized(std::string_view text) {
    DecimalResult d = ParseDecimal(text);
    if (!d.ok()) return {"", d.status};
    return {ToText(d.value), Status::Ok};
}

}  // namespace

Status Calculator::DigitEntry(char digit, const std::string& text) {
    std::string typed = text + digit;
    if (m_State.m_HasPoint) {
        // No conversion after the point, or the zeros of «0.05» would vanish.
        m_Display.SetDisplayText(typed);
        return Status::Ok;
    }
    Result<std::string> shown = Normalized(typed);
    if (!shown.ok()) return shown.status;
    m_Display.SetDisplayText(shown.value);
    return Status::Ok;
}

// m_HasPoint keeps its value: sign change on «0.» gives «0», and a following
// 5 is appended unconverted («05»).
Status Calculator::ChangeSign(const std::string& text) {
    DecimalResult d = ParseDecimal(text);
    if (!d.ok()) return d.status;
    m_Display.SetDisplayText(ToText(Negate(d.value)));
    return Status::Ok;
}

Status Calculator::DecimalPoint(const std::string& text) {
    // A result such as 0.5 already holds a point while m_HasPoint is clear;
    // a second point there would make «0.5.», which no longer converts.
    if (m_State.m_HasPoint || text.find('.') != std::string::npos) {
        m_Display.Beep();
        return Status::Ok;
    }
    m_State.m_HasPoint = true;  // set before the conversion, and kept if it fails
    Result<std::string> shown = Normalized(text);
    if (!shown.ok()) return shown.status;
    m_Display.SetDisplayText(shown.value + ".");
    return Status::Ok;
}

Status Calculator::Backspace(const std::string& text) {
    if (text.size() == 1) {
        m_Display.SetDisplayText("0");
    } else {
        if (text.empty()) return Status::InvalidArgument;  // no last character to take away
        Result<std::string> shown = Normalized(std::string_view(text).substr(0, text.size() - 1));
        if (!shown.ok()) return shown.status;
        m_Display.SetDisplayText(shown.value);
    }
    m_State.m_HasPoint = ReadDisplay().find('.') != std::string::npos;
    return Status::Ok;
}

// Both slots are emptied and the next operand goes to slot 0 again: keeping
// index 1 here would leave a stale pending state, so that after `5+` Clear
// `3+2=` the 3 would be taken as the second operand of an empty first one and
// the 2 shown instead of 5. m_Operator stays; the next operator replaces it.
void Calculator::Clear() {
    m_State.m_HasPoint = false;
    m_State.m_Operands = {Value{}, Value{}};
    m_Display.SetDisplayText("0");
    m_State.m_ErrorLock = false;
    m_State.m_OperandIndex = 0;
}

}  // namespace tembrix::engine
