// A temporary directory removed with everything in it at the end of the test.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }
  // Writes a file (creating directories on the way) and returns its path.
  std::filesystem::path write(const std::string& relative, const std::string& bytes) const;
  std::string read(const std::string& relative) const;
  bool has(const std::string& relative) const;
  // The names in the directory itself, sorted.
  std::vector<std::string> names() const;

 private:
  std::filesystem::path path_;
};

// Changes the working directory for a scope.
class ScopedCwd {
 public:
  explicit ScopedCwd(const std::filesystem::path& to);
  ~ScopedCwd();
  ScopedCwd(const ScopedCwd&) = delete;
  ScopedCwd& operator=(const ScopedCwd&) = delete;

 private:
  std::filesystem::path old_;
};

// A temporary directory that is the working directory while it lives: a fixture's member,
// so that the test runs inside it and it is removed after the working directory is back.
class TempWorkDir : public TempDir {
 public:
  TempWorkDir() : cwd_(path()) {}

 private:
  ScopedCwd cwd_;
};

}  // namespace testsupport
