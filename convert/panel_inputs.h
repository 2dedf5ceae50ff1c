// The Musical panel's inputs: the two number boxes TxtValue(0) (number of
// bars) and TxtValue(1) (beats per bar), and the note-type list CmbConv.
// The window's widgets call these handlers; the box is seen through its Text,
// its Tag (the restore text) and the last text the box accepted.
#pragma once

#include <cstdint>
#include <string>

#include "engine/calculator.h"

namespace tembrix::convert {

struct TextBoxTexts {
    std::string text;
    std::string tag;
    // The last text that passed the content check or that the box got the
    // focus with as a number: put back when the Tag is no number itself.
    std::string accepted = "1";
};

void TxtValueGotFocus(TextBoxTexts& box, int16_t index);
// Returns the key code to let through (0 drops the key).
int16_t TxtValueKeyPress(TextBoxTexts& box, int16_t index, int16_t key);
// Sets cancel when the content is rejected, and then restores Text from Tag,
// or from the last accepted text when the Tag would be rejected too.
void TxtValueValidate(TextBoxTexts& box, int16_t index, bool& cancel);
void TxtValueLostFocus(TextBoxTexts& box, int16_t index);

void CmbConvClick(engine::CalculatorState& state, int listIndex);
// The key goes to the calculator; the key code is returned unchanged.
int16_t CmbConvKeyPress(engine::Calculator& calc, int16_t key);

}  // namespace tembrix::convert
