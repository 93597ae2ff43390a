#include "engine/file_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scratch_folder.h"

namespace bw::engine {
namespace {

namespace fs = std::filesystem;

class FileStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = bw::testing::scratch_folder_of_test("store");
    fs::remove_all(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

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

TEST_F(FileStoreTest, EveryStoreReplacesTheFileWholeAndLeavesNoTemporaryBehind) {
  FileStore store = open();
  store.store_int("a", 1);
  store.store_int("b", -2147483647 - 1);
  EXPECT_EQ(files(), (std::vector<fs::path>{FileStore::file_name}));
  const std::string text = file_text();
  EXPECT_NE(text.find("\"a\": 1"), std::string::npos) << text;
  EXPECT_NE(text.find("\"b\": -2147483648"), std::string::npos) << text;
}

TEST_F(FileStoreTest, AReplacedFileIsANewFileNotAnOverwrite) {
  // A reader holding the old file keeps seeing the old, whole content: the new one is
  // renamed over it rather than written into it.
  FileStore store = open();
  store.store_int("a", 1);
  std::ifstream old_reader(folder_ / FileStore::file_name);
  store.store_int("a", 2);
  std::stringstream old_text;
  old_text << old_reader.rdbuf();
  EXPECT_NE(old_text.str().find("\"a\": 1"), std::string::npos) << old_text.str();
  EXPECT_NE(file_text().find("\"a\": 2"), std::string::npos);
}

struct DamagedFile {
  const char* what;
  const char* text;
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
  EXPECT_EQ(kept.str(), GetParam().text);

  // The next launch finds a good file and says nothing.
  log_.clear();
  FileStore again = open();
  EXPECT_EQ(again.stored_int("Run_Counter", 0), 1);
  EXPECT_TRUE(log_.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, DamagedStore,
    ::testing::Values(DamagedFile{"cut short", "{\"Run_Counter\": 1", "not valid JSON"},
                      DamagedFile{"empty", "", "not valid JSON"},
                      DamagedFile{"binary", "\x01\x02\xff", "not valid JSON"},
                      DamagedFile{"array", "[1, 2]", "object"},
                      DamagedFile{"string value", "{\"Run_Counter\": \"3\"}", "Run_Counter"},
                      DamagedFile{"fraction", "{\"Run_Counter\": 1.5}", "Run_Counter"},
                      DamagedFile{"too big", "{\"Run_Counter\": 2147483648}", "Run_Counter"}),
    [](const ::testing::TestParamInfo<DamagedFile>& param) {
      std::string name;
      for (const char* c = param.param.what; *c != 0; ++c) name += *c == ' ' ? '_' : *c;
      return name;
    });

TEST_F(FileStoreTest, ASecondDamagedFileDoesNotReplaceTheFirstSetAside) {
  write_file("garbage");
  { FileStore store = open(); }
  write_file("more garbage");
  { FileStore store = open(); }
  EXPECT_EQ(files(), (std::vector<fs::path>{"store.damaged-1.json", "store.damaged-2.json"}));
}

}  // namespace
}  // namespace bw::engine
