// The first steps of every road through the real program in a pseudo-terminal.
#pragma once

#include "support/pty_terminal.hpp"

namespace brelko::testing {

// Past the title to the material name prompt, the screen settled.
void reachNamePrompt(PtyTerminal& terminal);
// Name A36, E = 29,000,000 and Fy = 36,000 typed; the confirmation waits.
void typeMaterial(PtyTerminal& terminal);
// On from the material to the review menu of column C-1 (K 1, L 120, r 2), where P prints.
void reachReviewMenu(PtyTerminal& terminal);

}  // namespace brelko::testing
