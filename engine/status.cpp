/*
 * Maps a Status to a string literal, so the returned view stays valid after the call.
 */
#include "engine/status.h"

namespace tembrix::engine {

std::string_view FailureText(Status s) {
    switch (s) {
        case Status::ConversionFailure: return "Not a number";
        case Status::Overflow: return "Overflow";
        case Status::DivisionByZero: return "Division by zero";
        case Status::InvalidArgument: return "Invalid argument";
        case Status::Ok: break;
    }
    // Reached by Ok, and by a value outside the enumeration, since no default label catches it.
    return "";
}

}  // namespace tembrix::engine
