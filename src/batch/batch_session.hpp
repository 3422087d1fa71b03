// One batch computation: a program run with a material, filled by the same engine calls as the
// dialogues make, whose printer output is kept in memory. Engine faults leave as FatalError.
#pragma once

#include <cstdint>
#include <string>

#include "batch/batch_devices.hpp"
#include "batch/column_solution.hpp"
#include "driver/program.hpp"

namespace brelko {

class BatchSession {
public:
    explicit BatchSession(const Material& material);
    BatchSession(const BatchSession&) = delete;
    BatchSession& operator=(const BatchSession&) = delete;

    // Cc computed from the material, as the driver does once the entry is confirmed, then the
    // single-column solve of one case into CaseLog row 1, as the first case after column
    // entry. An engine fault is thrown as FatalError with the values reached so far stored.
    void solveCase(const ColumnCase& column);
    // A solved case stored into CaseLog row 1 as the first case after column entry, with
    // the Cc and KL/r it was solved with.
    void storeCase(const ColumnCase& column, const ColumnSolution& solution);
    // Cc computed from the material, as the driver does once the entry is confirmed, then
    // the table fill of lowest to highest, started as the range entry leaves it.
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
