// One run of the program in the page, started by the page's script (at load and by "Run
// again"); each run has its own devices and state, the paper being the page's.
#include <emscripten.h>

#include "run/run_program.hpp"
#include "web/web_display.hpp"
#include "web/web_keys.hpp"
#include "web/web_printer.hpp"

extern "C" EMSCRIPTEN_KEEPALIVE int brelko42_run()
{
    brelko::WebDisplay display;
    brelko::WebKeySource keys(display);
    brelko::WebPrinter printer;
    brelko::Program program(keys, display, printer);
    return static_cast<int>(brelko::runProgram(program).outcome);
}
