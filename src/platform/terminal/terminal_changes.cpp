// The one list of changes, and the crash restore made from it (signals.hpp keeps what the
// signal handler sends).
#include "platform/terminal/terminal_changes.hpp"

#include <unistd.h>

#include <algorithm>
#include <utility>

#include "platform/process/signals.hpp"
#include "platform/process/write_all.hpp"

namespace brelko {

// Keeps at most one entry for each kind of change, with the bytes that undo it. Recording or
// undoing a change edits the list first and then prepares the crash bytes again, so the two stay
// in step. The final restore withdraws the crash bytes, walks the list backwards, empties it and
// sets the saved modes last.
TerminalChanges::TerminalChanges(const termios* modes, int heldError, int savedError)
    : heldError_(heldError), savedError_(savedError)
{
    if (modes != nullptr) modes_ = *modes;
    prepareCrash();
}

TerminalChanges::~TerminalChanges() { forgetCrashRestore(); }

void TerminalChanges::made(TerminalChange change, std::string undo)
{
    const auto same = [change](const Entry& entry) { return entry.change == change; };
    if (const auto entry = std::find_if(entries_.begin(), entries_.end(), same); entry != entries_.end())
        entry->undo = std::move(undo);
    else
        entries_.push_back({change, std::move(undo)});
    prepareCrash();
}

void TerminalChanges::undo(TerminalChange change)
{
    const auto same = [change](const Entry& entry) { return entry.change == change; };
    const auto entry = std::find_if(entries_.begin(), entries_.end(), same);
    if (entry == entries_.end()) return;
    // Sent while the entry is still listed: a crash before prepareCrash runs sends these bytes
    // twice rather than not at all.
    writeAll(STDOUT_FILENO, entry->undo);
    entries_.erase(entry);
    prepareCrash();
}

bool TerminalChanges::has(TerminalChange change) const
{
    return std::any_of(entries_.begin(), entries_.end(),
                       [change](const Entry& entry) { return entry.change == change; });
}

void TerminalChanges::restore(const std::function<void()>& leaveScreen) noexcept
{
    forgetCrashRestore();
    for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
        if (entry->change == TerminalChange::Screen)
            leaveScreen();
        else
            writeAll(STDOUT_FILENO, entry->undo);
    }
    // With the list empty, a second call skips leaveScreen and sends no bytes, but sets the modes
    // again.
    entries_.clear();
    // TCSADRAIN lets the undoing bytes leave under the present modes before the old ones return.
    if (modes_) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &*modes_);
}

// The undoing bytes, the latest change's first, as the restore at the end would send them.
void TerminalChanges::prepareCrash()
{
    if (!modes_) return;
    std::string undo;
    // Screen followed by CursorShape gives the shape's bytes, then the screen's.
    for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) undo += entry->undo;
    prepareCrashRestore(*modes_, undo, heldError_, savedError_);
}

}  // namespace brelko
