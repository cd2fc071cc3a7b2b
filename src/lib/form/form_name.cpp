// The form-name rules of the two programs.
#include "lib/form/form_name.h"

#include "platform/text/ascii_case.h"

namespace form {

std::string formNameOf(std::string_view typed) {
  const auto first = typed.find_first_not_of(' ');
  // Only blanks, or nothing, gives an empty name; going on would make substr throw on npos.
  if (first == std::string_view::npos) return "";
  std::string name(typed.substr(first, typed.find_last_not_of(' ') - first + 1));
  name = platform::upperAscii(name);
  // The search starts at index 1, so a name beginning with the extension is not cut to nothing;
  // "form.zrk.old" gives FORM.
  const auto ext = name.find(kFormExtension, 1);
  if (ext != std::string::npos) name.erase(ext);
  return name;
}

std::string formFilePath(std::string_view directory, std::string_view name) {
  return std::string(directory) + std::string(name) + std::string(kFormExtension);
}

// Unlike formNameOf, this leaves blanks and case as typed.
std::string listFormPath(std::string_view typed) {
  std::string path(typed);
  if (!path.ends_with(kFormExtension)) path += kFormExtension;
  return path;
}

}  // namespace form
