// The material screen and the choice of the kind of run.
#pragma once

#include "driver/program.hpp"

namespace brelko {

void enterMaterial(Program& program);
void chooseRunKind(Program& program);

}  // namespace brelko
