// JSON written member by member so that each number is the shortest single-precision decimal
// (a JSON library would write the value widened to double).
#include "batch/json_output.hpp"

#include "batch/json_text.hpp"
#include "batch/shortest_decimal.hpp"

namespace brelko {

namespace {

// The value must already be JSON text: a number, a quoted string or a whole object. The key is
// written unescaped, so it may hold no quote, backslash or control character.
std::string member(std::string_view key, const std::string& value) { return "\"" + std::string(key) + "\": " + value; }

std::string number(std::string_view key, float value) { return member(key, shortestDecimal(value)); }

// Bare members without braces or outer commas, so that each caller can put its own members first
// in the same object.
std::string stressMembers(float Scr, float FS, float Fa, const std::string& typeLabel)
{
    return number("Scr", Scr) + ", " + number("FS", FS) + ", " + number("Fa", Fa) + ", " +
           member("Type", jsonString(typeLabel));
}

// Leaves the outer object open after a comma: the caller must add at least one more member and the
// closing brace.
std::string opening(const Program& program)
{
    const Material& material = program.material;
    return "{\n  " +
           member("material", "{" + member("name", jsonString(material.name)) + ", " + number("E", material.E) + ", " +
                                  number("Fy", material.Fy) + "}") +
           ",\n  " + number("Cc", program.Cc) + ",\n";
}

std::string shapeMember(const ShapeRadius& shape)
{
    return member("shape", "{" + member("name", jsonString(shape.shape->label)) + ", " +
                               member("type", jsonString(shape.shape->type)) + ", " +
                               member("axis", jsonString(std::string(1, axisLetter(shape.axis)))) + ", " +
                               member("units", jsonString(unitsName(shape.shape->units))) + "}");
}

}  // namespace

std::string caseJson(const Program& program, const std::optional<ShapeRadius>& shape)
{
    // The case must already be logged as row 1. The row supplies K, L and r, while KL/r is taken
    // from the program.
    const CaseRow& row = program.caseLog.row(1);
    std::string out = opening(program);
    out += "  " + member("identification", jsonString(program.column.identification)) + ",\n";
    if (shape) out += "  " + shapeMember(*shape) + ",\n";
    out += "  \"rows\": [\n    {" + number("K", row.K) + ", " + number("L", row.L) + ", " + number("r", row.r) + ", " +
           number("KLr", program.slendernessRatio) + ", " + stressMembers(row.Scr, row.FS, row.Fa, row.typeLabel) +
           "}\n  ]\n}\n";
    return out;
}

std::string tableJson(const Program& program)
{
    std::string out = opening(program);
    out += "  \"rows\": [\n";
    for (int KLr = program.lowestKLr; KLr <= program.highestKLr; ++KLr) {
        // The table is indexed by KL/r itself, not by an offset from the lowest one.
        const StressRow& row = program.stressTable.row(KLr);
        out += "    {" + member("KLr", std::to_string(KLr)) + ", " +
               stressMembers(row.Scr, row.FS, row.Fa, row.typeLabel) + "}";
        // JSON allows no comma after the last element: for a range of 10 to 12, rows 10 and 11 get
        // one and 12 does not. A lowest value above the highest skips the loop and leaves an empty
        // array, still valid.
        out += KLr < program.highestKLr ? ",\n" : "\n";
    }
    out += "  ]\n}\n";
    return out;
}

}  // namespace brelko
