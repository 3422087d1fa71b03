// The form's texts go through the batch tool's own readers and answers: each field alone by
// the reader of its option, so every refused field gets its message; then the whole request
// by the command line's reading (which adds the bounds of K and of the range) and its answer.
// Only the collecting of the answers into sections is done here.
#include "web/calculator/calculator_answer.hpp"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "batch/batch_answer.hpp"
#include "batch/option_values.hpp"
#include "batch/request_reading.hpp"
#include "batch/shape_table.hpp"
#include "batch/shortest_decimal.hpp"

namespace brelko {

namespace {

class Answer {
public:
    void add(std::string_view key, std::string_view value)
    {
        text_ += key;
        text_ += '\x1f';
        text_ += value;
        text_ += '\x1e';
    }
    void refuse(std::string_view field, std::string_view message)
    {
        add("message:" + std::string(field), message);
        refused_.emplace_back(field);
    }
    bool refused() const { return !refused_.empty(); }
    bool refused(std::string_view field) const
    {
        return std::find(refused_.begin(), refused_.end(), field) != refused_.end();
    }
    std::string take() { return std::move(text_); }

private:
    std::string text_;
    std::vector<std::string> refused_;
};

// The batch tool's message without the program's name and the line end.
std::string_view messageOf(std::string_view err)
{
    if (err.starts_with(kBatchPrefix)) err.remove_prefix(std::string_view(kBatchPrefix).size());
    if (err.ends_with('\n')) err.remove_suffix(1);
    return err;
}

// The field of the form that an option's refusal names: "-K: 25 is outside 0.5 to 20" is
// K's. "--from 5 is above --to 2" is the highest's, the field that was typed to be lower.
std::string_view fieldOfRefusal(std::string_view message)
{
    static constexpr std::pair<std::string_view, std::string_view> kOptionFields[] = {
        {"-E:", "E"},    {"--Fy:", "Fy"},       {"-K:", "K"},        {"-L:", "L"},
        {"-r:", "r"},    {"--shape:", "shape"}, {"--axis:", "axis"}, {"--name:", "name"},
        {"--id:", "id"}, {"--from:", "from"},   {"--to:", "to"},     {"--from ", "to"}};
    for (const auto& [option, field] : kOptionFields)
        if (message.starts_with(option)) return field;
    return "form";
}

// A refusal beside the field its option names (a shape's axis is read with the shape), or
// beside the field read.
template <class Read>
void check(Answer& answer, std::string_view field, Read read)
{
    try {
        read();
    } catch (const UsageError& refusal) {
        const std::string_view named = fieldOfRefusal(refusal.message);
        answer.refuse(named == "form" ? field : named, refusal.message);
    }
}

void checkFields(Answer& answer, const CalculatorForm& form)
{
    check(answer, "name", [&] { readTextOption("--name", form.name); });
    check(answer, "E", [&] { readNumberOption("-E", form.E); });
    check(answer, "Fy", [&] { readNumberOption("--Fy", form.Fy); });
    check(answer, "id", [&] { readTextOption("--id", form.id); });
    check(answer, "K", [&] { readNumberOption("-K", form.K); });
    check(answer, "L", [&] { readNumberOption("-L", form.L); });
    if (form.shape.empty())
        check(answer, "r", [&] { readNumberOption("-r", form.r); });
    else
        check(answer, "shape", [&] {
            // The r the shape gives, as the results write it, for the form's r field to show.
            answer.add("shape-r", shortestDecimal(readShapeOption("--shape", form.shape, "--axis", form.axis).r));
        });
}

std::optional<BatchRequest> readRequest(Answer& answer, auto read, const auto& texts)
{
    try {
        return read(texts);
    } catch (const UsageError& refusal) {
        answer.refuse(fieldOfRefusal(refusal.message), refusal.message);
        return std::nullopt;
    }
}

SolveTexts solveTexts(const CalculatorForm& form)
{
    SolveTexts texts{.E = form.E, .Fy = form.Fy, .K = form.K, .L = form.L, .name = form.name, .id = form.id};
    if (form.shape.empty())
        texts.r = form.r;
    else
        texts.shape = form.shape;
    if (!form.shape.empty() && !form.axis.empty()) texts.axis = form.axis;
    return texts;
}

// The text report's lines without their blanks at either end, the empty ones left out.
std::vector<std::string_view> reportLines(std::string_view report)
{
    std::vector<std::string_view> lines;
    while (!report.empty()) {
        const std::size_t end = std::min(report.find('\n'), report.size());
        std::string_view line = report.substr(0, end);
        report.remove_prefix(std::min(end + 1, report.size()));
        const std::size_t first = line.find_first_not_of(' ');
        if (first == std::string_view::npos) continue;
        lines.push_back(line.substr(first, line.find_last_not_of(' ') - first + 1));
    }
    return lines;
}

// Scr and Fa as the result screen writes them: the fourth and sixth figures of the case row,
// the report's last line; and the report's first line when r came from a shape.
void addReportFigures(Answer& answer, const BatchAnswer& report, bool fromShape)
{
    const std::vector<std::string_view> lines = reportLines(report.out);
    if (lines.empty()) return;
    if (fromShape) answer.add("shape-note", lines.front());
    std::vector<std::string_view> words;
    for (std::string_view row = lines.back(); !row.empty();) {
        const std::size_t end = std::min(row.find(' '), row.size());
        if (end > 0) words.push_back(row.substr(0, end));
        row.remove_prefix(std::min(end + 1, row.size()));
    }
    if (words.size() < 6) return;
    answer.add("screen-Scr", words[3]);
    answer.add("screen-Fa", words[5]);
}

void addSolved(Answer& answer, BatchRequest request)
{
    request.format = OutputFormat::Json;
    const BatchAnswer solved = answerRequest(request);
    if (solved.status != 0) {
        answer.add("fault", messageOf(solved.err));
        return;
    }
    answer.add("case-json", solved.out);
    if (request.shape) answer.add("shape-units", unitsName(request.shape->shape->units));
    request.format = OutputFormat::Text;
    addReportFigures(answer, answerRequest(request), request.shape.has_value());
}

// The texts the table is made from, one value for as long as none of them changes.
std::string tableKey(const CalculatorForm& form)
{
    std::string key;
    for (const std::string* text : {&form.name, &form.E, &form.Fy, &form.from, &form.to}) {
        key += *text;
        key += '\x1d';
    }
    return key;
}

TableTexts tableTexts(const CalculatorForm& form, const char* format)
{
    return {.E = form.E, .Fy = form.Fy, .name = form.name, .from = form.from, .to = form.to, .format = format};
}

}  // namespace

std::string calculatorAnswer(const CalculatorForm& form)
{
    Answer answer;
    checkFields(answer, form);
    if (!answer.refused()) {
        if (const auto request = readRequest(answer, readSolveRequest, solveTexts(form))) addSolved(answer, *request);
    }
    // The material's refusals are already beside its fields.
    if (answer.refused("name") || answer.refused("E") || answer.refused("Fy")) return answer.take();
    if (const auto request = readRequest(answer, readTableRequest, tableTexts(form, "csv"))) {
        answer.add("table-key", tableKey(form));
        answer.add("table-range", std::to_string(request->lowestKLr) + " " + std::to_string(request->highestKLr));
        const Material& material = request->material;
        answer.add("table-material",
                   material.name + "\n" + shortestDecimal(material.E) + "\n" + shortestDecimal(material.Fy));
    }
    return answer.take();
}

std::string calculatorTable(const CalculatorForm& form, TableFormat format)
{
    static constexpr const char* kFormatNames[] = {"csv", "json", "svg"};
    Answer answer;
    const auto request =
        readRequest(answer, readTableRequest, tableTexts(form, kFormatNames[static_cast<int>(format)]));
    if (!request) return answer.take();
    const BatchAnswer table = answerRequest(*request);
    if (table.status != 0)
        answer.add("table-fault", messageOf(table.err));
    else
        answer.add("table", table.out);
    return answer.take();
}

}  // namespace brelko
