// The bars and beats boxes keep a number in (0, 1024]; the Tag is the text
// put back when the content is rejected. The restore text follows the focus
// and every rejected key, so it is the last text the user saw accepted, not
// necessarily the text the box had when it got the focus.
#include "convert/panel_inputs.h"

namespace tembrix::convert {

namespace {

constexpr int16_t kBackspace = 8, kPoint = 46, kDigit0 = 48, kDigit9 = 57;

bool PassesFilter(int16_t key) {
    return key == kBackspace || key == kPoint || (key >= kDigit0 && key <= kDigit9);
}

}  // namespace

void TxtValueGotFocus(TextBoxTexts& box, int16_t /*index*/) { box.tag = box.text; }

// Several points are let through on purpose; the content check rejects them.
int16_t TxtValueKeyPress(TextBoxTexts& box, int16_t /*index*/, int16_t key) {
    if (PassesFilter(key)) return key;
    box.tag = box.text;
    return 0;
}

// A text that is not a number ("1..2", a lone ".", pasted letters, a value
// beyond the decimal range) is rejected and restored like any other
// rejected content.
void TxtValueValidate(TextBoxTexts& box, int16_t index, bool& cancel) {
    const engine::Decimal kLimit = engine::Decimal::FromInt(1024);
    if (box.text.empty()) {
        cancel = true;
    } else if (engine::DecimalResult v = engine::ParseDecimal(box.text); !v.ok()) {
        cancel = true;
    } else if (Compare(v.value, engine::Decimal{}) <= 0) {
        cancel = true;
    } else if ((index == 0 || index == 1) && Compare(v.value, kLimit) > 0) {
        cancel = true;
    }
    if (cancel) box.text = box.tag;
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
