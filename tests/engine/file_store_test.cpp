/*
 * Checks that the integers kept by FileStore survive restarts, damaged files, crashes and several
 * copies of the app at once. Each call of open stands for one launch: a new store reading what
 * earlier ones left on disk. The log lines of these stores collect in log_, so tests clear it
 * before a launch that must be silent. Tests of access rights, concurrency and sudden death run
 * stores in forked children and judge them by exit code or by the file left behind.
 */
#include "engine/store/file_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/limits.h"
#include "engine/scratch_folder.h"

namespace bw::engine {
namespace {

namespace fs = std::filesystem;

class FileStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = bw::testing::scratch_folder_of_test("store");
    // The folder is left missing, so a test that does not create it also relies on the store to do
    // so.
    fs::remove_all(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The store reports through a lambda that holds this fixture, so it must not outlive the test.
  FileStore open() {
    return FileStore(folder_, [this](const std::string& line) { log_.push_back(line); });
  }
  std::string file_text() const {
    std::ifstream in(folder_ / FileStore::file_name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void write_file(const std::string& text) const {
    fs::create_directories(folder_);
    std::ofstream(folder_ / FileStore::file_name) << text;
  }
  std::vector<fs::path> files() const {
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(folder_))
      names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder_;
  std::vector<std::string> log_;
};

TEST_F(FileStoreTest, ValuesSurviveARestart) {
  {
    FileStore store = open();
    EXPECT_EQ(store.stored_int("Run_Counter", 0), 0);
    store.store_int("Run_Counter", 14);
    store.store_int("rate_remind", 0);
    store.store_int("Run_Counter", 15);
  }
  FileStore again = open();
  EXPECT_EQ(again.stored_int("Run_Counter", 0), 15);
  EXPECT_EQ(again.stored_int("rate_remind", 1), 0);
  EXPECT_EQ(again.stored_int("absent", -3), -3);
  EXPECT_TRUE(log_.empty());
}

TEST_F(FileStoreTest, WritingBehindSavesAtEachFlushAndAtTheEnd) {
  {
    FileStore store(
        folder_, [](const std::string&) {}, FileStore::Writes::behind);
    store.store_int("Run_Counter", 1);
    EXPECT_FALSE(fs::exists(folder_ / FileStore::file_name)) << "written before its flush";
    EXPECT_EQ(store.stored_int("Run_Counter", 0), 1);
    store.flush();
    // A second store opened beside the first sees only what is on disk, which shows that flush
    // wrote the value without waiting for the close.
    EXPECT_EQ(open().stored_int("Run_Counter", 0), 1);
    store.store_int("Run_Counter", 2);
    store.store_int("rate_remind", 0);
    EXPECT_EQ(open().stored_int("Run_Counter", 0), 1);
  }
  // Closed with changes not yet flushed: they are saved.
  FileStore again = open();
  EXPECT_EQ(again.stored_int("Run_Counter", 0), 2);
  EXPECT_EQ(again.stored_int("rate_remind", 1), 0);
}

TEST_F(FileStoreTest, EveryStoreReplacesTheFileWholeAndLeavesNoTemporaryBehind) {
  FileStore store = open();
  store.store_int("a", 1);
  // The smallest 32-bit value, written as a difference because 2147483648 on its own does not fit
  // an int.
  store.store_int("b", -2147483647 - 1);
  EXPECT_EQ(files(), (std::vector<fs::path>{FileStore::file_name}));
  const std::string text = file_text();
  // The file is compact JSON, without spaces; compact_store_of depends on this form when it counts
  // bytes.
  EXPECT_EQ(text, R"({"a":1,"b":-2147483648})");
}

TEST_F(FileStoreTest, AReplacedFileIsANewFileNotAnOverwrite) {
  // A reader holding the old file keeps seeing the old, whole content: the new one is
  // renamed over it rather than written into it.
  FileStore store = open();
  store.store_int("a", 1);
  // Opened before the second write, it keeps the first file alive even once that has lost its
  // name. Had the store written into the same file, this reader would see the 2.
  std::ifstream old_reader(folder_ / FileStore::file_name);
  store.store_int("a", 2);
  std::stringstream old_text;
  old_text << old_reader.rdbuf();
  EXPECT_EQ(old_text.str(), R"({"a":1})");
  EXPECT_EQ(file_text(), R"({"a":2})");
}

struct DamagedFile {
  const char* what;
  std::string text;
  const char* reason;
};

class DamagedStore : public FileStoreTest, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(DamagedStore, IsSetAsideReportedOnceAndTheStoreStartsEmpty) {
  write_file(GetParam().text);
  {
    FileStore store = open();
    EXPECT_EQ(store.stored_int("Run_Counter", 0), 0);
    EXPECT_TRUE(store.entries().empty());
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find("damaged"), std::string::npos) << log_[0];
    EXPECT_NE(log_[0].find(GetParam().reason), std::string::npos) << log_[0];
    EXPECT_NE(log_[0].find("store.damaged-1.json"), std::string::npos) << log_[0];
    EXPECT_EQ(files(), (std::vector<fs::path>{"store.damaged-1.json"}));
    store.store_int("Run_Counter", 1);
  }
  std::ifstream aside(folder_ / "store.damaged-1.json");
  std::stringstream kept;
  kept << aside.rdbuf();
  // The damaged bytes are kept exactly, so nothing the user had is lost by starting empty.
  EXPECT_EQ(kept.str(), GetParam().text);

  // The next launch finds a good file and says nothing.
  log_.clear();
  FileStore again = open();
  EXPECT_EQ(again.stored_int("Run_Counter", 0), 1);
  EXPECT_TRUE(log_.empty());
}

// The array is valid JSON but not an object, and 1.e5 lacks the digit JSON wants after the point.
// The 100000 open brackets would exhaust the stack of a parser that recursed once per level, so
// they must be refused without a crash.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedStore,
    ::testing::Values(DamagedFile{"cut short", "{\"Run_Counter\": 1", "not valid JSON"},
                      DamagedFile{"empty", "", "not valid JSON"},
                      DamagedFile{"binary", "\x01\x02\xff", "not valid JSON"},
                      DamagedFile{"array", "[1, 2]", "object"},
                      DamagedFile{"number beyond a double as a key", "{1e400: 1}",
                                  "not valid JSON"},
                      DamagedFile{"malformed number", "{\"Run_Counter\": 1.e5}", "not valid JSON"},
                      DamagedFile{"deep nesting", std::string(100000, '['), "not valid JSON"}),
    [](const ::testing::TestParamInfo<DamagedFile>& param) {
      // Test names may not contain blanks, so "cut short" becomes cut_short. The names must also
      // differ from row to row.
      std::string name;
      for (const char* c = param.param.what; *c != 0; ++c) name += *c == ' ' ? '_' : *c;
      return name;
    });

TEST_F(FileStoreTest, ASecondDamagedFileDoesNotReplaceTheFirstSetAside) {
  write_file("garbage");
  { FileStore store = open(); }
  write_file("more garbage");
  { FileStore store = open(); }
  // The number goes up when an earlier name is taken, so neither file overwrites the other.
  EXPECT_EQ(files(), (std::vector<fs::path>{"store.damaged-1.json", "store.damaged-2.json"}));
}

struct BadValue {
  const char* what;
  const char* json;
};

class BadValueInStore : public FileStoreTest, public ::testing::WithParamInterface<BadValue> {};

TEST_P(BadValueInStore, DropsThatKeyAloneAndKeepsTheOthers) {
  // The file as a whole is a valid object, such as {"Run_Counter": 7, "bad": 1.5, "rate_remind":
  // 0}, so only the unfit entry goes. It stands in the middle to show that the entries on both
  // sides of it are kept.
  write_file(std::string(R"({"Run_Counter": 7, "bad": )") + GetParam().json +
             R"(, "rate_remind": 0})");
  FileStore store = open();
  EXPECT_EQ(store.entries(),
            (std::map<std::string, std::int32_t>{{"Run_Counter", 7}, {"rate_remind", 0}}));
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find("\"bad\""), std::string::npos) << log_[0];
  EXPECT_NE(log_[0].find("dropped"), std::string::npos) << log_[0];
  EXPECT_EQ(files(), (std::vector<fs::path>{FileStore::file_name}));  // nothing set aside

  // The dropped key leaves the disk with the next write, which is why the launch after it has
  // nothing to report.
  store.store_int("Run_Counter", 8);
  EXPECT_EQ(file_text().find("bad"), std::string::npos) << file_text();
  log_.clear();
  FileStore again = open();
  EXPECT_EQ(again.stored_int("Run_Counter", 0), 8);
  EXPECT_EQ(again.stored_int("rate_remind", 1), 0);
  EXPECT_TRUE(log_.empty());
}

// Values must be whole numbers from -2147483648 to 2147483647; two rows lie one step outside, and
// 2 to the 64th power would wrap to 0 in 64 bits. 1e400 exceeds the largest double, about 1.8e308,
// and 1e-400 would round to 0; each must cost one key, not the whole file. The list row holds such
// a number one level down, next to a string that merely looks like it.
INSTANTIATE_TEST_SUITE_P(
    Table, BadValueInStore,
    ::testing::Values(BadValue{"string", "\"3\""}, BadValue{"fraction", "1.5"},
                      BadValue{"above 32 bits", "2147483648"},
                      BadValue{"below 32 bits", "-2147483649"},
                      BadValue{"above 64 bits", "18446744073709551616"}, BadValue{"null", "null"},
                      BadValue{"array", "[1]"}, BadValue{"object", "{\"a\": 1}"},
                      BadValue{"beyond a double", "1e400"}, BadValue{"below a double", "-1e400"},
                      BadValue{"tiny", "1e-400"}, BadValue{"in a list", "[1e400, \"1e400\"]"},
                      BadValue{"integer of 400 digits",
                               "1000000000000000000000000000000000000000000"
                               "0000000000000000000000000000000000000000000"
                               "0000000000000000000000000000000000000000000"
                               "0000000000000000000000000000000000000000000"
                               "00000000000000000000000000000000000000000000"
                               "0000000000000000000000000000000000000000000"
                               "00000000000000000000000000000000000000000000"
                               "0000000000000000000000000000000000000000000"
                               "0000000000000000000000000000000000000000000"
                               "00000000000000000000000000000000000000"}),
    [](const ::testing::TestParamInfo<BadValue>& param) {
      std::string name;
      for (const char* c = param.param.what; *c != 0; ++c) name += *c == ' ' ? '_' : *c;
      return name;
    });

struct NotAStore {
  const char* what;
  void (*make)(const fs::path& file);
  const char* reason;
};

class NotAStoreFile : public FileStoreTest, public ::testing::WithParamInterface<NotAStore> {};

TEST_P(NotAStoreFile, IsSetAsideAtOnceAndTheStoreWorks) {
  fs::create_directories(folder_);
  GetParam().make(folder_ / FileStore::file_name);
  // A store that tried to read a fifo or an endless device would hang here rather than fail a
  // check.
  FileStore store = open();
  EXPECT_TRUE(store.entries().empty());
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find(GetParam().reason), std::string::npos) << log_[0];
  EXPECT_NE(log_[0].find("store.damaged-1.json"), std::string::npos) << log_[0];
  store.store_int("Run_Counter", 1);
  log_.clear();
  EXPECT_EQ(open().stored_int("Run_Counter", 0), 1);
  EXPECT_TRUE(log_.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, NotAStoreFile,
    ::testing::Values(NotAStore{"fifo",  // no writer: reading it would wait for ever
                                [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); },
                                "not a regular file"},
                      NotAStore{"link to dev zero",  // endless
                                [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
                                "not a regular file"},
                      NotAStore{"folder", [](const fs::path& f) { fs::create_directory(f); },
                                "folder"},
                      NotAStore{"too large",
                                [](const fs::path& f) {
                                  // Seven bytes, the padding and the closing brace make the cap
                                  // plus 8. Spaces are allowed there, so this is valid JSON and
                                  // only its size rules it out.
                                  std::ofstream(f)
                                      << "{\"a\": 1"
                                      << std::string(limits::max_store_file_bytes, ' ') << "}";
                                },
                                "more than the"}),
    [](const ::testing::TestParamInfo<NotAStore>& param) {
      std::string name;
      for (const char* c = param.param.what; *c != 0; ++c) name += *c == ' ' ? '_' : *c;
      return name;
    });

TEST_F(FileStoreTest, ANumberThatLooksLikeOneInsideAKeyIsKept) {
  // Text inside quotes is not a number, even after an escaped quote, so a key such as 1e400 must
  // not be treated as an oversized one. The value -0 is read as 0, and the smallest 32-bit value
  // is still in range.
  write_file(R"({"1e400": 1, "a\"1e400": 2, "-0": -0, "big": -2147483648})");
  FileStore store = open();
  EXPECT_EQ(store.entries(), (std::map<std::string, std::int32_t>{
                                 {"1e400", 1},
                                 {"a\"1e400", 2},
                                 {"-0", 0},
                                 {"big", std::numeric_limits<std::int32_t>::min()}}));
  EXPECT_TRUE(log_.empty());
}

// A store file of exactly `size` bytes, compact as the app writes it, with Run_Counter 1.
std::string compact_store_of(std::size_t size) {
  // Head and tail take 34 and 4 bytes, so a size of 100 gets a key of 62 letters. The size must
  // not be below 38, as the subtraction is unsigned and would wrap round.
  const std::string head = R"({"Run_Counter":1,"rate_remind":0,")";
  const std::string tail = R"(":1})";
  return head + std::string(size - head.size() - tail.size(), 'k') + tail;
}

TEST_F(FileStoreTest, AFileOfExactlyTheCapIsReadAndRewrittenWithinIt) {
  write_file(compact_store_of(limits::max_store_file_bytes));
  ASSERT_EQ(fs::file_size(folder_ / FileStore::file_name), limits::max_store_file_bytes);
  {
    FileStore store = open();
    EXPECT_EQ(store.stored_int("rate_remind", 1), 0);
    // A 2 takes the same one byte as the 1, so the rewritten file does not grow past the cap.
    store.store_int("Run_Counter", 2);
  }
  EXPECT_LE(fs::file_size(folder_ / FileStore::file_name), limits::max_store_file_bytes);
  FileStore again = open();
  EXPECT_EQ(again.stored_int("Run_Counter", 0), 2);
  EXPECT_EQ(again.stored_int("rate_remind", 1), 0);
  EXPECT_EQ(again.entries().size(), 3u);
  EXPECT_TRUE(log_.empty()) << log_[0];
}

TEST_F(FileStoreTest, AFileOneByteOverTheCapIsSetAside) {
  // With the test above this pins the limit: the cap itself is accepted, one byte more is not.
  write_file(compact_store_of(limits::max_store_file_bytes + 1));
  FileStore store = open();
  EXPECT_TRUE(store.entries().empty());
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find("more than the"), std::string::npos) << log_[0];
}

TEST_F(FileStoreTest, ValuesThatWouldOutgrowTheCapAreNotWrittenAndTheFileStaysReadable) {
  const std::string text = compact_store_of(limits::max_store_file_bytes);
  write_file(text);
  {
    FileStore store = open();
    store.store_int("Run_Counter", 1000000);  // six bytes more
    store.store_int("Run_Counter", 1000001);
    // The refused value still holds in memory for this run; only the file keeps the old one.
    EXPECT_EQ(store.stored_int("Run_Counter", 0), 1000001);
  }
  EXPECT_EQ(file_text(), text);
  ASSERT_EQ(log_.size(), 1u) << "reported once";
  EXPECT_NE(log_[0].find("more than the"), std::string::npos) << log_[0];
  log_.clear();
  EXPECT_EQ(open().stored_int("Run_Counter", 0), 1);
  EXPECT_TRUE(log_.empty());
}

TEST_F(FileStoreTest, AFileTheAppMayNotReadIsLeftAloneAndNeverReplaced) {
  // The settings in it are the user's: not damage, so not set aside, and not written over
  // with defaults either.
  const std::string text = "{\"rate_remind\": 0}";
  write_file(text);
  // The folder stays writable for all, so the child could replace the file if the store tried to;
  // without this the test could pass for the wrong reason.
  fs::permissions(folder_, fs::perms::all);
  fs::permissions(folder_ / FileStore::file_name, fs::perms::owner_write);
  // A child is used because a process that gives up root cannot take it back. Its exit code tells
  // which step failed: 10 for changing the user, 11 for a value other than the fallback, 12 for
  // the log.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Root reads every file: as root, run the app as another user.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
    std::vector<std::string> log;
    FileStore store(folder_, [&](const std::string& line) { log.push_back(line); });
    if (store.stored_int("rate_remind", 1) != 1) ::_exit(11);
    store.store_int("rate_remind", 1);
    store.store_int("Run_Counter", 1);
    // Two writes must give one report. The first letter is left out so that the system's message
    // matches in either case.
    if (log.size() != 1 || log[0].find("cannot be read") == std::string::npos ||
        log[0].find("ermission denied") == std::string::npos) {
      ::_exit(12);
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  fs::permissions(folder_ / FileStore::file_name, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(file_text(), text);
  EXPECT_EQ(files(), (std::vector<fs::path>{FileStore::file_name}));
}

TEST_F(FileStoreTest, ALinkPlantedAtTheOldTemporaryNameIsNeverFollowed) {
  // Beside the folder, not in it, so TearDown does not reach it and the test removes it itself.
  const fs::path victim = folder_.string() + "_victim";
  std::ofstream(victim) << "someone else's file";
  fs::create_directories(folder_);
  // Opening this fixed name for writing would follow the link and overwrite the other file.
  fs::create_symlink(victim, folder_ / "store.json.tmp");
  {
    FileStore store = open();
    store.store_int("Run_Counter", 3);
  }
  std::ifstream in(victim);
  std::stringstream kept;
  kept << in.rdbuf();
  EXPECT_EQ(kept.str(), "someone else's file");
  EXPECT_EQ(open().stored_int("Run_Counter", 0), 3);
  EXPECT_TRUE(log_.empty()) << log_[0];
  fs::remove(victim);
}

TEST_F(FileStoreTest, TemporariesLeftByACrashLongAgoAreRemovedAndFreshOnesKept) {
  fs::create_directories(folder_);
  const fs::path old_one = folder_ / "store.json.tmp-1-0-1";
  const fs::path fresh_one = folder_ / "store.json.tmp-2-0-1";
  std::ofstream(old_one) << "{";
  std::ofstream(fresh_one) << "{";
  fs::last_write_time(old_one, fs::file_time_type::clock::now() - std::chrono::hours(2));
  // Nothing is stored here: opening the store is enough to clear old temporaries. The fresh one
  // stays because it may belong to another copy that is still writing.
  open();
  EXPECT_EQ(files(), (std::vector<fs::path>{fresh_one.filename()}));
}

// Runs body in a child process; its exit code.
template <typename Body>
int in_child(Body body) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(body());
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

TEST_F(FileStoreTest, CopiesLaunchedTogetherNeverDamageOrResetTheStore) {
  // Eight copies of the app, thirty launches each, over one data folder. Each launch counts
  // itself and finds the setting the user made before. The last writer wins, so a count
  // can be overtaken by another copy's; but no launch may find the store damaged, lose the
  // setting, or fail a write.
  {
    FileStore store = open();
    store.store_int("rate_remind", 0);
    store.store_int("Run_Counter", 1);
  }
  std::vector<pid_t> children;
  for (int copy = 0; copy < 8; ++copy) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Counts failed checks and log lines together. It is capped at 99 on leaving because an exit
      // status keeps only eight bits, and 256 problems would look like none.
      int problems = 0;
      for (int launch = 0; launch < 30; ++launch) {
        std::vector<std::string> log;
        FileStore store(folder_, [&](const std::string& line) { log.push_back(line); });
        if (store.stored_int("rate_remind", 1) != 0) ++problems;
        const std::int32_t count = store.stored_int("Run_Counter", 0);
        if (count < 1) ++problems;
        store.store_int("Run_Counter", count + 1);
        problems += static_cast<int>(log.size());
      }
      ::_exit(std::min(problems, 99));
    }
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "problems seen by one copy";
  }
  FileStore store = open();
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(store.stored_int("rate_remind", 1), 0);
  // 31 is the starting 1 plus the thirty launches of one copy. Without any overtaking the count
  // would be 1 + 8 * 30 = 241.
  EXPECT_GE(store.stored_int("Run_Counter", 0), 31);
  EXPECT_EQ(files(), (std::vector<fs::path>{FileStore::file_name}));
}

TEST_F(FileStoreTest, KilledDuringWritesTheStoreIsNeverDamagedNorGoesBack) {
  std::mt19937 random(12345);
  std::int32_t last = 0;
  for (int kill = 0; kill < 300; ++kill) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      FileStore store(folder_, [](const std::string&) {});
      // Goes on from the count found on disk and has no end: the child stops only when killed.
      for (std::int32_t n = store.stored_int("Run_Counter", 0) + 1;; ++n) {
        store.store_int("Run_Counter", n);
        store.store_int("rate_remind", 0);
      }
    }
    // From 0 to 2999 microseconds, so a kill can land before the store opens, during a write or
    // between two.
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    log_.clear();
    FileStore store = open();
    ASSERT_TRUE(log_.empty()) << "after kill " << kill << ": " << log_[0];
    const std::int32_t now = store.stored_int("Run_Counter", 0);
    // A count seen after one kill was on disk, so a later launch must not find a smaller one.
    // Equal is allowed, as a child may die before its first write.
    ASSERT_GE(now, last) << "after kill " << kill;
    last = now;
  }
  // Had every child died before writing, the checks above would have passed on an empty folder and
  // shown nothing.
  EXPECT_GT(last, 0);
}

}  // namespace
}  // namespace bw::engine
