// The graphics query and the reading of its answers. The answers may come with typed keys
// between them, cut short, or not at all; only complete, well-formed sequences count.
#include "platform/picture/graphics_detection.hpp"

#include <algorithm>
#include <charconv>
#include <vector>

namespace brelko {

namespace {

constexpr char kEsc = '\x1b';
constexpr std::string_view kStringTerminator = "\x1b\\";
// A larger cell is taken for a wrong answer; it would make a picture of absurd size.
constexpr int kMaxCellPixels = 256;

// The defaults stand for answers that did not come. The two cell sizes are set together, and only
// after plausibleCell, so they are either both 0 or both usable.
struct Answers {
    bool sixelAttribute = false;
    bool kittyOk = false;
    int cellWidth = 0;
    int cellHeight = 0;
    std::string version;
};

// Zero means unknown in the window sizes and in Answers alike, so the lower bound of 1 also turns
// away a size that was never reported.
bool plausibleCell(int width, int height)
{
    return width >= 1 && width <= kMaxCellPixels && height >= 1 && height <= kMaxCellPixels;
}

// Splits "63;1;2" into numbers; an empty or oversized field becomes -1.
std::vector<int> parameters(std::string_view text)
{
    std::vector<int> values;
    while (true) {
        const std::size_t end = std::min(text.find(';'), text.size());
        const std::string_view field = text.substr(0, end);
        int value = -1;
        const auto [rest, error] = std::from_chars(field.data(), field.data() + field.size(), value);
        // An overflowing number leaves value unset and a foreign character stops the parse early,
        // so a field not consumed whole is forced to -1.
        if (field.empty() || error != std::errc{} || rest != field.data() + field.size()) value = -1;
        values.push_back(value);
        // The last field is stored before this test, so the result has at least one element: empty
        // text gives {-1} and "62;" gives {62, -1}. ignoresUnknownStrings relies on this when it
        // calls front().
        if (end == text.size()) return values;
        text.remove_prefix(end + 1);
    }
}

// Picks out the two useful replies by prefix and final byte; a complete sequence of another kind,
// such as an arrow key's ESC [ A, changes nothing.
void readControlSequence(char prefix, std::string_view params, char final, Answers& answers)
{
    const std::vector<int> values = parameters(params);
    if (prefix == '?' && final == 'c') {
        // The first value is the device class; the attributes follow it.
        for (std::size_t i = 1; i < values.size(); ++i) {
            if (values[i] == 4) answers.sixelAttribute = true;
        }
    } else if (prefix == 0 && final == 't' && values.size() == 3 && values[0] == 6 &&
               plausibleCell(values[2], values[1])) {
        // The reply gives the height first: CSI 6;16;8 t means a cell 8 pixels wide and 16 high.
        answers.cellHeight = values[1];
        answers.cellWidth = values[2];
    }
}

// "Gi=31;OK": the keys before the semicolon must name our image id.
void readApplicationString(std::string_view body, Answers& answers)
{
    if (body.empty() || body.front() != 'G') return;
    body.remove_prefix(1);
    const std::size_t semicolon = body.find(';');
    if (semicolon == std::string_view::npos || body.substr(semicolon + 1) != "OK") return;
    std::string_view keys = body.substr(0, semicolon);
    while (!keys.empty()) {
        const std::size_t end = std::min(keys.find(','), keys.size());
        // The whole key is compared, so "i=310" does not pass for our id.
        if (keys.substr(0, end) == "i=31") answers.kittyOk = true;
        // The last key has no comma after it; without the min, end + 1 would exceed the size,
        // which remove_prefix does not allow.
        keys.remove_prefix(std::min(end + 1, keys.size()));
    }
}

// Returns where scanning goes on: after the sequence, or just after its ESC when the bytes
// there are not a complete sequence.
std::size_t readControlSequenceAt(std::string_view bytes, std::size_t start, Answers& answers)
{
    std::size_t i = start + 2;
    char prefix = 0;
    if (i < bytes.size() && bytes[i] >= '<' && bytes[i] <= '?') prefix = bytes[i++];
    const std::size_t paramsStart = i;
    while (i < bytes.size() && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';')) ++i;
    // In "ESC [ 6;16 ESC [ ?62;4c" the second ESC is no final byte, so the first sequence is
    // dropped and scanning resumes inside it. That way the complete answer behind it is still
    // found.
    if (i >= bytes.size() || bytes[i] < '@' || bytes[i] > '~') return start + 1;
    readControlSequence(prefix, bytes.substr(paramsStart, i - paramsStart), bytes[i], answers);
    return i + 1;
}

std::size_t readApplicationStringAt(std::string_view bytes, std::size_t start, Answers& answers)
{
    const std::size_t end = bytes.find(kStringTerminator, start + 2);
    if (end == std::string_view::npos) return start + 1;
    readApplicationString(bytes.substr(start + 2, end - start - 2), answers);
    return end + kStringTerminator.size();
}

// "ESC P > | XTerm(379) ESC \\": the name and version of the terminal.
std::size_t readVersionAt(std::string_view bytes, std::size_t start, Answers& answers)
{
    const std::size_t end = bytes.find(kStringTerminator, start + 2);
    if (end == std::string_view::npos) return start + 1;
    const std::string_view body = bytes.substr(start + 2, end - start - 2);
    // Other device control strings are skipped whole, so their contents are not scanned for
    // answers.
    if (body.starts_with(">|")) answers.version = std::string(body.substr(2));
    return end + kStringTerminator.size();
}

// Walks the bytes once and hands each ESC to a reader chosen by the byte after it. Each reader
// returns a position beyond the one it was given, so the loop ends on any input.
Answers readAnswers(std::string_view bytes)
{
    Answers answers;
    std::size_t i = 0;
    // An introducer takes two bytes, so a lone ESC at the end is ignored; writing the test as a
    // sum keeps empty input from wrapping around.
    while (i + 1 < bytes.size()) {
        if (bytes[i] != kEsc) {
            ++i;
        } else if (bytes[i + 1] == '[') {
            i = readControlSequenceAt(bytes, i, answers);
        } else if (bytes[i + 1] == 'P') {
            i = readVersionAt(bytes, i, answers);
        } else if (bytes[i + 1] == '_') {
            i = readApplicationStringAt(bytes, i, answers);
        } else {
            ++i;
        }
    }
    return answers;
}

}  // namespace

QueryPlan queryPlan(const TerminalEnvironment& environment)
{
    const std::string_view term = environment.term;
    // The refusals come before the terminal variables are looked at: with both $TMUX and
    // $KITTY_WINDOW_ID set, the answer must still be None.
    if (behindMultiplexer(term, environment.multiplexer)) return QueryPlan::None;
    if (term.starts_with("rxvt") || environment.colorTerm.starts_with("rxvt")) return QueryPlan::None;
    if (term == "linux" || term.starts_with("linux-") || term.starts_with("linux.")) return QueryPlan::None;
    if (environment.kittyWindow || environment.vte || environment.wezterm) return QueryPlan::Graphics;
    // Families whose terminals parse every APC string and drop the ones they do not know.
    constexpr std::string_view kIgnoringFamilies[] = {"xterm", "mlterm", "kitty",   "foot",      "wezterm", "st",
                                                      "vte",   "gnome",  "konsole", "alacritty", "contour", "iterm"};
    for (const std::string_view family : kIgnoringFamilies) {
        // The family must be the whole name or end at a hyphen: "st-256color" matches "st", while
        // "sterm" does not and goes on to DeviceFirst.
        if (term == family || (term.starts_with(family) && term.size() > family.size() && term[family.size()] == '-'))
            return QueryPlan::Graphics;
    }
    return QueryPlan::DeviceFirst;
}

std::string deviceAttributesQuery() { return "\x1b[c"; }

bool ignoresUnknownStrings(std::string_view replies)
{
    for (std::size_t at = replies.find("\x1b[?"); at != std::string_view::npos; at = replies.find("\x1b[?", at + 1)) {
        const std::size_t start = at + 3;
        std::size_t end = start;
        while (end < replies.size() && ((replies[end] >= '0' && replies[end] <= '9') || replies[end] == ';')) ++end;
        // Other private replies and cut-off ones are passed over; the first complete device
        // attributes answer decides. "ESC [ ?62;4c" gives class 62 and true, "ESC [ ?1;2c" gives 1
        // and false.
        if (end == replies.size() || replies[end] != 'c') continue;
        const int deviceClass = parameters(replies.substr(start, end - start)).front();
        return deviceClass >= 62 && deviceClass <= 65;
    }
    return false;
}

bool behindMultiplexer(std::string_view term, bool multiplexerVariable)
{
    return multiplexerVariable || term.starts_with("tmux") || term.starts_with("screen");
}

std::string graphicsQuery()
{
    // The id 31 must stay the same as in readApplicationString, or the OK is not recognised. AAAA
    // is base64 for three bytes, the one 24-bit pixel that s=1, v=1 and f=24 announce.
    return "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"
           "\x1b[16t"
           "\x1b[>0q"
           "\x1b[c";
}

TerminalGraphics detectGraphics(std::string_view term, std::string_view replies, int wsXpixel, int wsYpixel, int cols,
                                int rows)
{
    if (behindMultiplexer(term, false)) return {GraphicsMode::Quadrants};
    const Answers answers = readAnswers(replies);
    // Whole pixels, rounded down: 1284 pixels over 80 columns give 16. The test on cols avoids a
    // division by zero.
    int cellWidth = cols > 0 ? wsXpixel / cols : 0;
    int cellHeight = rows > 0 ? wsYpixel / rows : 0;
    if (!plausibleCell(cellWidth, cellHeight)) {
        // Both sizes are replaced even if just one was implausible, so a cell never mixes the two
        // sources.
        cellWidth = answers.cellWidth;
        cellHeight = answers.cellHeight;
    }
    // Sixel wins where both kinds are offered. With no usable cell size from either source it is
    // passed over, and a kitty OK can still count.
    if (answers.sixelAttribute && plausibleCell(cellWidth, cellHeight)) {
        return {GraphicsMode::Sixel, cellWidth, cellHeight, answers.version};
    }
    if (answers.kittyOk) return {GraphicsMode::Kitty, 0, 0, answers.version};
    return {GraphicsMode::Quadrants, 0, 0, answers.version};
}

}  // namespace brelko
