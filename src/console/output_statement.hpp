// The output operations the dialogues write with. Each acts on the target of the statement
// in progress (the screen unless usePrinter was called in it); a statement ends with the
// first NewLine separator or with endStatement, which drops its target and mask.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/console.hpp"

namespace brelko {

enum class Separator { Zone, None, NewLine };

void usePrinter(Console& console);
void usePicture(Console& console, std::string_view mask);
void writeText(Console& console, std::string_view text, Separator separator);
void writeNumber(Console& console, float value, Separator separator);
void writeNumber(Console& console, std::int16_t value, Separator separator);
void tabTo(Console& console, int column);
void writeSpaces(Console& console, int count);
void endStatement(Console& console);
void moveCursor(Console& console, int row, int column);
void clearScreen(Console& console);

// Writes characters to the screen by the character rules alone (no line-fit rule); the
// prompts and the fatal report use it.
void writeOnScreen(Console& console, std::string_view text);

}  // namespace brelko
