// The store's file system calls, watched from inside: this test program puts its own open,
// fsync, stat, rename and renameat2 in front of the C library's (the program's own definitions
// come first), records them and, where a test asks, does what another copy of the app
// could do at that very moment.

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scratch_folder.h"
#include "engine/store/file_store.h"

namespace {

namespace fs = std::filesystem;

struct Call {
  std::string name;  // "open", "fsync", "rename"
  std::string path;  // the file opened or synced, the rename's source
  std::string to;    // the rename's destination
};

std::vector<Call>& calls() {
  static std::vector<Call> recorded;
  return recorded;
}
bool recording = false;
// Run once, before the next call whose arguments it accepts (then forgotten).
std::function<bool(const Call&)> before_call;

template <typename F>
F real(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

std::string path_of_fd(int fd) {
  std::error_code error;
  return fs::read_symlink("/proc/self/fd/" + std::to_string(fd), error).string();
}

void observe(const Call& call) {
  if (!recording) return;
  calls().push_back(call);
  if (before_call && before_call(call)) before_call = nullptr;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if ((flags & O_CREAT) != 0) {
    va_list args;
    va_start(args, flags);
    mode = static_cast<mode_t>(va_arg(args, int));
    va_end(args);
  }
  observe({"open", path, ""});
  return real<int (*)(const char*, int, ...)>("open")(path, flags, mode);
}

int fsync(int fd) {
  observe({"fsync", path_of_fd(fd), ""});
  return real<int (*)(int)>("fsync")(fd);
}

int rename(const char* from, const char* to) {
  observe({"rename", from, to});
  return real<int (*)(const char*, const char*)>("rename")(from, to);
}

int stat(const char* path, struct stat* info) {
  observe({"stat", path, ""});
  return real<int (*)(const char*, struct stat*)>("stat")(path, info);
}

int renameat2(int from_dir, const char* from, int to_dir, const char* to, unsigned flags) {
  observe({"rename", from, to});
  return real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2")(
      from_dir, from, to_dir, to, flags);
}

}  // extern "C"

namespace bw::engine {
namespace {

class FileStoreCallsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = bw::testing::scratch_folder_of_test("store_calls");
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    calls().clear();
  }
  void TearDown() override {
    recording = false;
    before_call = nullptr;
    fs::remove_all(folder_);
  }

  FileStore open_store() {
    return FileStore(folder_, [this](const std::string& line) { log_.push_back(line); });
  }
  static std::string text_of(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Writes a file whole the way another copy of the app would, by the C library's own calls.
  static void write_as_another_copy(const fs::path& file, const std::string& text) {
    const fs::path temporary = file.string() + ".other";
    std::ofstream(temporary) << text;
    real<int (*)(const char*, const char*)>("rename")(temporary.c_str(), file.c_str());
  }
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder_;
  std::vector<std::string> log_;
};

bool is_temporary(const std::string& path) {
  return fs::path(path).filename().string().rfind("store.json.tmp-", 0) == 0;
}

TEST_F(FileStoreCallsTest, TheTemporaryFileIsSyncedBeforeItIsRenamedAndTheFolderAfter) {
  FileStore store = open_store();
  recording = true;
  store.store_int("Run_Counter", 4);
  recording = false;

  const auto& seen = calls();
  const auto rename = std::find_if(seen.begin(), seen.end(), [&](const Call& c) {
    return c.name == "rename" && is_temporary(c.path) && c.to == (folder_ / "store.json").string();
  });
  ASSERT_NE(rename, seen.end()) << "no rename of a temporary file over the store";
  const auto synced = std::find_if(seen.begin(), rename, [&](const Call& c) {
    return c.name == "fsync" && c.path == rename->path;
  });
  EXPECT_NE(synced, rename) << "the temporary file is renamed without being synced first: a "
                               "power cut can leave an empty store";
  const auto folder_synced = std::find_if(rename, seen.end(), [&](const Call& c) {
    return c.name == "fsync" && c.path == folder_.string();
  });
  EXPECT_NE(folder_synced, seen.end()) << "the rename is not synced to the folder";
}

TEST_F(FileStoreCallsTest, AFileAlreadyAtTheTemporaryNameIsNeverReusedNorChanged) {
  FileStore store = open_store();
  std::string planted;
  before_call = [&](const Call& call) {
    if (call.name != "open" || !is_temporary(call.path)) return false;
    // Another copy's temporary file, half written, at the very name this one chose.
    planted = call.path;
    std::ofstream(planted) << "{\"Run_Counter\": 9";
    return true;
  };
  recording = true;
  store.store_int("Run_Counter", 4);
  recording = false;
  ASSERT_FALSE(planted.empty());
  EXPECT_EQ(text_of(planted), "{\"Run_Counter\": 9") << "another copy's file was written into";
  EXPECT_EQ(text_of(folder_ / "store.json"), R"({"Run_Counter":4})");
  EXPECT_TRUE(log_.empty()) << log_[0];
}

TEST_F(FileStoreCallsTest, SettingAsideMovesOnlyTheDamagedFileThatWasRead) {
  // Two copies start on one damaged store. The other one sets it aside and writes a good
  // store just before this one moves "the damaged file": the good store must stay the
  // store, and the damaged one stay set aside.
  const std::string damaged = "{\"Run_Counter\": ";
  const std::string good = R"({"Run_Counter":5,"rate_remind":0})";
  std::ofstream(folder_ / "store.json") << damaged;
  before_call = [&](const Call& call) {
    if (call.name != "rename" || fs::path(call.path).filename() != "store.json") return false;
    real<int (*)(const char*, const char*)>("rename")((folder_ / "store.json").c_str(),
                                                      (folder_ / "store.damaged-1.json").c_str());
    write_as_another_copy(folder_ / "store.json", good);
    return true;
  };
  recording = true;
  FileStore store = open_store();
  recording = false;
  EXPECT_EQ(text_of(folder_ / "store.damaged-1.json"), damaged) << "the damaged file is lost";
  EXPECT_EQ(text_of(folder_ / "store.json"), good) << "the good store was set aside";
  EXPECT_EQ(files(), (std::vector<std::string>{"store.damaged-1.json", "store.json"}));
  EXPECT_EQ(store.stored_int("Run_Counter", 0), 5);
  EXPECT_EQ(store.stored_int("rate_remind", 1), 0);
}

TEST_F(FileStoreCallsTest, AFileReplacedAfterTheReadIsReadAgainNotMoved) {
  // The other copy writes its good store between this one's read and its look at the file.
  std::ofstream(folder_ / "store.json") << "not json";
  const std::string good = R"({"rate_remind":0})";
  before_call = [&](const Call& call) {
    if (call.name != "stat" || fs::path(call.path).filename() != "store.json") return false;
    write_as_another_copy(folder_ / "store.json", good);
    return true;
  };
  recording = true;
  FileStore store = open_store();
  recording = false;
  EXPECT_EQ(text_of(folder_ / "store.json"), good);
  EXPECT_EQ(files(), (std::vector<std::string>{"store.json"}));
  EXPECT_EQ(store.stored_int("rate_remind", 1), 0);
  EXPECT_TRUE(log_.empty()) << log_[0];
}

}  // namespace
}  // namespace bw::engine
