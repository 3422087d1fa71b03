// One batch computation: a program run with a material, filled by the same engine calls as the
// dialogues make, whose printer output is kept in memory. Engine faults leave as FatalError.
#pragma once

#include <cstdint>
#include <string>

#include "batch/batch_devices.hpp"
#include "driver/program.hpp"

namespace brelko {

class BatchSession {
public:
    explicit BatchSession(const Material& material);
    BatchSession(const BatchSession&) = delete;
    BatchSession& operator=(const BatchSession&) = delete;

    // Each of the two runs first computes Cc from the material, as the driver does once the
    // entry is confirmed. Then: the single-column solve of one case into CaseLog row 1, as the
    // first case after column entry; or the table fill of lowest to highest, started as the
    // range entry leaves it.
    void solveCase(const ColumnCase& column);
    void fillRange(std::int16_t lowest, std::int16_t highest);

    Program& program() { return program_; }
    const Program& program() const { return program_; }
    // Everything printed so far, with "\n" in place of each 13 10.
    std::string printedText() const;

private:
    NoKeyboard keys_;
    NoScreen screen_;
    CapturedPrinter printer_;
    Program program_{keys_, screen_, printer_};
};

}  // namespace brelko
