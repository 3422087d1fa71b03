// Standard input, output and error as the program needs them before it opens anything.
#pragma once

namespace brelko {

// Descriptors 0, 1 and 2 that are closed are opened on /dev/null, so that no file the
// program opens later (the printer) takes the place of one of them.
void openClosedStandardStreams() noexcept;

}  // namespace brelko
