// Message texts of the run failures.
#include "engine/run_error.hpp"

namespace brelko {

// Maps each failure to a string literal, so the returned view stays valid for the whole run.
std::string_view messageOf(RunError error)
{
    switch (error) {
    case RunError::IllegalFunctionCall: return "Illegal function call";
    case RunError::Overflow: return "Overflow";
    case RunError::DivisionByZero: return "Division by zero";
    case RunError::TypeMismatch: return "Type mismatch";
    case RunError::DeviceTimeout: return "Device timeout";
    case RunError::DeviceFault: return "Device fault";
    case RunError::OutOfPaper: return "Out of paper";
    case RunError::DeviceIOError: return "Device I/O error";
    case RunError::DeviceUnavailable: return "Device unavailable";
    }
    // Reached only by a value that is no enumerator, such as 7 cast to RunError.
    return "Unprintable error";
}

}  // namespace brelko
