// The 200-row table: computed by the engine and every number formatted through its mask,
// as the screen table and the hard copy need it.
#include <benchmark/benchmark.h>

#include <string>

#include "batch/batch_devices.hpp"
#include "console/picture.hpp"
#include "engine/column_formula.hpp"
#include "engine/result_store.hpp"
#include "table/table_run.hpp"

namespace {

using namespace brelko;

void TableComputedAndFormatted(benchmark::State& state)
{
    const PictureMask masks[] = {parsePicture("          ###   "), parsePicture("   ######  "),
                                 parsePicture("      #.###  "), parsePicture("     ######  "), parsePicture("     & ")};
    const float E = 29000000.0f, Fy = 36000.0f;
    for (auto _ : state) {
        StressTable table;
        const float Cc = computeCc(E, Fy);
        std::string text;
        for (int n = 1; n <= 200; ++n) {
            const ColumnStresses s = columnStresses(static_cast<float>(n), Cc, E, Fy);
            storeTableRow(table, n, s.typeLabel, s.Scr, s.FS, s.Fa);
            const StressRow& row = table.row(n);
            const PictureItem items[] = {static_cast<std::int16_t>(n), row.Scr, row.FS, row.Fa,
                                         std::string_view(row.typeLabel)};
            for (int i = 0; i < 5; ++i) {
                PictureCursor cursor;
                appendPicture(text, masks[i], cursor, items[i]);
            }
            text += '\n';
        }
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(TableComputedAndFormatted);

// The same through the dialogue code: the fill and the printed hard copy, output rules included,
// into memory.
void TablePrintedThroughTheOutputRules(benchmark::State& state)
{
    NoKeyboard keys;
    NoScreen display;
    for (auto _ : state) {
        CapturedPrinter printer;
        Program program(keys, display, printer);
        program.material = Material{"A36", 29000000.0f, 36000.0f};
        program.Cc = computeCc(program.material.E, program.material.Fy);
        program.lowestKLr = 1;
        program.highestKLr = 200;
        program.slendernessRatio = 1.0f;
        program.caseIndex = 1;
        fillTable(program);
        printTable(program.console, program.material, program.stressTable, 1, 200);
        benchmark::DoNotOptimize(printer.bytes().size());
    }
}
BENCHMARK(TablePrintedThroughTheOutputRules);

}  // namespace
