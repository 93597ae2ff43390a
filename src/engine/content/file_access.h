#pragma once
// How the engine reads the files of the content root. The desktop reads them in its content
// folder through the bounded reader; a browser from the files its page fetched; a phone would
// read the assets packed in its app; tests hold them in memory. Files are named as the
// content index lists them: relative, "/"-separated paths of the root.

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/content/bounded_read.h"

namespace bw::engine {

class FileAccess {
 public:
  virtual ~FileAccess() = default;

  // The whole file, refused when it is missing, not a plain file or longer than limit bytes
  // (the result says which, and why in words).
  virtual BoundedRead read(std::string_view file, std::size_t limit) const = 0;
  // Whether a file that the index lists may be used: handed to a frontend to decode or read.
  virtual bool usable(std::string_view file) const = 0;
  // The folder the files lie in on the disk, for a frontend that opens them by path; empty
  // where they are on no disk the app can see.
  virtual std::filesystem::path folder() const { return {}; }
};

// The files of a folder on the disk. Checking the disk, a listed file is usable only when it
// is a regular file inside the folder once links are followed.
class DiskFiles final : public FileAccess {
 public:
  explicit DiskFiles(std::filesystem::path folder, bool check_disk = true);

  BoundedRead read(std::string_view file, std::size_t limit) const override;
  bool usable(std::string_view file) const override;
  std::filesystem::path folder() const override { return folder_; }

 private:
  std::filesystem::path folder_;  // canonical where it exists
  bool check_disk_;
};

// Files held in memory: a page's fetched files, a test's fixture. Where the host serves the
// files itself (the page's pictures and sounds), every listed file is usable; otherwise only
// those held.
class MemoryFiles final : public FileAccess {
 public:
  enum class Others { served, absent };
  explicit MemoryFiles(Others others = Others::absent) : others_(others) {}

  void add(std::string file, std::string text) { files_[std::move(file)] = std::move(text); }

  BoundedRead read(std::string_view file, std::size_t limit) const override;
  bool usable(std::string_view file) const override;

 private:
  std::map<std::string, std::string, std::less<>> files_;
  Others others_;
};

}  // namespace bw::engine
