// A display and a clipboard that are plain strings, for driving the real
// Calculator without a window.
#pragma once

#include <string>
#include <string_view>

#include "engine/calculator.h"

namespace tembrix::testing {

struct FakeDisplay : engine::Display {
    std::string text = "0";  // the display window starts with "0"
    int beeps = 0;
    std::string GetDisplayText() const override { return text.substr(0, 32); }
    void SetDisplayText(std::string_view t) override { text = t; }
    void Beep() override { ++beeps; }
};

struct FakeClipboard : engine::Clipboard {
    std::string text;
    int writes = 0;
    int empties = 0;
    std::string GetText() const override { return text; }
    void SetText(std::string_view t) override {
        text = t;
        ++writes;
    }
    void Empty() override {
        text.clear();
        ++empties;
    }
};

}  // namespace tembrix::testing
