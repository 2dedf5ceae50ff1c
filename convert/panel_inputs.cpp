// The bars and beats boxes keep a number in (0, 1024]; the Tag is the text
// put back when the content is rejected. The restore text follows the focus
// and every rejected key, so it is the text typed before the last rejected
// key, not necessarily the text the box had when it got the focus. That text
// may be no number itself (a lone point before a rejected key); putting it
// back would leave the box rejected again at every focus change, and two
// such boxes would pass the focus to and fro. A Tag that fails the check is
// therefore never put back: the box's last accepted text is.
#include "convert/panel_inputs.h"

namespace tembrix::convert {

namespace {

constexpr int16_t kBackspace = 8, kPoint = 46, kDigit0 = 48, kDigit9 = 57;

bool PassesFilter(int16_t key) {
    return key == kBackspace || key == kPoint || (key >= kDigit0 && key <= kDigit9);
}

// A text that is not a number ("1..2", a lone ".", pasted letters, a value
// beyond the decimal range) fails like any other rejected content.
bool Rejected(const std::string& text, int16_t index) {
    const engine::Decimal kLimit = engine::Decimal::FromInt(1024);
    if (text.empty()) return true;
    const engine::DecimalResult v = engine::ParseDecimal(text);
    if (!v.ok()) return true;
    if (Compare(v.value, engine::Decimal{}) <= 0) return true;
    return (index == 0 || index == 1) && Compare(v.value, kLimit) > 0;
}

}  // namespace

void TxtValueGotFocus(TextBoxTexts& box, int16_t index) {
    box.tag = box.text;
    if (!Rejected(box.text, index)) box.accepted = box.text;
}

// Several points are let through on purpose; the content check rejects them.
int16_t TxtValueKeyPress(TextBoxTexts& box, int16_t /*index*/, int16_t key) {
    if (PassesFilter(key)) return key;
    box.tag = box.text;
    return 0;
}

void TxtValueValidate(TextBoxTexts& box, int16_t index, bool& cancel) {
    if (Rejected(box.text, index)) cancel = true;
    if (!cancel) {
        box.accepted = box.text;
        return;
    }
    box.text = Rejected(box.tag, index) ? box.accepted : box.tag;
}

// The same check, but the focus has already gone: the text is restored and
// the box cannot keep the focus.
void TxtValueLostFocus(TextBoxTexts& box, int16_t index) {
    bool cancel = false;
    TxtValueValidate(box, index, cancel);
}

void CmbConvClick(engine::CalculatorState& state, int listIndex) { state.m_NoteType = listIndex; }

// The key is not consumed: the list also receives it.
int16_t CmbConvKeyPress(engine::Calculator& calc, int16_t key) {
    calc.OnKeyExecute(key);
    return key;
}

}  // namespace tembrix::convert
