// The state of one program run: every value the dialogues share lives here, zero or empty
// at start, owned by the run so that many runs can happen in one process.
#pragma once

#include <cstdint>
#include <string>

#include "console/console.hpp"
#include "engine/result_store.hpp"

namespace brelko {

struct Material {
    std::string name;
    float E = 0;
    float Fy = 0;
};

struct ColumnCase {
    std::string identification;
    float K = 0;
    float L = 0;
    float r = 0;
};

struct Program {
    Program(KeySource& keys, Display& display, PrinterPort& printer) : console(keys, display, printer) {}

    Console console;
    Material material;
    float Cc = 0;
    std::string answer;

    ColumnCase column;
    int caseIndex = 0;
    int firstUnprinted = 0;
    CaseLog caseLog;

    std::int16_t lowestKLr = 0;
    std::int16_t highestKLr = 0;
    float slendernessRatio = 0;
    StressTable stressTable;
};

}  // namespace brelko
