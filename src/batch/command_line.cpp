// The options are taken as texts by CLI11 and read here by the rules of the prompts, so that
// a value means on the command line what it would mean typed at the keyboard.
#include "batch/command_line.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <string_view>

#include "batch/option_values.hpp"
#include "batch/shortest_decimal.hpp"

namespace brelko {

namespace {

// runBatchTool puts this after the message of a refusal, on standard error; --help prints CLI11's
// own layout with the description and footers below instead.
constexpr std::string_view kUsage =
    "Usage: brelko42 solve -E NUMBER --Fy NUMBER -K NUMBER -L NUMBER -r NUMBER\n"
    "                      [--name TEXT] [--id TEXT] [--format text|csv|json]\n"
    "       brelko42 table -E NUMBER --Fy NUMBER [--from N] [--to N] [--name TEXT]\n"
    "                      [--format text|csv|json|svg]\n"
    "       brelko42 [COMMAND] --help | --version\n"
    "Without arguments brelko42 starts the interactive program.\n";

constexpr const char* kDescription =
    "brelko42: critical and allowable stresses of axially loaded steel columns by the\n"
    "allowable-stress column formula. Without arguments it starts the interactive program;\n"
    "with a command it computes one case or one table and writes it to standard output.\n";

constexpr const char* kFooter =
    "Numbers are read as the interactive prompts read them and held in single precision.\n"
    "E and Fy may be in any unit, the same for both; Scr and Fa come out in that unit.\n"
    "Exit status: 0 done, 1 the formula failed (Fy = 0, E and Fy of opposite signs, r = 0),\n"
    "2 a refused command line.\n"
    "Examples:\n"
    "  brelko42 solve -E 29000000 --Fy 36000 -K 1 -L 120 -r 2 --id \"Column C-1\"\n"
    "  brelko42 table -E 29000 --Fy 36 --format csv > table.csv\n"
    "  brelko42 table -E 29000 --Fy 36 --name A36 --format svg > a36.svg";

constexpr const char* kFormatsFooter =
    "Formats: text is the printed report of the interactive program with \"\\n\" line ends;\n"
    "csv has a header row and one row per result; json holds the material, Cc and the rows;\n"
    "numbers in csv and json are the shortest decimals that read back to the same\n"
    "single-precision values.";

// The lowest bound stops at 199 and the highest at 200, so a range of 200 to 200 is refused, while
// one such as 50 to 50 passes as a single row.
constexpr std::int16_t kLowestKLr = 1;
constexpr std::int16_t kLargestLowestKLr = 199;
constexpr std::int16_t kHighestKLr = 200;
// The bounds of K in the interactive column entry.
constexpr float kSmallestK = 0.5f;
constexpr float kLargestK = 20.0f;

// Holds the texts for both commands; at most one command is parsed, so they share E, Fy, name and
// format without clashing. The defaults stand for options that were not typed.
struct OptionTexts {
    std::string E, Fy, K, L, r, from = "1", to = "200", name, id, format = "text";
};

void addMaterialOptions(CLI::App& command, OptionTexts& texts)
{
    command.add_option("-E", texts.E, "Modulus of elasticity (required)")->type_name("NUMBER");
    command.add_option("--Fy", texts.Fy, "Yield strength, in the unit of E (required)")->type_name("NUMBER");
    command.add_option("--name", texts.name, "Material name or grade, up to 255 characters")
        ->type_name("TEXT");
}

void addFormatOption(CLI::App& command, OptionTexts& texts, std::vector<std::string> formats)
{
    // The check runs during the parse, so a format outside the list never reaches formatNamed. The
    // list is taken by value and moved into the validator, which keeps it after this call.
    command.add_option("--format", texts.format, "Output format (default text)")
        ->type_name("FORMAT")
        ->check(CLI::IsMember(std::move(formats)));
}

CLI::App& addSolveCommand(CLI::App& app, OptionTexts& texts)
{
    CLI::App& solve = *app.add_subcommand("solve", "Critical and allowable stress of one column");
    addMaterialOptions(solve, texts);
    solve.add_option("-K", texts.K, "Effective length factor, 0.5 to 20 (required)")->type_name("NUMBER");
    solve.add_option("-L", texts.L, "Unbraced length (required)")->type_name("NUMBER");
    solve.add_option("-r", texts.r, "Radius of gyration, in the unit of L (required)")->type_name("NUMBER");
    solve.add_option("--id", texts.id, "Column identification, up to 255 characters")->type_name("TEXT");
    addFormatOption(solve, texts, {"text", "csv", "json"});
    solve.footer(std::string(kFormatsFooter) + "\ncsv columns: K,L,r,KLr,Scr,FS,Fa,Type.");
    // Leftover arguments are gathered rather than refused by CLI11; refuseExtras must look at them
    // after the parse, or a misspelt option would be ignored.
    solve.allow_extras();
    solve.group("Commands");
    return solve;
}

CLI::App& addTableCommand(CLI::App& app, OptionTexts& texts)
{
    CLI::App& table = *app.add_subcommand("table", "Table of allowable stresses for integer KL/r");
    addMaterialOptions(table, texts);
    table.add_option("--from", texts.from, "Lowest KL/r, 1 to 199 (default 1)")->type_name("N");
    table.add_option("--to", texts.to, "Highest KL/r, --from to 200 (default 200)")->type_name("N");
    addFormatOption(table, texts, {"text", "csv", "json", "svg"});
    table.footer(std::string(kFormatsFooter) +
                 "\ncsv columns: KLr,Scr,FS,Fa,Type. svg is the column curve, Fa against KL/r.\n"
                 "The range bounds are those of the interactive range entry: the lowest KL/r is\n"
                 "1 to 199 and the highest from the lowest to 200, so 200 alone is no table.\n"
                 "A fraction is rounded as the prompt rounds it, a half to the even neighbour.");
    table.allow_extras();
    table.group("Commands");
    return table;
}

// The options of each command that take a value.
constexpr std::array<std::string_view, 8> kSolveValueOptions{"-E", "--Fy", "-K", "-L", "-r", "--name", "--id", "--format"};
// Must name the same value options as addTableCommand; one left out would lose the "needs a value"
// message and could be swallowed as the value of the option before it.
constexpr std::array<std::string_view, 6> kTableValueOptions{"-E", "--Fy", "--from", "--to", "--name", "--format"};

template <std::size_t N>
bool isOneOf(std::string_view argument, const std::array<std::string_view, N>& names)
{
    return std::find(names.begin(), names.end(), argument) != names.end();
}

// Refusals found before CLI11 parses, so that they are said in this tool's words: an option
// whose value is missing (at the end, or followed by another option), and any argument after
// "--", which no command takes.
void refuseBeforeParsing(int argc, const char* const* argv)
{
    // At most one of the two becomes true, and until then no argument is taken for an option with
    // a value.
    bool solve = false;
    bool table = false;
    const auto takesValue = [&](std::string_view argument) {
        return (solve && isOneOf(argument, kSolveValueOptions)) || (table && isOneOf(argument, kTableValueOptions));
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--") {
            if (i + 1 < argc) throw UsageError{"unexpected argument '" + std::string(argv[i + 1]) + "' after --"};
            return;
        }
        if (takesValue(argument)) {
            // Another value option of the same command does not count as a value: "table -E --Fy
            // 36" stops with "-E needs a value". A negative number passes, since it is not among
            // the option names.
            const bool valueFollows = i + 1 < argc && !takesValue(argv[i + 1]) && std::string_view(argv[i + 1]) != "--";
            if (!valueFollows) throw UsageError{std::string(argument) + " needs a value"};
            ++i;
            continue;
        }
        // Once a command is found, later words cannot switch it. An unknown word leaves both flags
        // false, so the search goes on with the next word.
        if (!solve && !table && !argument.starts_with('-')) {
            solve = argument == "solve";
            table = argument == "table";
        }
    }
}

// Every option is taken once; CLI11 keeps the last of several, and this refuses them.
void refuseRepeats(const CLI::App& command)
{
    for (const CLI::Option* option : command.get_options()) {
        // The count includes the values CLI11 discards under TakeLast, so "--to 100 --to 150" is
        // seen as 2 here although texts.to holds just "150".
        const std::size_t given = option->count();
        if (given == 2) throw UsageError{option->get_name() + " is given twice"};
        if (given > 2) throw UsageError{option->get_name() + " is given " + std::to_string(given) + " times"};
    }
}

void refuseExtras(const std::vector<std::string>& extras)
{
    if (extras.empty()) return;
    // One refusal names one argument, the first left over; the others show up when that one is
    // corrected.
    const std::string& first = extras.front();
    if (first.empty()) throw UsageError{"unexpected empty argument"};
    throw UsageError{(first.starts_with('-') ? "unknown option " : "unexpected argument ") + first};
}

void requireOptions(const CLI::App& command, std::initializer_list<const char*> names)
{
    // The order of the names decides the message: with both -E and -L missing, -E is reported.
    for (const char* name : names)
        if (command.get_option(name)->count() == 0) throw UsageError{"missing option " + std::string(name)};
}

OutputFormat formatNamed(const std::string& name)
{
    if (name == "csv") return OutputFormat::Csv;
    if (name == "json") return OutputFormat::Json;
    if (name == "svg") return OutputFormat::Svg;
    // Just "text" ends here, whether typed or default, because the parse has refused other names.
    // A format added to a command's list needs its own line above, or it would silently come out
    // as text.
    return OutputFormat::Text;
}

BatchRequest solveRequest(const CLI::App& solve, const OptionTexts& texts)
{
    // Comes before any number is read, so that an absent option is called missing instead of
    // having its empty text read as a number.
    requireOptions(solve, {"-E", "--Fy", "-K", "-L", "-r"});
    BatchRequest request;
    request.command = BatchCommand::Solve;
    // The values in braces are read from left to right, so of several unreadable ones the first in
    // this order is reported: --name, then -E, then --Fy.
    request.material = {readTextOption("--name", texts.name), readNumberOption("-E", texts.E),
                        readNumberOption("--Fy", texts.Fy)};
    request.column = {readTextOption("--id", texts.id), readNumberOption("-K", texts.K),
                      readNumberOption("-L", texts.L), readNumberOption("-r", texts.r)};
    request.format = formatNamed(texts.format);
    const float K = request.column.K;
    // Both bounds are allowed: 0.5 and 20 pass, 20.5 is refused. The message shows the number as
    // it was read, not the text as typed.
    if (K < kSmallestK || K > kLargestK) throw UsageError{"-K: " + shortestDecimal(K) + " is outside 0.5 to 20"};
    return request;
}

BatchRequest tableRequest(const CLI::App& table, const OptionTexts& texts)
{
    // --from and --to are not required, since texts already holds "1" and "200" for them.
    requireOptions(table, {"-E", "--Fy"});
    BatchRequest request;
    request.command = BatchCommand::Table;
    request.material = {readTextOption("--name", texts.name), readNumberOption("-E", texts.E),
                        readNumberOption("--Fy", texts.Fy)};
    // The range checks below work on the integers, after rounding. By the rule in the table footer
    // 199.5 becomes 200 and is refused as a lowest KL/r.
    request.lowestKLr = readIntegerOption("--from", texts.from);
    request.highestKLr = readIntegerOption("--to", texts.to);
    request.format = formatNamed(texts.format);
    const std::string lowest = std::to_string(request.lowestKLr);
    const std::string highest = std::to_string(request.highestKLr);
    if (request.lowestKLr < kLowestKLr || request.lowestKLr > kLargestLowestKLr)
        throw UsageError{"--from: " + lowest + " is outside 1 to 199"};
    // The highest value needs no lower bound of its own: the lowest is at least 1 by now, so "--to
    // 0" falls to the next check and gives "--from 1 is above --to 0".
    if (request.highestKLr > kHighestKLr) throw UsageError{"--to: " + highest + " is above 200"};
    if (request.highestKLr < request.lowestKLr)
        throw UsageError{"--from " + lowest + " is above --to " + highest};
    return request;
}

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv)
{
    // Declared ahead of app because the options keep references to these strings and fill them
    // during the parse.
    OptionTexts texts;
    CLI::App app{kDescription, "brelko42"};
    app.set_version_flag("--version", std::string("brelko42 ") + BRELKO42_VERSION, "Print the version and exit");
    app.require_subcommand(0, 1);
    app.allow_extras();
    app.footer(kFooter);
    app.get_formatter()->label("SUBCOMMAND", "COMMAND");
    // Has to precede the two add calls, as a subcommand takes over the option defaults at its
    // creation. TakeLast lets repeats through the parse so that refuseRepeats can word the
    // refusal.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    const CLI::App& solve = addSolveCommand(app, texts);
    const CLI::App& table = addTableCommand(app, texts);
    // Must run before app.parse, which would otherwise meet a missing value first and report it in
    // CLI11's words.
    refuseBeforeParsing(argc, argv);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // Help leaves the request empty, which marks reply as the whole answer; after a command
        // word it is that command's help.
        return {std::nullopt, app.help()};
    } catch (const CLI::CallForVersion& version) {
        return {std::nullopt, std::string(version.what()) + "\n"};
    } catch (const CLI::ParseError& error) {
        // The base class of the two exceptions above, so it has to be caught after them.
        throw UsageError{error.what()};
    }
    // Leftovers of the program and, through the true, of its commands are refused before repeats
    // and before any value is read.
    refuseExtras(app.remaining(true));
    if (solve.parsed()) refuseRepeats(solve);
    if (table.parsed()) refuseRepeats(table);
    if (solve.parsed()) return {solveRequest(solve, texts), ""};
    if (table.parsed()) return {tableRequest(table, texts), ""};
    // Neither command was parsed, for example because there were no arguments at all.
    throw UsageError{"a command is needed: solve or table"};
}

// The view refers to a string literal, so it stays valid for the whole run.
std::string_view usageText() { return kUsage; }

}  // namespace brelko
