// Prompts write their text and "? ", take a typed line and read it; an unreadable answer
// gets its message, "Redo from start" and the prompt again, so callers see valid values only.
#include "console/keyboard_input.hpp"

#include "console/answer_reader.hpp"
#include "console/line_entry.hpp"
#include "console/output_statement.hpp"
#include "console/utf8.hpp"

namespace brelko {

namespace {

// Turns keyboard input into values for the rest of the program, either as whole typed lines or as
// single keys. The three typed prompts share one loop, which passes each line to a pure reader and
// repeats until the reader reports no fault. Each way in first ends the statement in progress, so
// its target and picture mask do not carry over to what is written next.
std::string typedAnswer(Console& console, std::string_view prompt)
{
    endStatement(console);
    writeOnScreen(console, prompt);
    writeOnScreen(console, "? ");
    std::string line = enterLine(console);
    console.screen.newLine();
    return line;
}

// An Unreadable answer skips the named message and gets only the request to start again.
void refuse(Console& console, AnswerFault fault)
{
    if (fault == AnswerFault::Overflow || fault == AnswerFault::TypeMismatch) {
        console.screen.newLine();
        writeOnScreen(console, fault == AnswerFault::Overflow ? "Overflow" : "Type mismatch");
    }
    console.screen.newLine();
    writeOnScreen(console, "Redo from start");
    console.screen.newLine();
}

// The value type follows from the reader's answer struct: float, 16-bit integer or string.
template <typename Reader>
auto promptUntilReadable(Console& console, std::string_view prompt, Reader read)
{
    for (;;) {
        const auto answer = read(typedAnswer(console, prompt));
        if (answer.fault == AnswerFault::None) return answer.value;
        refuse(console, answer.fault);
    }
}

// A Character key can give several bytes, since it is encoded as UTF-8: é comes back as two.
std::string characterOf(const Key& key)
{
    switch (key.code) {
    case KeyCode::Character: {
        std::string text;
        appendUtf8(text, key.character);
        return text;
    }
    case KeyCode::Enter: return "\r";
    case KeyCode::Escape: return "\x1b";
    case KeyCode::Backspace: return "\b";
    case KeyCode::Tab: return "\t";
    case KeyCode::CtrlEnter: return "\n";
    case KeyCode::Control: return std::string(1, static_cast<char>(key.character));
    // Built by count because a "\0" literal would convert to an empty string; arrows and function
    // keys thus still give one byte.
    default: return std::string(1, '\0');
    }
}

}  // namespace

float promptNumber(Console& console, std::string_view prompt)
{
    return promptUntilReadable(console, prompt, [](const std::string& line) { return readNumberAnswer(line); });
}

std::int16_t promptInteger(Console& console, std::string_view prompt)
{
    return promptUntilReadable(console, prompt, [](const std::string& line) { return readIntegerAnswer(line); });
}

std::string promptText(Console& console, std::string_view prompt)
{
    return promptUntilReadable(console, prompt, [](const std::string& line) { return readTextAnswer(line); });
}

std::string readLine(Console& console, std::string_view prompt, bool keepLine)
{
    endStatement(console);
    writeOnScreen(console, prompt);
    std::string line = enterLine(console);
    // With keepLine set, the cursor stays where line entry left it.
    if (!keepLine) console.screen.newLine();
    return line;
}

std::string waitKey(Console& console)
{
    endStatement(console);
    console.printer.flush();
    console.display.show(console.screen);
    const Key key = console.keys.readKey(KeyWait::Single);
    // Break leaves as an exception, so it never reaches the caller as a character.
    if (key.code == KeyCode::Break) throw BreakRequested{};
    return characterOf(key);
}

void waitKeyWithoutAlt(Console& console)
{
    endStatement(console);
    console.display.show(console.screen);
    // Alt keys are swallowed here without showing the screen again.
    for (;;) {
        const Key key = console.keys.readKey(KeyWait::Single);
        if (key.code == KeyCode::Break) throw BreakRequested{};
        if (key.code != KeyCode::Alt) return;
    }
}

}  // namespace brelko
