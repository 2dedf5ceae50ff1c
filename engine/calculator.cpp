#include "engine/calculator.h"

#include "engine/key_codes.h"

namespace tembrix::engine {

namespace {
constexpr size_t kDisplayReadLimit = 32;
constexpr size_t kLongestForDigit = 28;  // key entry keeps the text at most 30 characters
constexpr size_t kLongestForPoint = 29;
}  // namespace

Calculator::Calculator(Display& display) : m_Display(display) {}

void Calculator::OnKeyExecute(int16_t key) {
    // While a failure is shown only Clear gets through; any other key does
    // nothing at all, not even the reset of the pending new entry.
    if (m_State.m_ErrorLock && key != keys::kClear) return;
    if (m_State.m_NewEntry) ResetEntry();
    // A failure ends the key; whatever the handler changed before it stays.
    Status s = Dispatch(key, ReadDisplay());
    if (s != Status::Ok) ShowError(s);
}

Status Calculator::Dispatch(int16_t key, const std::string& text) {
    const size_t n = text.size();
    if (key >= '0' && key <= '9') {
        if (n <= kLongestForDigit) return DigitEntry(static_cast<char>(key), text);
        return Status::Ok;
    }
    switch (key) {
        case keys::kSign: return ChangeSign(text);
        case keys::kSqrt:
        case keys::kInt: return ImmediateFunction(key, text);
        case keys::kPoint:
            if (n <= kLongestForPoint) return DecimalPoint(text);
            return Status::Ok;
        case keys::kRound:
            if (m_State.m_RoundDigits > 0) return ImmediateFunction(key, text);
            [[fallthrough]];  // manual rounding: a binary operator like the rest
        case keys::kIntDivide:
        case keys::kMean:
        case keys::kPower:
        case keys::kSemitone:
        case keys::kMultiply:
        case keys::kAdd:
        case keys::kSubtract:
        case keys::kDivide:
            EnterOperator(key);  // handles its own failures
            m_State.m_HasPoint = false;
            return Status::Ok;
        case keys::kEquals:
        case keys::kEnter: return Equals(text);
        case keys::kBackspace: return Backspace(text);
        case keys::kClear: Clear(); return Status::Ok;
    }
    return Status::Ok;  // a code without action
}

void Calculator::ResetEntry() {
    m_Display.SetDisplayText("");
    m_State.m_NewEntry = false;
}

void Calculator::ShowError(Status failure) {
    m_State.m_ErrorLock = true;
    m_Display.SetDisplayText(FailureText(failure));
    m_State.m_NewEntry = true;
}

std::string Calculator::ReadDisplay() const {
    std::string text = m_Display.GetDisplayText();
    if (text.size() > kDisplayReadLimit) text.resize(kDisplayReadLimit);
    return text;
}

void Calculator::ShowValue(const Value& v) { m_Display.SetDisplayText(TextOf(v)); }

}  // namespace tembrix::engine
