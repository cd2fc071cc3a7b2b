// Reading a list again in read-only use while the program that holds it may be saving.
//
// A save writes the journal first and removes it last (list_file.h), and changes the data
// file and the index in between. A reading counts only when nothing of a save overlapped
// it: no journal before it or after it, the two files the same files of the same length and
// time of change after it as before, and the index the same bytes as the reading took.
// Otherwise it is read again, a bounded number of times; the last reading is kept even when
// saves go on overlapping, as the program has always done.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/safe_write.h"

namespace tav {

// What a save changes: the journal's presence, the data file's and the index's stamps.
struct ListStamp {
  bool journal = false;
  std::optional<platform::FileStamp> data, index;
  bool operator==(const ListStamp&) const = default;
};

// indexDosName: the index as the engine's calls name it (".IDX" added when it has none).
ListStamp listStamp(const std::string& listName, const std::string& indexDosName);

// Readings a re-read makes at most.
constexpr int kRereadAttempts = 100;

// Runs read (which reads both files, the index into indexBytes) until one reading met no
// save; returns the readings made (kRereadAttempts when every one overlapped a save).
int rereadWhileSteady(const std::string& listName, const std::string& indexDosName,
                      const std::vector<std::uint8_t>& indexBytes,
                      const std::function<void()>& read);

}  // namespace tav
