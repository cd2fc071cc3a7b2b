// The typing sets, built from the one list of characters in the keyboard's order.
#include "lib/form/typing_sets.h"

namespace form {

namespace {
constexpr char kTypingOrder[] =
    " 1234567890.,$-QWERTYUIOPASDFGHJKLZXCVBNMqwertyuiopasdfghjklzxcvbnm=!@#%^&*()_+[]\\{}|;':/<>?`~";
constexpr std::size_t kNumericCount = 15;
}  // namespace

const std::string& textTypingSet() {
  static const std::string set = std::string(kTypingOrder) + '"';
  return set;
}

const std::string& numericTypingSet() {
  static const std::string set = std::string(kTypingOrder, kNumericCount) + '"';
  return set;
}

const std::string& fileNameTypingSet() {
  static const std::string set = std::string(kTypingOrder + 1);
  return set;
}

}  // namespace form
