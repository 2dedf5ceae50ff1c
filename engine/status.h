// Failures that number conversions and arithmetic report. Nothing in the
// engine throws: operations return a value together with one of these.
#pragma once

#include <string_view>

namespace tembrix {

enum class Status {
    Ok,
    ConversionFailure,  // a text that is not a number
    Overflow,           // a value beyond the range of its kind
    DivisionByZero,
    InvalidArgument,    // e.g. square root of a negative number, Backspace on ""
};

// The description shown on the display for a failure.
constexpr std::string_view FailureText(Status s) {
    switch (s) {
        case Status::ConversionFailure: return "Not a number";
        case Status::Overflow: return "Overflow";
        case Status::DivisionByZero: return "Division by zero";
        case Status::InvalidArgument: return "Invalid argument";
        case Status::Ok: break;
    }
    return "";
}

template <class T>
struct Result {
    T value{};
    Status status = Status::Ok;
    bool ok() const { return status == Status::Ok; }
};

}  // namespace tembrix
