// The power-cut model of one folder, a test seam over the file layer's disk steps
// (write_faults.h). A power cut keeps only what an fsync made durable:
//
//   - a file's bytes are those of its last fsync (a new file's are none, whatever was written
//     since);
//   - a folder's names (creations, renames, removals) are those of its last fsync; a name
//     leads to the file it led to then, with that file's durable bytes.
//
// Constructed on a folder, it takes all the folder holds as durable and listens to every
// step the programs make. After every step the folder as the disk would hold it after a cut
// at that moment is known; the distinct ones are kept, in order, for a test to put back in
// the folder and start the program on. Only one model listens at a time.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class PowerCutDisk {
 public:
  // The folder's regular files, name by name.
  using Image = std::map<std::string, std::string>;

  explicit PowerCutDisk(const std::string& folder);
  ~PowerCutDisk();
  PowerCutDisk(const PowerCutDisk&) = delete;
  PowerCutDisk& operator=(const PowerCutDisk&) = delete;

  // The steps seen so far: every one is a moment a cut can come.
  int steps() const { return steps_; }
  // What a cut at each moment leaves, each distinct image once, the first before any step.
  const std::vector<Image>& images() const { return images_; }

  // The image put in place of everything the folder holds (subfolders are left alone).
  static void restore(const std::string& folder, const Image& image);
  // The folder's regular files as they are now.
  static Image read(const std::string& folder);

 private:
  using FileId = std::pair<dev_t, ino_t>;
  void onStep(int step, int fd, const char* path);
  void takeNames();
  void keepImage();

  std::string folder_;
  FileId folderId_{};
  std::map<FileId, std::string> durableBytes_;
  std::map<std::string, FileId> durableNames_;
  std::vector<Image> images_;
  int steps_ = 0;
};

}  // namespace platform
