// The material screen and the choice of the kind of run.
#pragma once

#include "driver/program.hpp"

namespace brelko {

// Each dialogue step is a function of its own in the built program, not folded into the run
// that calls it once: the web page's module compiles a function when it is first called, and
// the title, which comes first, need not wait for the steps after it to be compiled.
[[gnu::noinline]] void enterMaterial(Program& program);
[[gnu::noinline]] void chooseRunKind(Program& program);

}  // namespace brelko
