// FMTPHONE: a stored phone number right-aligned in the input positions of the phone mask, for
// editing with the mask or for laying into it with MASKFMT.
#include <algorithm>

#include "lib/minput/minput.h"
#include "tav/tavsubs/tavsubs.h"

namespace tav {

void FMTPHONE(std::string& result, const std::string& phone, const std::string& phoneMask) {
  const std::size_t n =
      static_cast<std::size_t>(std::count(phoneMask.begin(), phoneMask.end(), minput::kMaskDot));
  const std::string kept = phone.substr(0, n);
  result = std::string(n - kept.size(), ' ') + kept;
}

}  // namespace tav
