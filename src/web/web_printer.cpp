// The paper is the page's: every byte the program prints is handed to its script as it
// comes, so the paper outlives the run that printed it.
#include "web/web_printer.hpp"

#include <emscripten.h>

namespace brelko {

namespace {

// clang-format off
EM_JS(void, printOnPaper, (const char* bytes, int length), {
    brelkoPage.print(HEAPU8.slice(bytes, bytes + length));
});
EM_JS(void, startPageSheet, (), { brelkoPage.paperSetUp(); });
// clang-format on

}  // namespace

void WebPrinter::write(std::string_view bytes) { printOnPaper(bytes.data(), static_cast<int>(bytes.size())); }

void WebPrinter::paperSetUp() { startPageSheet(); }

}  // namespace brelko
