// A print job the spooler did not take is kept in a file of its own, so that nothing printed
// is lost: in $XDG_STATE_HOME/brelko42/ when that names an absolute folder, otherwise in
// ~/.local/state/brelko42/. Folders made here are the user's alone (0700), and so is the
// file (0600); it is always a new file, never one already there or reached through a link.
#pragma once

#include <string>
#include <string_view>

#include "platform/process/outcome.hpp"

namespace brelko {

// The folder for kept jobs, from the values of XDG_STATE_HOME and HOME (null when unset);
// a relative or empty value is not used, and without a usable HOME the user's home folder
// comes from the password database. Empty when there is none.
std::string keptJobFolder(const char* stateHome, const char* home);

// Writes the bytes to a new file in `folder`, making the folder and any of its parents that
// are missing. The file's path, or why the bytes could not be kept.
Outcome<std::string> keepJob(const std::string& folder, std::string_view bytes);

}  // namespace brelko
