// One row per shape; the figures as shortest decimals, as everywhere in the batch tool.
#include "batch/shape_listing.hpp"

#include <array>

#include "batch/json_text.hpp"
#include "batch/shortest_decimal.hpp"

namespace brelko {

namespace {

constexpr std::size_t kNameWidth = 27;  // the longest label (26 characters) and a blank
constexpr std::size_t kTypeWidth = 6;
constexpr std::size_t kUnitsWidth = 6;
constexpr std::size_t kFigureWidth = 10;

// The order A, rx, ry, rz is shared with the headings of all three listings, which pair with it by
// position alone.
std::array<float, 4> figuresOf(const Shape& shape) { return {shape.A, shape.rx, shape.ry, shape.rz}; }

void appendPadded(std::string& out, std::string_view text, std::size_t width, bool right)
{
    const std::size_t padding = text.size() < width ? width - text.size() : 1;
    if (right) out.append(padding, ' ');
    out += text;
    if (!right) out.append(padding, ' ');
}

std::string textListing(const std::vector<const Shape*>& shapes)
{
    std::string out;
    appendPadded(out, "Name", kNameWidth, false);
    appendPadded(out, "Type", kTypeWidth, false);
    appendPadded(out, "Units", kUnitsWidth, false);
    // These headings are aligned right like the figures below them; a line is 27 + 6 + 6 + 4 * 10
    // = 79 characters when nothing overflows its column.
    for (const char* heading : {"A", "rx", "ry", "rz"}) appendPadded(out, heading, kFigureWidth, true);
    out += '\n';
    for (const Shape* shape : shapes) {
        appendPadded(out, shape->label, kNameWidth, false);
        appendPadded(out, shape->type, kTypeWidth, false);
        appendPadded(out, unitsName(shape->units), kUnitsWidth, false);
        // Zero stands for a figure the database does not give, so it shows as a dash instead of a
        // number.
        for (const float figure : figuresOf(*shape))
            appendPadded(out, figure == 0 ? "-" : shortestDecimal(figure), kFigureWidth, true);
        out += '\n';
    }
    return out;
}

std::string csvListing(const std::vector<const Shape*>& shapes)
{
    std::string out = "name,type,units,A,rx,ry,rz\n";
    for (const Shape* shape : shapes) {
        out += shape->label;
        out += ',';
        out += shape->type;
        out += ',';
        out += unitsName(shape->units);
        for (const float figure : figuresOf(*shape)) {
            out += ',';
            // The comma is already out, so a missing figure leaves its field empty and later ones
            // keep their columns: a shape without rz ends its line in a comma.
            if (figure != 0) appendShortestDecimal(out, figure);
        }
        out += '\n';
    }
    return out;
}

std::string jsonListing(const std::vector<const Shape*>& shapes)
{
    std::string out = "[\n";
    constexpr std::array<const char*, 4> names{"A", "rx", "ry", "rz"};
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const Shape& shape = *shapes[i];
        out += "  {\"name\": ";
        appendJsonString(out, shape.label);
        out += ", \"type\": ";
        appendJsonString(out, shape.type);
        out += ", \"units\": ";
        appendJsonString(out, unitsName(shape.units));
        const std::array<float, 4> figures = figuresOf(shape);
        for (std::size_t k = 0; k < figures.size(); ++k) {
            out += ", \"";
            out += names[k];
            out += "\": ";
            // The key stays even when the figure is missing, so each object has the same seven
            // keys.
            if (figures[k] == 0)
                out += "null";
            else
                appendShortestDecimal(out, figures[k]);
        }
        // JSON allows no comma after the last object. With no shapes the loop does not run and the
        // result is an empty array.
        out += i + 1 < shapes.size() ? "},\n" : "}\n";
    }
    return out + "]\n";
}

}  // namespace

std::string shapeListing(const std::vector<const Shape*>& shapes, OutputFormat format)
{
    switch (format) {
    case OutputFormat::Csv: return csvListing(shapes);
    case OutputFormat::Json: return jsonListing(shapes);
    // Formats other than CSV and JSON fall to the text table.
    default: return textListing(shapes);
    }
}

}  // namespace brelko
