// The drawing of the column curve: a fixed 800 × 520 page, the plot area inside margins
// that leave room for the title, the tick labels and the axis titles.
#include "batch/svg_curve.hpp"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "batch/axis_scale.hpp"
#include "batch/shortest_decimal.hpp"
#include "batch/xml_text.hpp"
#include "engine/column_formula.hpp"

namespace brelko {

namespace {

// Builds the drawing as one string of SVG elements. scaleOf first reads the filled rows to fix
// both axes, and the resulting Plot is handed to every part that places data, so grid, curve and
// Cc line share one mapping from values to page positions. The small element helpers do the
// formatting, and columnCurveSvg joins the parts in painting order: what comes later lies on top.
// Each row from lowestKLr to highestKLr must be filled beforehand.
constexpr int kWidth = 800;
constexpr int kHeight = 520;
constexpr double kPlotLeft = 95;
constexpr double kPlotRight = 770;
constexpr double kPlotTop = 80;
constexpr double kPlotBottom = 450;
constexpr const char* kShortColour = "#1f4e9c";
constexpr const char* kSlenderColour = "#b22222";
constexpr const char* kCcColour = "#555555";

struct Point {
    double x, y;
};

struct Plot {
    AxisScale KLr, Fa;

    // Page y grows downwards, so the Fa fraction is subtracted from the bottom edge. Fractions of
    // 0 give the lower left corner (95, 450), and halves give 95 + 337.5 = 432.5 and 450 - 185 =
    // 265.
    Point at(double KLrValue, double FaValue) const
    {
        return {kPlotLeft + KLr.fraction(KLrValue) * (kPlotRight - kPlotLeft),
                kPlotBottom - Fa.fraction(FaValue) * (kPlotBottom - kPlotTop)};
    }
};

std::string coordinate(double value)
{
    // Two decimals are ample for a page of 800 units; snprintf cuts off a longer text instead of
    // writing past the buffer.
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

std::string attribute(std::string_view name, double value)
{
    return " " + std::string(name) + "=\"" + coordinate(value) + "\"";
}

std::string textElement(double x, double y, std::string_view anchor, const std::string& text,
                        std::string_view extra = "")
{
    // Only `text` is escaped. `anchor` and `extra` go in as markup, and `extra` must bring its own
    // leading blank.
    return "<text" + attribute("x", x) + attribute("y", y) + " text-anchor=\"" + std::string(anchor) + "\"" +
           std::string(extra) + ">" + xmlText(text) + "</text>\n";
}

std::string lineElement(Point from, Point to, std::string_view style)
{
    return "<line" + attribute("x1", from.x) + attribute("y1", from.y) + attribute("x2", to.x) + attribute("y2", to.y) +
           " " + std::string(style) + "/>\n";
}

Plot scaleOf(const Program& program)
{
    // Both start at 0, so the range handed to the Fa scale takes in zero even when every stress is
    // well above it.
    float lowestFa = 0;
    float highestFa = 0;
    for (int KLr = program.lowestKLr; KLr <= program.highestKLr; ++KLr) {
        lowestFa = std::min(lowestFa, program.stressTable.row(KLr).Fa);
        highestFa = std::max(highestFa, program.stressTable.row(KLr).Fa);
    }
    return {niceScale(program.lowestKLr, program.highestKLr, true), niceScale(lowestFa, highestFa, false)};
}

std::string axes(const Plot& plot)
{
    std::string out = "<g id=\"axes\" font-size=\"12\">\n";
    for (const double value : plot.KLr.ticks()) {
        // x depends on KL/r alone, so the Fa given here has no effect; the same holds for y below.
        const double x = plot.at(value, 0).x;
        out += lineElement({x, kPlotTop}, {x, kPlotBottom}, "stroke=\"#e4e4e4\"");
        out += lineElement({x, kPlotBottom}, {x, kPlotBottom + 5}, "stroke=\"black\"");
        out += textElement(x, kPlotBottom + 19, "middle", plot.KLr.label(value));
    }
    for (const double value : plot.Fa.ticks()) {
        const double y = plot.at(0, value).y;
        out += lineElement({kPlotLeft, y}, {kPlotRight, y}, "stroke=\"#e4e4e4\"");
        out += lineElement({kPlotLeft - 5, y}, {kPlotLeft, y}, "stroke=\"black\"");
        // Text is placed by its baseline; 4 units down brings the middle of the digits about level
        // with the tick.
        out += textElement(kPlotLeft - 8, y + 4, "end", plot.Fa.label(value));
    }
    // Drawn after the grid lines, so that the black frame covers their grey ends.
    out += "<rect" + attribute("x", kPlotLeft) + attribute("y", kPlotTop) + attribute("width", kPlotRight - kPlotLeft) +
           attribute("height", kPlotBottom - kPlotTop) + " fill=\"none\" stroke=\"black\"/>\n";
    out += textElement((kPlotLeft + kPlotRight) / 2, kPlotBottom + 45, "middle", "Slenderness ratio KL/r");
    // The text sits at the origin because the transform places it: it is turned to read upwards,
    // then moved to (22, 265), halfway up the plot.
    out += textElement(0, 0, "middle", "Allowable stress Fa (in the unit of E and Fy)",
                       " transform=\"translate(22 " + coordinate((kPlotTop + kPlotBottom) / 2) + ") rotate(-90)\"");
    return out + "</g>\n";
}

// A part of the curve: a line through its rows, or a dot for a single row.
std::string curvePart(const std::vector<Point>& points, std::string_view id, std::string_view colour,
                      std::string_view dashes)
{
    if (points.empty()) return "";
    // A polyline through one point has no segment and would show nothing.
    if (points.size() == 1)
        return "<circle id=\"" + std::string(id) + "\"" + attribute("cx", points[0].x) + attribute("cy", points[0].y) +
               " r=\"3\" fill=\"" + std::string(colour) + "\"/>\n";
    std::string coordinates;
    for (const Point& p : points)
        coordinates += (coordinates.empty() ? "" : " ") + coordinate(p.x) + "," + coordinate(p.y);
    return "<polyline id=\"" + std::string(id) + "\" fill=\"none\" stroke=\"" + std::string(colour) +
           "\" stroke-width=\"2\" stroke-linejoin=\"round\"" + std::string(dashes) + " points=\"" + coordinates +
           "\"/>\n";
}

std::string curve(const Program& program, const Plot& plot)
{
    // The rows are split by their type label, not by comparing KL/r with Cc here. Each part gets
    // its own line, so a gap of one KL/r step stays between the last short row and the first
    // slender one.
    std::vector<Point> shortPoints, slenderPoints;
    for (int KLr = program.lowestKLr; KLr <= program.highestKLr; ++KLr) {
        const StressRow& row = program.stressTable.row(KLr);
        (row.typeLabel == kShortLabel ? shortPoints : slenderPoints).push_back(plot.at(KLr, row.Fa));
    }
    return curvePart(shortPoints, "short-part", kShortColour, "") +
           curvePart(slenderPoints, "slender-part", kSlenderColour, " stroke-dasharray=\"9 4\"");
}

bool ccOnAxis(const Program& program, const Plot& plot)
{
    // Tested against the ends of the axis, not the rows. ccMark and legend both ask this, so the
    // value of Cc is shown in exactly one of the two places.
    return plot.KLr.low <= program.Cc && program.Cc <= plot.KLr.high;
}

std::string ccMark(const Program& program, const Plot& plot)
{
    if (!ccOnAxis(program, plot)) return "";
    // Cc need not be a whole number, so the line may fall between two rows.
    const double x = plot.at(program.Cc, 0).x;
    const std::string style =
        std::string("id=\"cc-line\" stroke=\"") + kCcColour + "\" stroke-width=\"1.5\" stroke-dasharray=\"2 3\"";
    return lineElement({x, kPlotTop}, {x, kPlotBottom}, style) +
           textElement(x + 5, kPlotBottom - 8, "start", "Cc = " + shortestDecimal(program.Cc), " id=\"cc-label\"");
}

std::string legend(const Program& program, const Plot& plot)
{
    const double left = kPlotRight - 245;
    const double top = kPlotTop + 20;
    std::string out = "<g id=\"legend\" font-size=\"12\">\n";
    out +=
        lineElement({left, top}, {left + 30, top}, std::string("stroke=\"") + kShortColour + "\" stroke-width=\"2\"");
    out += textElement(left + 38, top + 4, "start", "Short columns (KL/r up to Cc)");
    // Colour, width and dashes repeat those of the slender part in curve; change them together or
    // the legend no longer matches.
    out += lineElement({left, top + 20}, {left + 30, top + 20},
                       std::string("stroke=\"") + kSlenderColour + "\" stroke-width=\"2\" stroke-dasharray=\"9 4\"");
    out += textElement(left + 38, top + 24, "start", "Slender columns (KL/r above Cc)");
    if (!ccOnAxis(program, plot))
        out += textElement(left, top + 44, "start", "Cc = " + shortestDecimal(program.Cc) + ", outside this range");
    return out + "</g>\n";
}

}  // namespace

std::string columnCurveSvg(const Program& program)
{
    const Material& material = program.material;
    const Plot plot = scaleOf(program);
    const std::string title = material.name.empty() ? "Column curve" : material.name;
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
        "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
        "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n";
    // The viewBox equals the size in pixels, so the layout constants are pixels at full size and
    // scale together when the drawing is resized.
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + std::to_string(kWidth) +
           "\" height=\"" + std::to_string(kHeight) + "\" viewBox=\"0 0 " + std::to_string(kWidth) + " " +
           std::to_string(kHeight) + "\" font-family=\"DejaVu Sans, Arial, sans-serif\">\n";
    out += "<title>" + xmlText(title) + "</title>\n";
    // Must come before everything visible, or it would paint over it.
    out += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    // The title goes in unescaped because textElement escapes it; doing it twice would show
    // "&amp;" for "&".
    out += textElement(kWidth / 2.0, 32, "middle", title, " id=\"title\" font-size=\"18\" font-weight=\"bold\"");
    out += textElement(kWidth / 2.0, 55, "middle",
                       "Allowable stress Fa against KL/r; E = " + shortestDecimalWithoutExponent(material.E) +
                           ", Fy = " + shortestDecimalWithoutExponent(material.Fy) + ", Cc = " +
                           shortestDecimalWithoutExponent(program.Cc),
                       " font-size=\"13\"");
    out += axes(plot) + curve(program, plot) + ccMark(program, plot) + legend(program, plot);
    return out + "</svg>\n";
}

}  // namespace brelko
