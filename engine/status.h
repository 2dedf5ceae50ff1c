// Failures that number conversions and arithmetic report. Nothing in the
// engine throws: operations return a value together with one of these.
#pragma once

#include <string_view>

namespace tembrix::engine {

enum class Status {
    Ok,
    ConversionFailure,  // a text that is not a number
    Overflow,           // a value beyond the range of its kind
    DivisionByZero,
    InvalidArgument,    // e.g. square root of a negative number, Backspace on ""
};

// The description shown on the display for a failure ("" for Ok).
std::string_view FailureText(Status s);

template <class T>
struct Result {
    T value{};
    Status status = Status::Ok;
    bool ok() const { return status == Status::Ok; }
};

}  // namespace tembrix::engine
