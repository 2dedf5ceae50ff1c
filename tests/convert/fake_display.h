// A display holder for driving the real Calculator without a window.
#pragma once

#include <string>
#include <string_view>

#include "engine/calculator.h"

namespace tembrix::testing {

struct FakeDisplay : engine::Display {
    std::string text = "0";
    int beeps = 0;
    std::string GetDisplayText() const override { return text.substr(0, 32); }
    void SetDisplayText(std::string_view t) override { text = t; }
    void Beep() override { ++beeps; }
};

}  // namespace tembrix::testing
