#pragma once
// The store kept in a small JSON file in the user's data folder. Every store rewrites the
// file atomically (a temporary file, flushed and synced, renamed over the old one), so a
// crash never leaves a half-written store. A damaged file is set aside under a new name,
// reported once, and the store starts empty.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/key_value_store.h"

namespace bw::engine {

class FileStore final : public KeyValueStore {
 public:
  using Log = std::function<void(const std::string&)>;

  // Reads data_folder/store.json if it is there; creates the folder when needed.
  FileStore(std::filesystem::path data_folder, Log log);

  std::int32_t stored_int(const std::string& key, std::int32_t fallback) const override;
  void store_int(const std::string& key, std::int32_t value) override;
  std::map<std::string, std::int32_t> entries() const override { return values_; }

  const std::filesystem::path& file() const { return file_; }

  static constexpr const char* file_name = "store.json";

 private:
  void read();
  void set_aside(const std::string& reason);
  bool write() const;

  std::filesystem::path folder_;
  std::filesystem::path file_;
  Log log_;
  std::map<std::string, std::int32_t> values_;
  mutable bool write_failure_reported_ = false;
};

// The store in that folder, for a session to open.
inline StoreOpener file_store_in(std::filesystem::path folder) {
  return [folder = std::move(folder)](StoreLog log) -> std::unique_ptr<KeyValueStore> {
    return std::make_unique<FileStore>(folder, std::move(log));
  };
}

}  // namespace bw::engine
