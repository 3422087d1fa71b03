// The screen a program drew, replayed from the bytes it sent (a trace) through libvterm: the
// real-terminal tests read what the program wrote from its trace, since a real terminal's
// screen cannot be read back as text. Rows and columns are 1-based, row texts UTF-8 with
// trailing blanks removed.
#pragma once

#include <string>
#include <string_view>
#include <utility>

struct VTerm;
struct VTermScreen;

namespace brelko::testing {

// A row of a libvterm screen as the tests read it (wide characters once, blanks for empty cells).
std::string screenRow(VTerm* vterm, VTermScreen* screen, int row);

class TraceScreen {
public:
    explicit TraceScreen(std::string_view sent, int rows = 25, int cols = 80);
    ~TraceScreen();
    TraceScreen(const TraceScreen&) = delete;
    TraceScreen& operator=(const TraceScreen&) = delete;

    std::string row(int row) const;
    std::pair<int, int> cursor() const;

private:
    VTerm* vterm_ = nullptr;
    VTermScreen* screen_ = nullptr;
};

}  // namespace brelko::testing
