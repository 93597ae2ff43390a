#include "engine/store/file_store.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/content/bounded_read.h"
#include "engine/limits.h"

namespace bw::engine {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view temporary_prefix = "store.json.tmp-";
// A temporary file this old belongs to no copy still writing: it was left by a crash.
constexpr auto stale_after = std::chrono::hours(1);

// Writes all of data to fd; false on any error.
bool write_all(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool is_int32(const nlohmann::json& value) {
  // Integers only (5.0 is a number of another kind); a 64-bit one converts to a double whose
  // range check is exact at the 32-bit bounds.
  if (value.is_number_unsigned()) {
    return stored_int_of(static_cast<double>(value.get<std::uint64_t>())).has_value();
  }
  return value.is_number_integer() &&
         stored_int_of(static_cast<double>(value.get<std::int64_t>())).has_value();
}

// Renames from to to unless to exists (then fails with EEXIST). Where the C library lacks
// a rename that never replaces (WebAssembly's, where one process alone uses its files), the
// look and the rename are two calls.
int rename_no_replace(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
#else
  struct stat there {};
  if (::lstat(to.c_str(), &there) == 0) {
    errno = EEXIST;
    return -1;
  }
  return ::rename(from.c_str(), to.c_str());
#endif
}

// Creates a temporary file of this process's own in the folder: exclusively, so that
// another copy's file (or a link planted under the name) is never opened.
int create_temporary(const fs::path& folder, fs::path& name) {
  static std::atomic<unsigned> sequence{0};
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  for (int attempt = 0; attempt < 16; ++attempt) {
    name = folder / (std::string(temporary_prefix) + std::to_string(::getpid()) + "-" +
                     std::to_string(sequence++) + "-" + std::to_string(now % 1000000007));
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The length of the JSON number at the start of text, or 0 when it is not one.
std::size_t json_number_length(std::string_view text) {
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i - start;
  };
  if (i < text.size() && text[i] == '-') ++i;
  if (i < text.size() && text[i] == '0') {
    ++i;
  } else if (digits() == 0) {
    return 0;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    if (digits() == 0) return 0;
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits() == 0) return 0;
  }
  return i;
}

// The text with every number that cannot be a 32-bit integer (a fraction, an exponent, more
// than ten digits) written as null. The JSON parser refuses a whole document over one number
// beyond a double (1e400); so spelt, such a value is one more that is not an integer, and
// only its key is dropped. Strings and everything that is not a number stay as they are.
std::string with_wide_numbers_as_null(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool in_string = false;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (in_string) {
      out += c;
      if (c == '\\' && i + 1 < text.size()) {
        out += text[i + 1];
        i += 2;
        continue;
      }
      if (c == '"') in_string = false;
      ++i;
      continue;
    }
    if (c == '"') in_string = true;
    if (c == '-' || (c >= '0' && c <= '9')) {
      const std::size_t length = json_number_length(text.substr(i));
      if (length > 0) {
        const std::string_view number = text.substr(i, length);
        const bool integer = number.find_first_of(".eE") == std::string_view::npos;
        const std::size_t digits = number.size() - (number.front() == '-' ? 1 : 0);
        out += integer && digits <= 10 ? number : std::string_view("null");
        i += length;
        continue;
      }
    }
    out += c;
    ++i;
  }
  return out;
}

// The file now at path (links followed) is the one that was read.
bool is_same_file(const fs::path& path, const BoundedRead& read) {
  struct stat info {};
  return read.opened && ::stat(path.c_str(), &info) == 0 && info.st_dev == read.device &&
         info.st_ino == read.inode;
}

}  // namespace

StoreText parse_store_text(std::string_view text) {
  StoreText result;
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(with_wide_numbers_as_null(text));
  } catch (const nlohmann::json::exception&) {
    result.damaged = "it is not valid JSON";
    return result;
  }
  if (!document.is_object()) {
    result.damaged = "it does not hold an object of keys";
    return result;
  }
  for (const auto& [key, value] : document.items()) {
    if (!is_int32(value)) {
      result.dropped.push_back(key);
      continue;
    }
    result.values[key] = static_cast<std::int32_t>(value.get<std::int64_t>());
  }
  return result;
}

FileStore::FileStore(std::filesystem::path data_folder, Log log, Writes writes)
    : folder_(std::move(data_folder)),
      file_(folder_ / file_name),
      log_(std::move(log)),
      writes_(writes) {
  std::error_code error;
  fs::create_directories(folder_, error);
  remove_stale_temporaries();
  read();
}

std::int32_t FileStore::stored_int(const std::string& key, std::int32_t fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

FileStore::~FileStore() {
  try {
    flush();
  } catch (...) {
    // Out of memory at the very end: the values are lost with the run, as a failed write
    // reports them to be.
  }
}

void FileStore::store_int(const std::string& key, std::int32_t value) {
  values_[key] = value;
  unwritten_ = true;
  if (writes_ == Writes::at_once) flush();
}

void FileStore::flush() {
  if (!unwritten_) return;
  unwritten_ = false;
  write();
}

void FileStore::read() {
  // Another copy may replace a damaged file with a good one while this one sets it aside:
  // then the good one is read instead, once.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (read_once()) return;
  }
}

bool FileStore::read_once() {
  const BoundedRead file = read_bounded_file(file_, limits::max_store_file_bytes);
  switch (file.status) {
    case BoundedRead::Status::ok:
      break;
    case BoundedRead::Status::missing:
      return true;
    case BoundedRead::Status::not_regular:
    case BoundedRead::Status::too_large:
      return set_aside(file.reason, file);
    case BoundedRead::Status::not_permitted:
    case BoundedRead::Status::failed:
      // Not damage: the settings in it are the user's, and may well be fine. Left alone.
      may_write_ = false;
      log_("store: " + file_.string() + " cannot be read (" + file.reason +
           "); starting from defaults and leaving the file as it is, so nothing is stored "
           "this run");
      return true;
  }
  StoreText text = parse_store_text(file.text);
  if (!text.damaged.empty()) return set_aside(text.damaged, file);
  for (const std::string& key : text.dropped) {
    log_("store: " + file_.string() + ": the value of \"" + key +
         "\" is not a 32-bit integer; that key is dropped, the others are kept");
  }
  values_ = std::move(text.values);
  return true;
}

bool FileStore::set_aside(const std::string& reason, const BoundedRead& read) {
  // Keep the damaged file for whoever wants to look at it, under a name not yet taken. The
  // name is taken by the rename itself, never replacing a file; and what is moved must be
  // the file that was read, since another copy may have written a good store over it since.
  const auto failed = [&](const std::string& why) {
    log_("store: " + file_.string() + " is damaged (" + reason +
         ") and could not be set aside: " + why + "; starting from defaults");
    return true;
  };
  if (!is_same_file(file_, read)) return false;  // replaced already: read what is there now
  fs::path aside;
  for (int n = 1;; ++n) {
    aside = folder_ / ("store.damaged-" + std::to_string(n) + ".json");
    if (rename_no_replace(file_, aside) == 0) break;
    if (errno == ENOENT) return false;  // gone meanwhile: set aside by another copy
    if (errno != EEXIST) return failed(std::strerror(errno));
  }
  if (!is_same_file(aside, read)) {
    // Another copy wrote a good store between the look and the move: it goes back, unless a
    // newer one is there already (the last to write wins), and is read.
    if (rename_no_replace(aside, file_) != 0) {
      ::unlink(aside.c_str());
    }
    return false;
  }
  log_("store: " + file_.string() + " is damaged (" + reason + "); set aside as " +
       aside.filename().string() + "; starting from defaults");
  return true;
}

void FileStore::remove_stale_temporaries() const {
  std::error_code error;
  const auto now = fs::file_time_type::clock::now();
  for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(temporary_prefix, 0) != 0) continue;
    std::error_code ignored;
    const auto written = fs::last_write_time(it->path(), ignored);
    if (!ignored && now - written > stale_after) fs::remove(it->path(), ignored);
  }
}

bool FileStore::write() const {
  if (!may_write_) return false;
  nlohmann::json document = nlohmann::json::object();
  for (const auto& [key, value] : values_) document[key] = value;
  // Compact, as the reader reads it: never larger than the reader accepts.
  const std::string data = document.dump();
  if (data.size() > limits::max_store_file_bytes) {
    if (!write_failure_reported_) {
      log_("store: the values take " + std::to_string(data.size()) + " bytes, more than the " +
           std::to_string(limits::max_store_file_bytes) +
           " a store file may; they stay in memory for this run");
      write_failure_reported_ = true;
    }
    return false;
  }

  fs::path temporary;
  const auto report = [&](const char* step) {
    if (!write_failure_reported_) {
      log_("store: could not " + std::string(step) + " a temporary file in " + folder_.string() +
           ": " + std::strerror(errno) + "; values stay in memory for this run");
      write_failure_reported_ = true;
    }
    return false;
  };

  const int fd = create_temporary(folder_, temporary);
  if (fd < 0) return report("create");
  if (!write_all(fd, data) || ::fsync(fd) != 0) {
    const int error = errno;
    ::close(fd);
    ::unlink(temporary.c_str());
    errno = error;
    return report("write");
  }
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    errno = error;
    return report("write");
  }
  if (std::rename(temporary.c_str(), file_.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    errno = error;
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
