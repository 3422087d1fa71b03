// Each option's text read by the rules of its prompt, then the checks the interactive entries
// make (K within 0.5 to 20, the KL/r range) and those of a command line (an option missing,
// two options that exclude each other).
#include "batch/request_reading.hpp"

#include <initializer_list>
#include <utility>

#include "batch/option_values.hpp"
#include "batch/shortest_decimal.hpp"

namespace brelko {

namespace {

// Builds a BatchRequest from the option texts of a command, or throws UsageError at the first
// problem. For solve and table, the presence of options is settled first, then the texts are
// converted, and ranges are checked on the converted values. That order matters because the
// conversions dereference the optionals without testing them again. A solve with an input text
// leaves at once for scheduleRequest, which converts no numbers.
constexpr std::int16_t kLowestKLr = 1;
// A table from 200 to 200 is therefore refused, though 200 is allowed as the upper end.
constexpr std::int16_t kLargestLowestKLr = 199;
constexpr std::int16_t kHighestKLr = 200;
// The bounds of K in the interactive column entry.
constexpr float kSmallestK = 0.5f;
constexpr float kLargestK = 20.0f;

using NamedText = std::pair<const char*, const std::optional<std::string>*>;

// Tests only whether an option was given, in the order listed. One given as "" passes here and is
// refused when its value is read.
void requireOptions(std::initializer_list<NamedText> options)
{
    for (const auto& [name, text] : options)
        if (!*text) throw UsageError{"missing option " + std::string(name)};
}

// E and Fy must be known to be present. The braces evaluate from left to right, so a bad name is
// reported before a bad E, and that before a bad Fy.
Material readMaterial(const std::optional<std::string>& name, const std::optional<std::string>& E,
                      const std::optional<std::string>& Fy)
{
    return {readTextOption("--name", name.value_or("")), readNumberOption("-E", *E), readNumberOption("--Fy", *Fy)};
}

// A schedule's rows give every value; only the output format goes with --input.
BatchRequest scheduleRequest(const SolveTexts& texts)
{
    // An option given as "" counts as given and is refused too.
    for (const auto& [name, text] : {NamedText{"-E", &texts.E},
                                     {"--Fy", &texts.Fy},
                                     {"-K", &texts.K},
                                     {"-L", &texts.L},
                                     {"-r", &texts.r},
                                     {"--shape", &texts.shape},
                                     {"--axis", &texts.axis},
                                     {"--name", &texts.name},
                                     {"--id", &texts.id}})
        if (*text) throw UsageError{std::string(name) + " is not taken with --input: the schedule's columns give it"};
    if (texts.input->empty()) refuseOption("--input", "the value is empty");
    BatchRequest request;
    request.command = BatchCommand::Schedule;
    request.schedule = *texts.input;
    request.format = formatNamed(texts.format.value_or("csv"));
    // Without a format text the default "csv" passes this test, so the message below dereferences
    // the format only when there is one.
    if (request.format != OutputFormat::Csv && request.format != OutputFormat::Json)
        refuseOption("--format", *texts.format + " is not written for a schedule: csv or json");
    return request;
}

}  // namespace

BatchRequest readSolveRequest(const SolveTexts& texts)
{
    // Comes before the required options, which a schedule must not have.
    if (texts.input) return scheduleRequest(texts);
    requireOptions({{"-E", &texts.E}, {"--Fy", &texts.Fy}, {"-K", &texts.K}, {"-L", &texts.L}});
    // After these two tests exactly one of r and shape is present, which the choice below relies
    // on.
    if (texts.r && texts.shape) throw UsageError{"-r and --shape are both given: r comes from one of them"};
    if (!texts.r && !texts.shape) throw UsageError{"missing option -r or --shape"};
    if (texts.axis && !texts.shape) throw UsageError{"--axis is taken with --shape only"};
    BatchRequest request;
    request.command = BatchCommand::Solve;
    request.material = readMaterial(texts.name, texts.E, texts.Fy);
    // The 0 only holds the place of r until the shape or the option gives it.
    request.column = {readTextOption("--id", texts.id.value_or("")), readNumberOption("-K", *texts.K),
                      readNumberOption("-L", *texts.L), 0};
    if (texts.shape) {
        request.shape = readShapeOption("--shape", *texts.shape, "--axis", texts.axis.value_or(""));
        request.column.r = request.shape->r;
    } else {
        request.column.r = readNumberOption("-r", *texts.r);
    }
    request.format = formatNamed(texts.format.value_or("text"));
    // Comes last, so with K at 25 and an unreadable length, the length is the one reported.
    checkEffectiveLength("-K", request.column.K);
    return request;
}

BatchRequest readTableRequest(const TableTexts& texts)
{
    requireOptions({{"-E", &texts.E}, {"--Fy", &texts.Fy}});
    BatchRequest request;
    request.command = BatchCommand::Table;
    request.material = readMaterial(texts.name, texts.E, texts.Fy);
    // Both ends have defaults, so neither needs a presence test. The checks below see rounded
    // values: "200.4" is taken as 200 and passes.
    request.lowestKLr = readIntegerOption("--from", texts.from);
    request.highestKLr = readIntegerOption("--to", texts.to);
    request.format = formatNamed(texts.format);
    const std::string lowest = std::to_string(request.lowestKLr);
    const std::string highest = std::to_string(request.highestKLr);
    if (request.lowestKLr < kLowestKLr || request.lowestKLr > kLargestLowestKLr)
        throw UsageError{"--from: " + lowest + " is outside 1 to 199"};
    if (request.highestKLr > kHighestKLr) throw UsageError{"--to: " + highest + " is above 200"};
    // This also gives the upper end its lower bound: it is at least the lower end, which is at
    // least 1 by then.
    if (request.highestKLr < request.lowestKLr) throw UsageError{"--from " + lowest + " is above --to " + highest};
    return request;
}

BatchRequest readShapesRequest(const ShapesTexts& texts)
{
    BatchRequest request;
    request.command = BatchCommand::Shapes;
    request.pattern = readTextOption("PATTERN", texts.pattern);
    request.format = formatNamed(texts.format);
    return request;
}

void checkEffectiveLength(std::string_view option, float K)
{
    // Both bounds are allowed. The test sees the rounded float, so "20.0000001" has become 20 and
    // passes.
    if (K < kSmallestK || K > kLargestK) refuseOption(option, shortestDecimal(K) + " is outside 0.5 to 20");
}

// The comparison is exact: "CSV" gives Text, which a schedule then refuses.
OutputFormat formatNamed(const std::string& name)
{
    if (name == "csv") return OutputFormat::Csv;
    if (name == "json") return OutputFormat::Json;
    if (name == "svg") return OutputFormat::Svg;
    return OutputFormat::Text;
}

}  // namespace brelko
