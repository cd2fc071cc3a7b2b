// Saving's decisions: the keys of a record, the reuse of a deleted name's record, a masked
// field's stored value.
#include "tav/list/name_save.h"

#include <algorithm>

#include "lib/minput/minput.h"
#include "tav/list/list_file.h"

namespace tav {

IndexKeys recordIndexKeys(const NameRecord& record) {
  NameFields fields;
  namesFromRecord(record, fields);
  IndexKeys keys;
  for (std::size_t i = 1; i <= 4; ++i) {
    keys[i] = indexKeyText(fields[static_cast<std::size_t>(kIndexKeyField[i])]);
  }
  return keys;
}

bool mayReuseRecord(const std::string& foundKey, int record, int nameCount,
                    const NameRecord& stored) {
  // The index may point beyond the data file when damaged; such a record is no one's.
  if (foundKey.rfind(kDeletedPrefix, 0) != 0 || record < kFirstNameRecord ||
      record > lastNameRecord(nameCount)) {
    return false;
  }
  NameFields fields;
  namesFromRecord(stored, fields);
  return blankButKey(fields);
}

bool blankButKey(const NameFields& fields) {
  for (int i = 1; i <= kNameFieldCount; ++i) {
    if (i != kKeyField && !fields[static_cast<std::size_t>(i)].empty()) return false;
  }
  return true;
}

std::string maskedValue(const std::string& typed, const std::string& mask) {
  if (std::find(mask.begin(), mask.end(), minput::kMaskDot) == mask.end()) return typed;
  std::string value = typed;
  std::string m = mask;
  minput::MASKFMT(value, m);
  minput::MASKSTRP(value, m);
  return value;
}

}  // namespace tav
