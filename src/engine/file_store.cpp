/*
 * Keeps a map of integers in memory and mirrors it to a JSON file. The constructor loads the file
 * once; after that lookups are answered from the map, and each change updates the map and then
 * rewrites the whole file. A file that cannot be used is renamed out of the way and the map stays
 * empty, so callers get their fallbacks. Failures are logged, not returned to the caller.
 */
#include "engine/file_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

namespace bw::engine {

namespace {

// Writes all of data to fd; false on any error.
bool write_all(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    // One call may take only part of the data: if 10 of 25 bytes went out, the next starts at
    // offset 10 with 15 left.
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

FileStore::FileStore(std::filesystem::path data_folder, Log log)
    : folder_(std::move(data_folder)), file_(folder_ / file_name), log_(std::move(log)) {
  // The error code keeps a failure from throwing here; a folder that could not be made shows up
  // when the first write cannot create its file.
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  read();
}

std::int32_t FileStore::stored_int(const std::string& key, std::int32_t fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void FileStore::store_int(const std::string& key, std::int32_t value) {
  values_[key] = value;
  write();
}

void FileStore::read() {
  std::error_code error;
  if (!std::filesystem::exists(file_, error)) return;
  std::ifstream in(file_, std::ios::binary);
  if (!in) {
    set_aside("it could not be read");
    return;
  }
  std::stringstream text;
  text << in.rdbuf();
  in.close();

  nlohmann::json document;
  try {
    document = nlohmann::json::parse(text.str());
  } catch (const nlohmann::json::parse_error&) {
    set_aside("it is not valid JSON");
    return;
  }
  if (!document.is_object()) {
    set_aside("it does not hold an object of keys");
    return;
  }
  // Filled apart from values_, so one bad entry rejects the whole file instead of leaving half of
  // it loaded.
  std::map<std::string, std::int32_t> values;
  for (const auto& [key, value] : document.items()) {
    // The unsigned test catches numbers too large for int64: 18446744073709551615 converts to -1,
    // which would pass both signed range tests.
    if (!value.is_number_integer() ||
        value.get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
        value.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max() ||
        (value.is_number_unsigned() &&
         value.get<std::uint64_t>() >
             static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))) {
      set_aside("the value of \"" + key + "\" is not a 32-bit integer");
      return;
    }
    values[key] = static_cast<std::int32_t>(value.get<std::int64_t>());
  }
  values_ = std::move(values);
}

void FileStore::set_aside(const std::string& reason) {
  // Keep the damaged file for whoever wants to look at it, under a name not yet taken.
  std::filesystem::path aside;
  std::error_code error;
  for (int n = 1;; ++n) {
    aside = folder_ / ("store.damaged-" + std::to_string(n) + ".json");
    if (!std::filesystem::exists(aside, error)) break;
  }
  std::filesystem::rename(file_, aside, error);
  if (error) {
    log_("store: " + file_.string() + " is damaged (" + reason +
         ") and could not be set aside: " + error.message() + "; starting from defaults");
  } else {
    log_("store: " + file_.string() + " is damaged (" + reason + "); set aside as " +
         aside.filename().string() + "; starting from defaults");
  }
}

bool FileStore::write() const {
  nlohmann::json document = nlohmann::json::object();
  for (const auto& [key, value] : values_) document[key] = value;
  const std::string data = document.dump(2) + "\n";

  const std::filesystem::path temporary = folder_ / (std::string(file_name) + ".tmp");
  // Logs only the first failure of this store object, so a full disk does not repeat the message
  // at every change.
  const auto report = [&](const char* step) {
    if (!write_failure_reported_) {
      log_("store: could not " + std::string(step) + " " + temporary.string() + ": " +
           std::strerror(errno) + "; values stay in memory for this run");
      write_failure_reported_ = true;
    }
    return false;
  };

  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return report("create");
  // The data must reach the disk before the rename, or a power cut could leave the new name on an
  // incomplete file.
  if (!write_all(fd, data) || ::fsync(fd) != 0) {
    ::close(fd);
    ::unlink(temporary.c_str());
    return report("write");
  }
  if (::close(fd) != 0) {
    ::unlink(temporary.c_str());
    return report("write");
  }
  // Both names are in the same folder, so the rename replaces the old store in one step.
  if (std::rename(temporary.c_str(), file_.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return report("rename");
  }
  // The rename itself lives in the folder: sync it too, so it survives a power cut.
  const int folder_fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_fd >= 0) {
    ::fsync(folder_fd);
    ::close(folder_fd);
  }
  return true;
}

}  // namespace bw::engine
