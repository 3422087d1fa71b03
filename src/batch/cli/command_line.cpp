// The options are taken as texts by CLI11 and handed to the batch library's request readers,
// which read them by the rules of the prompts: a value means on the command line what it
// would mean typed at the keyboard.
#include "batch/cli/command_line.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <string_view>

#include "batch/option_values.hpp"
#include "batch/request_reading.hpp"

namespace brelko {

namespace {

constexpr std::string_view kUsage =
    "Usage: brelko42 solve -E NUMBER --Fy NUMBER -K NUMBER -L NUMBER\n"
    "                      (-r NUMBER | --shape NAME [--axis x|y|z])\n"
    "                      [--name TEXT] [--id TEXT] [--format text|csv|json]\n"
    "       brelko42 solve --input FILE|- [--format csv|json]\n"
    "       brelko42 table -E NUMBER --Fy NUMBER [--from N] [--to N] [--name TEXT]\n"
    "                      [--format text|csv|json|svg]\n"
    "       brelko42 shapes [PATTERN] [--format text|csv|json]\n"
    "       brelko42 [COMMAND] --help | --version\n"
    "Without arguments brelko42 starts the interactive program.\n";

constexpr const char* kDescription =
    "brelko42: critical and allowable stresses of axially loaded steel columns by the\n"
    "allowable-stress column formula. Without arguments it starts the interactive program;\n"
    "with a command it computes one case, a schedule of columns or one table, or lists\n"
    "shapes, and writes it to standard output.\n";

constexpr const char* kFooter =
    "Numbers are read as the interactive prompts read them and held in single precision.\n"
    "E and Fy may be in any unit, the same for both; Scr and Fa come out in that unit.\n"
    "Exit status: 0 done, 1 the formula failed (Fy = 0, E and Fy of opposite signs, r = 0),\n"
    "a schedule row failed or no shape matched, 2 a refused command line or schedule header.\n"
    "Examples:\n"
    "  brelko42 solve -E 29000000 --Fy 36000 -K 1 -L 120 -r 2 --id \"Column C-1\"\n"
    "  brelko42 solve -E 29000 --Fy 50 -K 1 -L 168 --shape W14X90\n"
    "  brelko42 solve --input schedule.csv > results.csv\n"
    "  brelko42 shapes 'HSS8X8*'\n"
    "  brelko42 table -E 29000 --Fy 36 --format csv > table.csv\n"
    "  brelko42 table -E 29000 --Fy 36 --name A36 --format svg > a36.svg";

constexpr const char* kFormatsFooter =
    "Formats: text is the printed report of the interactive program with \"\\n\" line ends;\n"
    "csv has a header row and one row per result; json holds the material, Cc and the rows;\n"
    "numbers in csv and json are the shortest decimals that read back to the same\n"
    "single-precision values.";

constexpr const char* kSolveFooter =
    "\ncsv columns: K,L,r,KLr,Scr,FS,Fa,Type (shape,axis first with --shape).\n"
    "--shape takes r from the shape tables: in inches for a US label (W14X90), in\n"
    "millimetres for an SI one (W360X134), so L is in that unit; the name is matched without\n"
    "regard to case or blanks. --axis picks x, y or z; without it, the axis of least r.\n"
    "--input FILE (or - for standard input) reads a schedule: CSV with a header row naming\n"
    "the columns id, name, E, Fy, K, L, and r or shape (with axis), in any order; other\n"
    "columns are kept. Each row is written back with r and axis filled in for a shape and\n"
    "KLr,Scr,FS,Fa,Type,error added (csv, or json lines with --format json). A row that\n"
    "fails gets its message in the error column and on standard error, with its line, and\n"
    "the status is 1; the other rows are written all the same.";

// The texts of every command's options; the parser fills the ones given.
struct OptionTexts {
    // The initial values are the defaults: from, to and format keep them when the option is
    // absent. Whether an option was typed cannot be told from its text here, so given() asks CLI11
    // for the count instead.
    std::string E, Fy, K, L, r, shape, axis, input, from = "1", to = "200", name, id, pattern, format = "text";
};

void addMaterialOptions(CLI::App& command, OptionTexts& texts)
{
    // "Required" is just help text at this point; CLI11 is not told, so a command line without -E
    // parses, and the lack shows as an empty optional in solveTexts or tableTexts.
    command.add_option("-E", texts.E, "Modulus of elasticity (required)")->type_name("NUMBER");
    command.add_option("--Fy", texts.Fy, "Yield strength, in the unit of E (required)")->type_name("NUMBER");
    command.add_option("--name", texts.name, "Material name or grade, up to 255 characters")->type_name("TEXT");
}

void addFormatOption(CLI::App& command, OptionTexts& texts, std::vector<std::string> formats,
                     const char* description = "Output format (default text)")
{
    // The list of formats belongs to one command, so svg passes for table and is refused for solve
    // and shapes. The check fails inside app.parse as a ParseError, which parseCommandLine turns
    // into a UsageError.
    command.add_option("--format", texts.format, description)
        ->type_name("FORMAT")
        ->check(CLI::IsMember(std::move(formats)));
}

// The returned reference points into app, which owns its subcommands, so it may be used no longer
// than app lives.
CLI::App& addSolveCommand(CLI::App& app, OptionTexts& texts)
{
    CLI::App& solve = *app.add_subcommand("solve", "Critical and allowable stress of one column, or of a schedule");
    addMaterialOptions(solve, texts);
    solve.add_option("-K", texts.K, "Effective length factor, 0.5 to 20 (required)")->type_name("NUMBER");
    solve.add_option("-L", texts.L, "Unbraced length (required)")->type_name("NUMBER");
    solve.add_option("-r", texts.r, "Radius of gyration, in the unit of L (or --shape)")->type_name("NUMBER");
    solve.add_option("--shape", texts.shape, "Shape whose r is taken (W14X90, HSS8X8X1/2, ...)")->type_name("NAME");
    solve.add_option("--axis", texts.axis, "Axis of the shape: x, y or z (default the least r)")->type_name("AXIS");
    solve.add_option("--id", texts.id, "Column identification, up to 255 characters")->type_name("TEXT");
    solve.add_option("--input", texts.input, "Schedule to solve, a CSV file, - for standard input")->type_name("FILE");
    addFormatOption(solve, texts, {"text", "csv", "json"}, "Output format (default text; csv for --input)");
    solve.footer(std::string(kFormatsFooter) + kSolveFooter);
    // With extras allowed, CLI11 collects arguments it does not know instead of throwing;
    // refuseExtras then refuses them in this tool's words. Without that later call a mistyped
    // option would pass unnoticed.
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

CLI::App& addShapesCommand(CLI::App& app, OptionTexts& texts)
{
    CLI::App& shapes = *app.add_subcommand("shapes", "The shapes whose r solve --shape takes, with A, rx, ry and rz");
    // A name without dashes makes this a positional argument. It takes one word, so in "shapes W14
    // W12" the second is left over and refused as an unexpected argument.
    shapes.add_option("PATTERN", texts.pattern, "The start of the names, or a pattern with * (default all)");
    addFormatOption(shapes, texts, {"text", "csv", "json"});
    shapes.footer(
        "Names are matched without regard to case or blanks: 'w14' lists W14X22 to\n"
        "W14X873, 'HSS*X1/2' every HSS of 1/2 in wall. US labels give inches (in, in²),\n"
        "SI labels millimetres (mm, mm²); US: or SI: before a pattern keeps one half.\n"
        "csv columns: name,type,units,A,rx,ry,rz, empty where a figure is not given.");
    shapes.allow_extras();
    shapes.group("Commands");
    return shapes;
}

// The options of each command that take a value.
constexpr std::array<std::string_view, 11> kSolveValueOptions{
    "-E", "--Fy", "-K", "-L", "-r", "--shape", "--axis", "--name", "--id", "--input", "--format"};
// Keep these lists in step with the options added above: an option absent here still parses, but a
// missing value is then reported by CLI11 in its own words.
constexpr std::array<std::string_view, 6> kTableValueOptions{"-E", "--Fy", "--from", "--to", "--name", "--format"};
constexpr std::array<std::string_view, 1> kShapesValueOptions{"--format"};

template <std::size_t N>
bool isOneOf(std::string_view argument, const std::array<std::string_view, N>& names)
{
    // The match is on the whole argument, so joined forms such as --Fy=36 are not found here; they
    // carry their value with them and are left to CLI11.
    return std::find(names.begin(), names.end(), argument) != names.end();
}

// Refusals found before CLI11 parses, so that they are said in this tool's words: an option
// whose value is missing (at the end, or followed by another option), and any argument after
// "--", which no command takes.
void refuseBeforeParsing(int argc, const char* const* argv)
{
    std::string_view command;
    // The lambda holds command by reference, so its answer changes once the loop meets the command
    // word. Before that no argument counts as taking a value.
    const auto takesValue = [&](std::string_view argument) {
        return (command == "solve" && isOneOf(argument, kSolveValueOptions)) ||
               (command == "table" && isOneOf(argument, kTableValueOptions)) ||
               (command == "shapes" && isOneOf(argument, kShapesValueOptions));
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--") {
            // A "--" at the very end is let through, as nothing follows it that could be refused.
            if (i + 1 < argc) throw UsageError{"unexpected argument '" + std::string(argv[i + 1]) + "' after --"};
            return;
        }
        if (takesValue(argument)) {
            // The next argument counts as a value unless it is "--" or one of this command's own
            // value options. So "solve -E --Fy 50" gives "-E needs a value", while in "solve -L
            // -5" the -5 passes as a value, because it is on no list.
            const bool valueFollows = i + 1 < argc && !takesValue(argv[i + 1]) && std::string_view(argv[i + 1]) != "--";
            if (!valueFollows) throw UsageError{std::string(argument) + " needs a value"};
            ++i;
            continue;
        }
        // The first word without a leading dash settles the command, and later words do not change
        // it. An unknown word is kept too; it matches no list, so its options go unchecked here
        // and the word itself is left for refuseExtras.
        if (command.empty() && !argument.starts_with('-')) command = argument;
    }
}

// Every option is taken once; CLI11 keeps the last of several, and this refuses them.
void refuseRepeats(const CLI::App& command)
{
    // count() tells how many values were gathered, which for these one-value options is how often
    // each was typed. It still counts the ones TakeLast drops, so "-K 1 -K 2" gives 2 and is
    // refused rather than solved with K = 2.
    for (const CLI::Option* option : command.get_options()) {
        const std::size_t given = option->count();
        if (given == 2) throw UsageError{option->get_name() + " is given twice"};
        if (given > 2) throw UsageError{option->get_name() + " is given " + std::to_string(given) + " times"};
    }
}

void refuseExtras(const std::vector<std::string>& extras)
{
    if (extras.empty()) return;
    const std::string& first = extras.front();
    // An empty argument, typed as '', needs its own message; the general one below would end in
    // nothing.
    if (first.empty()) throw UsageError{"unexpected empty argument"};
    throw UsageError{(first.starts_with('-') ? "unknown option " : "unexpected argument ") + first};
}

// The text of an option when it was given.
std::optional<std::string> given(const CLI::App& command, const char* name, const std::string& text)
{
    // get_option throws for a name that was never added, so each name passed here must match one
    // added to that same command.
    if (command.get_option(name)->count() == 0) return std::nullopt;
    return text;
}

// Each option is handed on as typed or as absent, and no combination is judged here: -r together
// with --shape, or either with --input, reaches readSolveRequest complete.
SolveTexts solveTexts(const CLI::App& solve, const OptionTexts& texts)
{
    SolveTexts out;
    out.E = given(solve, "-E", texts.E);
    out.Fy = given(solve, "--Fy", texts.Fy);
    out.K = given(solve, "-K", texts.K);
    out.L = given(solve, "-L", texts.L);
    out.r = given(solve, "-r", texts.r);
    out.shape = given(solve, "--shape", texts.shape);
    out.axis = given(solve, "--axis", texts.axis);
    out.name = given(solve, "--name", texts.name);
    out.id = given(solve, "--id", texts.id);
    out.input = given(solve, "--input", texts.input);
    // Unlike in tableTexts the format stays optional, because the default depends on the rest of
    // the line: text for one column, csv for --input. Passing texts.format alone would make the
    // default "text" look like a choice.
    out.format = given(solve, "--format", texts.format);
    return out;
}

TableTexts tableTexts(const CLI::App& table, const OptionTexts& texts)
{
    TableTexts out;
    out.E = given(table, "-E", texts.E);
    out.Fy = given(table, "--Fy", texts.Fy);
    out.name = given(table, "--name", texts.name);
    // These three always hold a text, typed or default, so "table -E 29000 --Fy 36" hands on "1",
    // "200" and "text".
    out.from = texts.from;
    out.to = texts.to;
    out.format = texts.format;
    return out;
}

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv)
{
    // The options write into texts through references, so it is declared before app and outlives
    // it.
    OptionTexts texts;
    CLI::App app{kDescription, "brelko42"};
    app.set_version_flag("--version", std::string("brelko42 ") + BRELKO42_VERSION, "Print the version and exit");
    // No command at all is accepted by CLI11 here, so that the last line of this function can
    // refuse it with the list of commands.
    app.require_subcommand(0, 1);
    app.allow_extras();
    app.footer(kFooter);
    app.get_formatter()->label("SUBCOMMAND", "COMMAND");
    // Subcommands copy these defaults when they are created, so this must come before the add
    // calls. Under CLI11's own default policy a repeated option would already fail in the parse,
    // before refuseRepeats could name it.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    const CLI::App& solve = addSolveCommand(app, texts);
    const CLI::App& table = addTableCommand(app, texts);
    const CLI::App& shapes = addShapesCommand(app, texts);
    // This runs ahead of the parse and therefore ahead of help: "solve --help -K" is refused for
    // the missing value and prints no help.
    refuseBeforeParsing(argc, argv);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // help() passes on to the command that was parsed, so "solve --help" shows the options and
        // footer of solve, and "--help" alone those of the program.
        return {std::nullopt, app.help()};
    } catch (const CLI::CallForVersion& version) {
        return {std::nullopt, std::string(version.what()) + "\n"};
    } catch (const CLI::ParseError& error) {
        // CallForHelp and CallForVersion derive from ParseError, so this handler must stay last;
        // placed first, it would turn a request for help into a refusal.
        throw UsageError{error.what()};
    }
    // The true makes CLI11 include the leftovers of the subcommands as well as those of app.
    // Unknown arguments are refused before repeats, so a line with both is answered for the
    // unknown one.
    refuseExtras(app.remaining(true));
    for (const CLI::App* command : {&solve, &table, &shapes})
        if (command->parsed()) refuseRepeats(*command);
    // The request readers run outside the try block, so what they throw goes straight to the
    // caller.
    if (solve.parsed()) return {readSolveRequest(solveTexts(solve, texts)), ""};
    if (table.parsed()) return {readTableRequest(tableTexts(table, texts)), ""};
    if (shapes.parsed()) return {readShapesRequest({texts.pattern, texts.format}), ""};
    // Reached when the arguments parse but name no command, as with an empty command line.
    throw UsageError{"a command is needed: solve, table or shapes"};
}

std::string_view usageText() { return kUsage; }

}  // namespace brelko
