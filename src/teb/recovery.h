// The recovery file: a modified form that the designer could not offer to save, because the
// program ended through its error trap, a signal (a closed terminal, a shutdown, Ctrl-C), a
// terminal that went away or a crash, is written beside its form file as the hidden file
//
//   .NAME.ZRK.recovery     (NAME the form's name; ".ZRK.recovery" for a form without one)
//
// in the form file format with its header always present (so the form keeps its columns) and
// its formulas. No form name can begin with a dot, so the name never meets a user's form, and
// the file picker does not list it. The next start in that folder offers it back.
#pragma once

#include <optional>
#include <string>

namespace teb {

inline constexpr const char* kRecoverySuffix = ".ZRK.recovery";

// ".NAME.ZRK.recovery", or ".ZRK.recovery" for an empty name.
std::string recoveryFileName(const std::string& formName);

// The form name a host file name stands for ("" for a form without a name), or nothing when
// it is no recovery file's name.
std::optional<std::string> formNameOfRecovery(const std::string& hostName);

}  // namespace teb
