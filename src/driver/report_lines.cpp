// The lines both printed reports share: an empty line, and the material's name, E and Fy.
#include "driver/report_lines.hpp"

#include "console/output_statement.hpp"

namespace brelko {

// Builds the shared report lines from short printer statements, each opened by usePrinter. Items
// written with Separator::None leave the line open, so E and Fy share one line that ends only
// after the last number.
void printEmptyLine(Console& console)
{
    usePrinter(console);
    writeText(console, "", Separator::NewLine);
}

void printMaterialLines(Console& console, const Material& material)
{
    usePrinter(console);
    tabTo(console, 5);
    writeText(console, "", Separator::None);
    writeText(console, "Material:  ", Separator::None);
    writeText(console, material.name, Separator::NewLine);

    usePrinter(console);
    tabTo(console, 5);
    writeText(console, "", Separator::None);
    writeText(console, "Mod. of Elasticity, E = ", Separator::None);
    endStatement(console);
    usePrinter(console);
    // The field takes ten positions, commas included, and the four blanks after it are literals
    // that set E apart from the Fy label: 29000000 prints as 29,000,000 and four blanks.
    usePicture(console, "##,###,###    ");
    writeNumber(console, material.E, Separator::None);
    endStatement(console);
    usePrinter(console);
    writeText(console, "Yield Strength, Fy = ", Separator::None);
    endStatement(console);
    usePrinter(console);
    usePicture(console, " ##,###");
    writeNumber(console, material.Fy, Separator::NewLine);
}

}  // namespace brelko
