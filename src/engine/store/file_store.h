#pragma once
// The store kept in a small JSON file in the user's data folder, written compact and never
// larger than its reader accepts. Every store rewrites the file atomically: a temporary file of its
// own (created exclusively, never through a link), flushed and synced, then renamed over the old
// one. So a crash never leaves a half-written store, and copies of the app sharing the folder never
// see one another's half-written files: the last to write wins, whole.
//
// On reading, what can be kept is kept: a key whose value is not a 32-bit integer is
// dropped alone, with a log line. A file that cannot be read as a store at all (not JSON,
// not an object, not a regular file, too large) is set aside under a new name, reported
// once, and the store starts empty; only the file that was read is moved, and never over
// another file, so that a good store another copy has just written is never set aside. A file the
// app may not read is left alone: the store starts empty and does not write over it.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/bounded_read.h"
#include "engine/store/key_value_store.h"

namespace bw::engine {

class FileStore final : public KeyValueStore {
 public:
  using Log = std::function<void(const std::string&)>;
  // When a stored value reaches the file: at once, or behind, at the next flush(). A write
  // waits for the disk (two syncs, a few milliseconds); a window writes behind, so that the
  // frame a tap brings is not kept waiting for it.
  enum class Writes { at_once, behind };

  // Reads data_folder/store.json if it is there; creates the folder when needed.
  FileStore(std::filesystem::path data_folder, Log log, Writes writes = Writes::at_once);
  FileStore(const FileStore&) = delete;
  FileStore& operator=(const FileStore&) = delete;
  // What is still to be written is written.
  ~FileStore() override;

  std::int32_t stored_int(const std::string& key, std::int32_t fallback) const override;
  void store_int(const std::string& key, std::int32_t value) override;
  std::map<std::string, std::int32_t> entries() const override { return values_; }
  void flush() override;

  const std::filesystem::path& file() const { return file_; }

  static constexpr const char* file_name = "store.json";

 private:
  void read();
  // False when the file changed under the read and must be read again.
  bool read_once();
  bool set_aside(const std::string& reason, const BoundedRead& read);
  bool write() const;
  void remove_stale_temporaries() const;

  std::filesystem::path folder_;
  std::filesystem::path file_;
  Log log_;
  std::map<std::string, std::int32_t> values_;
  Writes writes_ = Writes::at_once;
  bool unwritten_ = false;  // values changed since the file was last written
  bool may_write_ = true;   // false when the file is there but the app may not read it
  mutable bool write_failure_reported_ = false;
};

// The store in that folder, for a session to open.
inline StoreOpener file_store_in(std::filesystem::path folder,
                                 FileStore::Writes writes = FileStore::Writes::at_once) {
  return [folder = std::move(folder), writes](StoreLog log) -> std::unique_ptr<KeyValueStore> {
    return std::make_unique<FileStore>(folder, std::move(log), writes);
  };
}

// The keys and values of a store file's text. Keys whose values are no 32-bit integer are
// left out and listed in dropped; when the text is no object of keys at all, damaged says why.
struct StoreText {
  std::map<std::string, std::int32_t> values;
  std::vector<std::string> dropped;  // "the value of \"key\" is not a 32-bit integer"
  std::string damaged;               // empty when the text is an object of keys
};
StoreText parse_store_text(std::string_view text);

}  // namespace bw::engine
