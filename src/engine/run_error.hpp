// The failures that end a run, with their numbers and messages, and the exception that
// carries one from the place it happened to the fatal report.
#pragma once

#include <cstdint>
#include <string_view>

namespace brelko {

enum class RunError : int {
    IllegalFunctionCall = 5,
    Overflow = 6,
    DivisionByZero = 11,
    TypeMismatch = 13,
    DeviceTimeout = 24,
    DeviceFault = 25,
    OutOfPaper = 27,
    DeviceIOError = 57,
    DeviceUnavailable = 68,
};

std::string_view messageOf(RunError error);

// Where a failure happened: a fixed segment and an offset naming the failing operation,
// written in the report as "SSSS:OOOO". The same operation gives the same place in every run.
enum class FailurePlace : std::uint16_t {
    ComputeCc = 0x0120,
    ShortFormula = 0x0260,
    SlenderFormula = 0x0310,
    SlendernessRatio = 0x03A4,
    PictureFormat = 0x0552,
    MoveCursor = 0x0618,
    PrinterOpen = 0x0734,
    PrinterWrite = 0x0756,
    TitleScreen = 0x0810,
};

constexpr std::uint16_t kFailureSegment = 0x1B42;

struct FatalError {
    RunError error;
    FailurePlace place;
};

}  // namespace brelko
