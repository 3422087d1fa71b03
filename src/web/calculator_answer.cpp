// Every value is read by the batch tool's own option reader and computed by its session, so the
// page shows the batch tool's words and numbers; only the collecting of them is done here.
#include "web/calculator_answer.hpp"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "batch/batch_session.hpp"
#include "batch/csv_output.hpp"
#include "batch/engine_fault.hpp"
#include "batch/json_output.hpp"
#include "batch/option_values.hpp"
#include "batch/shortest_decimal.hpp"
#include "batch/svg_curve.hpp"
#include "single/column_run.hpp"

namespace brelko {

namespace {

// Turns the typed fields of a form into one text of keyed sections: refusals, a solved column and
// the facts about a table, or the table itself. A field's reader yields a value or records a
// message and yields nothing, and later steps run only on what was accepted. Column and range are
// judged apart, so a refusal in one does not hold back the other, while both need the material.
// Answer and session are built anew for each call, so no result carries over.
class Answer {
public:
    // Key and value go in unescaped, so neither may hold \x1f or \x1e; a reader splits the text on
    // them.
    void add(std::string_view key, std::string_view value)
    {
        text_ += key;
        text_ += '\x1f';
        text_ += value;
        text_ += '\x1e';
    }
    std::string take() { return std::move(text_); }

private:
    std::string text_;
};

// The value the reader gives, or nothing with the refusal as the field's message.
template <class Read>
auto checked(Answer& answer, std::string_view field, Read read) -> std::optional<decltype(read())>
{
    // Only a refusal becomes a message; another exception passes through to the caller.
    try {
        return read();
    } catch (const UsageError& refusal) {
        answer.add("message:" + std::string(field), refusal.message);
        return std::nullopt;
    }
}

// The bounds the batch tool's command line puts on K and on the range.
float readK(std::string_view text)
{
    const float K = readNumberOption("-K", text);
    // Both bounds are accepted: 0.5 and 20 pass, while 25 is refused.
    if (K < 0.5f || K > 20.0f) throw UsageError{"-K: " + shortestDecimal(K) + " is outside 0.5 to 20"};
    return K;
}

std::pair<std::int16_t, std::int16_t> readRange(Answer& answer, const CalculatorForm& form)
{
    const auto lowest = checked(answer, "from", [&] {
        const std::int16_t value = readIntegerOption("--from", form.from);
        if (value < 1 || value > 199)
            throw UsageError{"--from: " + std::to_string(value) + " is outside 1 to 199"};
        return value;
    });
    const auto highest = checked(answer, "to", [&] {
        const std::int16_t value = readIntegerOption("--to", form.to);
        // No lower bound is tested here, because the comparison with the lowest value, itself at
        // least 1, rules out zero and negatives.
        if (value > 200) throw UsageError{"--to: " + std::to_string(value) + " is above 200"};
        return value;
    });
    // A pair of zeros marks a refused range. It cannot be mistaken for a real one, since an
    // accepted lowest value is at least 1.
    if (!lowest || !highest) return {0, 0};
    if (*highest < *lowest) {
        // With 5 and 2 entered, both pass their own checks and the message lands beside the
        // highest field.
        answer.add("message:to", "--from " + std::to_string(*lowest) + " is above --to " + std::to_string(*highest));
        return {0, 0};
    }
    return {*lowest, *highest};
}

std::optional<Material> readMaterial(Answer& answer, const CalculatorForm& form)
{
    const auto name = checked(answer, "name", [&] { return readTextOption("--name", form.name); });
    const auto E = checked(answer, "E", [&] { return readNumberOption("-E", form.E); });
    const auto Fy = checked(answer, "Fy", [&] { return readNumberOption("--Fy", form.Fy); });
    // Tested only after all three reads, so that several bad fields get their messages in one
    // answer.
    if (!name || !E || !Fy) return std::nullopt;
    return Material{*name, *E, *Fy};
}

std::optional<ColumnCase> readColumn(Answer& answer, const CalculatorForm& form)
{
    const auto id = checked(answer, "id", [&] { return readTextOption("--id", form.id); });
    const auto K = checked(answer, "K", [&] { return readK(form.K); });
    const auto L = checked(answer, "L", [&] { return readNumberOption("-L", form.L); });
    const auto r = checked(answer, "r", [&] { return readNumberOption("-r", form.r); });
    if (!id || !K || !L || !r) return std::nullopt;
    return ColumnCase{*id, *K, *L, *r};
}

// Scr and Fa as the result screen writes them: the fourth and sixth figures of the case line.
void addScreenFigures(Answer& answer, BatchSession& session)
{
    Program& program = session.program();
    // The line is written to the printer side so that it can be read back as text from the
    // session. Row 1 is the case just solved, the only one this session holds.
    writeCaseLine(program.console, program.caseLog.row(1), true);
    const std::string line = session.printedText();
    std::vector<std::string> words;
    for (std::size_t start = line.find_first_not_of(" \n"); start != std::string::npos;) {
        // For a last word with nothing after it, end is npos: substr then takes the rest, and the
        // next search finds nothing and ends the loop.
        const std::size_t end = line.find_first_of(" \n", start);
        words.push_back(line.substr(start, end - start));
        start = line.find_first_not_of(" \n", end);
    }
    // A line with fewer than six words gives neither figure, which also keeps the indexes below in
    // range.
    if (words.size() < 6) return;
    answer.add("screen-Scr", words[3]);
    answer.add("screen-Fa", words[5]);
}

void addSolved(Answer& answer, const Material& material, const ColumnCase& column)
{
    BatchSession session(material);
    try {
        session.solveCase(column);
    } catch (const FatalError& failure) {
        answer.add("fault", engineFaultMessage(failure, session.program()));
        return;
    }
    answer.add("case-json", caseJson(session.program()));
    addScreenFigures(answer, session);
}

std::string tableOutput(const Program& program, TableFormat format)
{
    switch (format) {
    case TableFormat::Csv: return tableCsv(program);
    case TableFormat::Json: return tableJson(program);
    // The curve is returned after the switch, so every path through the function returns a text.
    case TableFormat::Svg: break;
    }
    return columnCurveSvg(program);
}

// The texts the table is made from, one value for as long as none of them changes.
std::string tableKey(const CalculatorForm& form)
{
    std::string key;
    for (const std::string* text : {&form.name, &form.E, &form.Fy, &form.from, &form.to}) {
        key += *text;
        // The mark keeps neighbouring fields apart: without it, 1 and 20 would give the same key
        // as 12 and 0. It differs from the two separators of the answer, so the key can be a
        // section's value. Texts are compared as typed, so 36 and 36.0 give different keys.
        key += '\x1d';
    }
    return key;
}

}  // namespace

std::string calculatorAnswer(const CalculatorForm& form)
{
    Answer answer;
    const std::optional<Material> material = readMaterial(answer, form);
    const std::optional<ColumnCase> column = readColumn(answer, form);
    // All three groups are read before anything is solved, so each one's refusals are reported
    // even when another has failed.
    const auto [lowest, highest] = readRange(answer, form);
    if (material && column) addSolved(answer, *material, *column);
    if (material && lowest > 0) {
        answer.add("table-key", tableKey(form));
        answer.add("table-range", std::to_string(lowest) + " " + std::to_string(highest));
    }
    return answer.take();
}

std::string calculatorTable(const CalculatorForm& form, TableFormat format)
{
    Answer answer;
    const std::optional<Material> material = readMaterial(answer, form);
    const auto [lowest, highest] = readRange(answer, form);
    // The answer then holds just the messages. The column's fields are not read here, so a bad K
    // does not stop the table.
    if (!material || lowest == 0) return answer.take();
    BatchSession session(*material);
    try {
        session.fillRange(lowest, highest);
    } catch (const FatalError& failure) {
        answer.add("table-fault", engineFaultMessage(failure, session.program()));
        return answer.take();
    }
    answer.add("table", tableOutput(session.program(), format));
    return answer.take();
}

}  // namespace brelko
