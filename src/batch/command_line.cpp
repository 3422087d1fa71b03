// The options are taken as texts in one pass over the arguments and read by the rules of the
// prompts, so that a value means on the command line what it would mean typed at the keyboard.
// Written by hand: an argument parser library with its streams and locale cost every start of
// the program more than the whole table it computes.
#include "batch/command_line.hpp"

#include <algorithm>
#include <span>
#include <string_view>
#include <vector>

#include "batch/option_values.hpp"
#include "batch/shortest_decimal.hpp"

namespace brelko {

namespace {

constexpr std::string_view kUsage =
    "Usage: brelko42 solve -E NUMBER --Fy NUMBER -K NUMBER -L NUMBER -r NUMBER\n"
    "                      [--name TEXT] [--id TEXT] [--format text|csv|json]\n"
    "       brelko42 table -E NUMBER --Fy NUMBER [--from N] [--to N] [--name TEXT]\n"
    "                      [--format text|csv|json|svg]\n"
    "       brelko42 [COMMAND] --help | --version\n"
    "Without arguments brelko42 starts the interactive program.\n";

constexpr std::string_view kProgramHelp =
    "brelko42: critical and allowable stresses of axially loaded steel columns by the\n"
    "allowable-stress column formula. Without arguments it starts the interactive program;\n"
    "with a command it computes one case or one table and writes it to standard output.\n"
    "\n"
    "Usage: brelko42 [OPTIONS] [COMMAND]\n"
    "\n"
    "Options:\n"
    "  -h,--help                   Print this help message and exit\n"
    "  --version                   Print the version and exit\n"
    "\n"
    "Commands:\n"
    "  solve                       Critical and allowable stress of one column\n"
    "  table                       Table of allowable stresses for integer KL/r\n"
    "\n"
    "Numbers are read as the interactive prompts read them and held in single precision.\n"
    "E and Fy may be in any unit, the same for both; Scr and Fa come out in that unit.\n"
    "Exit status: 0 done, 1 the formula failed (Fy = 0, E and Fy of opposite signs, r = 0),\n"
    "2 a refused command line.\n"
    "Examples:\n"
    "  brelko42 solve -E 29000000 --Fy 36000 -K 1 -L 120 -r 2 --id \"Column C-1\"\n"
    "  brelko42 table -E 29000 --Fy 36 --format csv > table.csv\n"
    "  brelko42 table -E 29000 --Fy 36 --name A36 --format svg > a36.svg\n";

constexpr std::string_view kSolveHelp =
    "Critical and allowable stress of one column\n"
    "Usage: brelko42 solve [OPTIONS]\n"
    "\n"
    "Options:\n"
    "  -h,--help                   Print this help message and exit\n"
    "  -E NUMBER                   Modulus of elasticity (required)\n"
    "  --Fy NUMBER                 Yield strength, in the unit of E (required)\n"
    "  --name TEXT                 Material name or grade, up to 255 characters\n"
    "  -K NUMBER                   Effective length factor, 0.5 to 20 (required)\n"
    "  -L NUMBER                   Unbraced length (required)\n"
    "  -r NUMBER                   Radius of gyration, in the unit of L (required)\n"
    "  --id TEXT                   Column identification, up to 255 characters\n"
    "  --format FORMAT:{text,csv,json}\n"
    "                              Output format (default text)\n"
    "\n"
    "Formats: text is the printed report of the interactive program with \"\\n\" line ends;\n"
    "csv has a header row and one row per result; json holds the material, Cc and the rows;\n"
    "numbers in csv and json are the shortest decimals that read back to the same\n"
    "single-precision values.\n"
    "csv columns: K,L,r,KLr,Scr,FS,Fa,Type.\n";

constexpr std::string_view kTableHelp =
    "Table of allowable stresses for integer KL/r\n"
    "Usage: brelko42 table [OPTIONS]\n"
    "\n"
    "Options:\n"
    "  -h,--help                   Print this help message and exit\n"
    "  -E NUMBER                   Modulus of elasticity (required)\n"
    "  --Fy NUMBER                 Yield strength, in the unit of E (required)\n"
    "  --name TEXT                 Material name or grade, up to 255 characters\n"
    "  --from N                    Lowest KL/r, 1 to 199 (default 1)\n"
    "  --to N                      Highest KL/r, --from to 200 (default 200)\n"
    "  --format FORMAT:{text,csv,json,svg}\n"
    "                              Output format (default text)\n"
    "\n"
    "Formats: text is the printed report of the interactive program with \"\\n\" line ends;\n"
    "csv has a header row and one row per result; json holds the material, Cc and the rows;\n"
    "numbers in csv and json are the shortest decimals that read back to the same\n"
    "single-precision values.\n"
    "csv columns: KLr,Scr,FS,Fa,Type. svg is the column curve, Fa against KL/r.\n"
    "The range bounds are those of the interactive range entry: the lowest KL/r is\n"
    "1 to 199 and the highest from the lowest to 200, so 200 alone is no table.\n"
    "A fraction is rounded as the prompt rounds it, a half to the even neighbour.\n";

constexpr std::int16_t kLowestKLr = 1;
constexpr std::int16_t kLargestLowestKLr = 199;
constexpr std::int16_t kHighestKLr = 200;
// The bounds of K in the interactive column entry.
constexpr float kSmallestK = 0.5f;
constexpr float kLargestK = 20.0f;

struct OptionTexts {
    std::string E, Fy, K, L, r, from = "1", to = "200", name, id, format = "text";
};

// An option of a command: each takes a value, as the next argument, after "=" (long names) or
// joined to the letter (short names: -E29000).
struct OptionSpec {
    std::string_view name;
    std::string_view valueName;  // as the help shows it
    std::string OptionTexts::*text;
};

struct CommandSpec {
    std::string_view name;
    BatchCommand command;
    std::span<const OptionSpec> options;
    std::span<const std::string_view> formats;
    std::string_view help;
};

constexpr std::string_view kSolveFormats[] = {"text", "csv", "json"};
constexpr std::string_view kTableFormats[] = {"text", "csv", "json", "svg"};

constexpr OptionSpec kSolveOptions[] = {
    {"-E", "NUMBER", &OptionTexts::E},       {"--Fy", "NUMBER", &OptionTexts::Fy},
    {"--name", "TEXT", &OptionTexts::name},  {"-K", "NUMBER", &OptionTexts::K},
    {"-L", "NUMBER", &OptionTexts::L},       {"-r", "NUMBER", &OptionTexts::r},
    {"--id", "TEXT", &OptionTexts::id},      {"--format", "FORMAT:{text,csv,json}", &OptionTexts::format},
};
constexpr OptionSpec kTableOptions[] = {
    {"-E", "NUMBER", &OptionTexts::E},      {"--Fy", "NUMBER", &OptionTexts::Fy},
    {"--name", "TEXT", &OptionTexts::name}, {"--from", "N", &OptionTexts::from},
    {"--to", "N", &OptionTexts::to},        {"--format", "FORMAT:{text,csv,json,svg}", &OptionTexts::format},
};

constexpr CommandSpec kCommands[] = {
    {"solve", BatchCommand::Solve, kSolveOptions, kSolveFormats, kSolveHelp},
    {"table", BatchCommand::Table, kTableOptions, kTableFormats, kTableHelp},
};

const CommandSpec* commandNamed(std::string_view name)
{
    for (const CommandSpec& command : kCommands)
        if (command.name == name) return &command;
    return nullptr;
}

bool takesValue(const CommandSpec* command, std::string_view argument)
{
    if (command == nullptr) return false;
    return std::any_of(command->options.begin(), command->options.end(),
                       [&](const OptionSpec& option) { return option.name == argument; });
}

bool isHelp(std::string_view argument)
{
    return argument == "--help" || argument.starts_with("--help=") ||
           (argument.starts_with("-h") && !argument.starts_with("--"));
}

bool isVersion(std::string_view argument) { return argument == "--version" || argument.starts_with("--version="); }

// Refusals found before the options are read, so that they are said in this tool's words: an
// option whose value is missing (at the end, or followed by another option), and any argument
// after "--", which no command takes.
void refuseBeforeParsing(int argc, const char* const* argv)
{
    const CommandSpec* command = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--") {
            if (i + 1 < argc) throw UsageError{"unexpected argument '" + std::string(argv[i + 1]) + "' after --"};
            return;
        }
        if (takesValue(command, argument)) {
            const bool valueFollows =
                i + 1 < argc && !takesValue(command, argv[i + 1]) && std::string_view(argv[i + 1]) != "--";
            if (!valueFollows) throw UsageError{std::string(argument) + " needs a value"};
            ++i;
            continue;
        }
        if (command == nullptr && !argument.starts_with('-')) command = commandNamed(argument);
    }
}

// What the command line says, read in one pass.
struct ReadArguments {
    const CommandSpec* command = nullptr;
    bool help = false;
    bool version = false;
    OptionTexts texts;
    std::vector<int> given;           // how often each option of the command was given
    std::vector<std::string> extras;  // arguments no command or option takes, in their order
    std::optional<std::string> refusedFormat;  // the first value of --format not offered
};

// The option `argument` names (and its value when joined to it), or nullptr.
const OptionSpec* optionOf(const CommandSpec& command, std::string_view argument, std::optional<std::string_view>& joined)
{
    for (const OptionSpec& option : command.options) {
        if (argument == option.name) return &option;
        const bool longName = option.name.starts_with("--");
        if (!argument.starts_with(option.name)) continue;
        const std::string_view rest = argument.substr(option.name.size());
        if (longName && rest.starts_with('=')) {
            joined = rest.substr(1);
            return &option;
        }
        if (!longName) {
            joined = rest;
            return &option;
        }
    }
    return nullptr;
}

void takeValue(ReadArguments& read, const OptionSpec& option, std::string_view value)
{
    const CommandSpec& command = *read.command;
    if (option.text == &OptionTexts::format && !read.refusedFormat &&
        std::find(command.formats.begin(), command.formats.end(), value) == command.formats.end())
        read.refusedFormat = "--format: " + std::string(value) + " not in " +
                             std::string(option.valueName.substr(option.valueName.find('{')));
    read.texts.*option.text = value;
    ++read.given[static_cast<std::size_t>(&option - command.options.data())];
}

ReadArguments readArguments(int argc, const char* const* argv)
{
    ReadArguments read;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (read.command == nullptr) {
            if (isVersion(argument)) {
                read.version = true;
                return read;
            }
            if (isHelp(argument)) {
                read.help = true;
            } else if (const CommandSpec* command = argument.starts_with('-') ? nullptr : commandNamed(argument)) {
                read.command = command;
                read.given.assign(command->options.size(), 0);
            } else {
                read.extras.emplace_back(argument);
            }
            continue;
        }
        if (argument == "--") break;
        if (isHelp(argument)) {
            read.help = true;
            continue;
        }
        std::optional<std::string_view> joined;
        const OptionSpec* option = optionOf(*read.command, argument, joined);
        if (option == nullptr) {
            read.extras.emplace_back(argument);
        } else if (joined && !(joined->empty() && option->name.starts_with("--"))) {
            takeValue(read, *option, *joined);
        } else if (!joined || i + 1 < argc) {
            // "--name=" with nothing after the "=" takes the next argument, whatever it is.
            takeValue(read, *option, argv[++i]);
        } else {
            throw UsageError{std::string(option->name) + ": 1 required " + std::string(option->valueName) + " missing"};
        }
    }
    return read;
}

// Every option is taken once.
void refuseRepeats(const ReadArguments& read)
{
    for (std::size_t i = 0; i < read.given.size(); ++i) {
        const int given = read.given[i];
        const std::string name(read.command->options[i].name);
        if (given == 2) throw UsageError{name + " is given twice"};
        if (given > 2) throw UsageError{name + " is given " + std::to_string(given) + " times"};
    }
}

void refuseExtras(const std::vector<std::string>& extras)
{
    if (extras.empty()) return;
    const std::string& first = extras.front();
    if (first.empty()) throw UsageError{"unexpected empty argument"};
    throw UsageError{(first.starts_with('-') ? "unknown option " : "unexpected argument ") + first};
}

void requireOptions(const ReadArguments& read, std::initializer_list<std::string_view> names)
{
    const std::span<const OptionSpec> options = read.command->options;
    for (const std::string_view name : names) {
        const auto option = std::find_if(options.begin(), options.end(), [&](const OptionSpec& o) { return o.name == name; });
        if (read.given[static_cast<std::size_t>(option - options.begin())] == 0)
            throw UsageError{"missing option " + std::string(name)};
    }
}

OutputFormat formatNamed(const std::string& name)
{
    if (name == "csv") return OutputFormat::Csv;
    if (name == "json") return OutputFormat::Json;
    if (name == "svg") return OutputFormat::Svg;
    return OutputFormat::Text;
}

BatchRequest solveRequest(const ReadArguments& read)
{
    requireOptions(read, {"-E", "--Fy", "-K", "-L", "-r"});
    const OptionTexts& texts = read.texts;
    BatchRequest request;
    request.command = BatchCommand::Solve;
    request.material = {readTextOption("--name", texts.name), readNumberOption("-E", texts.E),
                        readNumberOption("--Fy", texts.Fy)};
    request.column = {readTextOption("--id", texts.id), readNumberOption("-K", texts.K),
                      readNumberOption("-L", texts.L), readNumberOption("-r", texts.r)};
    request.format = formatNamed(texts.format);
    const float K = request.column.K;
    if (K < kSmallestK || K > kLargestK) throw UsageError{"-K: " + shortestDecimal(K) + " is outside 0.5 to 20"};
    return request;
}

BatchRequest tableRequest(const ReadArguments& read)
{
    requireOptions(read, {"-E", "--Fy"});
    const OptionTexts& texts = read.texts;
    BatchRequest request;
    request.command = BatchCommand::Table;
    request.material = {readTextOption("--name", texts.name), readNumberOption("-E", texts.E),
                        readNumberOption("--Fy", texts.Fy)};
    request.lowestKLr = readIntegerOption("--from", texts.from);
    request.highestKLr = readIntegerOption("--to", texts.to);
    request.format = formatNamed(texts.format);
    const std::string lowest = std::to_string(request.lowestKLr);
    const std::string highest = std::to_string(request.highestKLr);
    if (request.lowestKLr < kLowestKLr || request.lowestKLr > kLargestLowestKLr)
        throw UsageError{"--from: " + lowest + " is outside 1 to 199"};
    if (request.highestKLr > kHighestKLr) throw UsageError{"--to: " + highest + " is above 200"};
    if (request.highestKLr < request.lowestKLr)
        throw UsageError{"--from " + lowest + " is above --to " + highest};
    return request;
}

}  // namespace

// The order of the answers: a missing value or anything after "--"; the version; an empty
// value after "=" at the end; a format not offered; help; an argument nothing
// takes; an option given twice; a missing option; a value out of its range.
CommandLine parseCommandLine(int argc, const char* const* argv)
{
    refuseBeforeParsing(argc, argv);
    const ReadArguments read = readArguments(argc, argv);
    if (read.version) return {std::nullopt, std::string("brelko42 ") + BRELKO42_VERSION + "\n"};
    if (read.refusedFormat) throw UsageError{*read.refusedFormat};
    if (read.help) return {std::nullopt, std::string(read.command ? read.command->help : kProgramHelp)};
    refuseExtras(read.extras);
    if (read.command == nullptr) throw UsageError{"a command is needed: solve or table"};
    refuseRepeats(read);
    return {read.command->command == BatchCommand::Solve ? solveRequest(read) : tableRequest(read), ""};
}

std::string_view usageText() { return kUsage; }

}  // namespace brelko
