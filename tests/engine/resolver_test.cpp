/*
 * Checks how an asset path without an extension, together with a kind, becomes a file of the
 * content root. The path is looked up in the index, files.json, and by default the file must also
 * lie on the disk inside the root. The tests therefore put the index in place before they make a
 * resolver. An index that cannot be used resolves nothing and leaves its reason in index_error.
 * The last tests hold the files in memory instead of in a folder.
 */
#include "engine/content/resolver.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content_index.h"
#include "engine/limits.h"
#include "engine/scratch_folder.h"

namespace bw::engine {
namespace {

namespace fs = std::filesystem;

// Lays out a small content root for each test. Picture 5 and sounds 2 and 3 exist with two
// extensions each, so that the order of preference shows. secret.png lies one level above the
// root, as the real file that no path may reach.
class ResolverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = bw::testing::scratch_folder_of_test("resolver");
    // A run that was cut short may have left its folder behind, and its links and files would mix
    // with this test's.
    fs::remove_all(base_);
    root_ = base_ / "content";
    fs::create_directories(root_ / "images" / "words");
    fs::create_directories(root_ / "sounds" / "easy");
    touch(root_ / "images" / "words" / "3.png");
    touch(root_ / "images" / "words" / "4.svg");
    touch(root_ / "images" / "words" / "5.png");
    touch(root_ / "images" / "words" / "5.svg");
    touch(root_ / "sounds" / "easy" / "1.wav");
    touch(root_ / "sounds" / "easy" / "2.ogg");
    touch(root_ / "sounds" / "easy" / "2.wav");
    touch(root_ / "sounds" / "easy" / "3.mp3");
    touch(root_ / "sounds" / "easy" / "3.wav");
    touch(base_ / "secret.png");
    // Comes after the files, because the index is made from the root as it stands.
    bw::testing::index_content(root_);
  }
  void TearDown() override { fs::remove_all(base_); }
  // One byte will do, as the tests look at which file is found and not at its content. The
  // temporary stream closes at the end of the statement, so the file is complete on return.
  static void touch(const fs::path& file) { std::ofstream(file) << "x"; }
  // Writes an index of exactly these files, whatever the disk holds.
  static void index_with(const fs::path& root, const std::vector<std::string>& files) {
    // Opening the stream empties the file, so this replaces the index that SetUp made.
    std::ofstream(root / ContentIndex::file_name) << bw::testing::index_listing(files);
  }

  fs::path base_;
  fs::path root_;
};

TEST_F(ResolverTest, FindsTheExtensionByKindInOrderOfPreference) {
  const Resolver resolver(root_);
  // The answers are built on the canonical root, so the expected paths must be too, or they would
  // differ where the scratch folder is reached through a link.
  const fs::path root = fs::canonical(root_);
  EXPECT_EQ(resolver.resolve("images/words/3", AssetKind::picture), root / "images/words/3.png");
  EXPECT_EQ(resolver.resolve("images/words/4", AssetKind::picture), root / "images/words/4.svg");
  // Picture 5 exists as png and svg, and png wins. In the same way ogg wins over wav for sound 2,
  // and mp3 over wav for sound 3.
  EXPECT_EQ(resolver.resolve("images/words/5", AssetKind::picture), root / "images/words/5.png");
  EXPECT_EQ(resolver.resolve("sounds/easy/1", AssetKind::sound), root / "sounds/easy/1.wav");
  EXPECT_EQ(resolver.resolve("sounds/easy/2", AssetKind::sound), root / "sounds/easy/2.ogg");
  EXPECT_EQ(resolver.resolve("sounds/easy/3", AssetKind::sound), root / "sounds/easy/3.mp3");
  // A kind never finds another kind's files.
  EXPECT_FALSE(resolver.resolve("sounds/easy/1", AssetKind::picture));
  EXPECT_FALSE(resolver.resolve("images/words/3", AssetKind::sound));
  // Missing assets, and names given with their extension, find nothing.
  EXPECT_FALSE(resolver.resolve("images/words/6", AssetKind::picture));
  EXPECT_FALSE(resolver.resolve("images/words/3.png", AssetKind::picture));
  EXPECT_FALSE(resolver.resolve("images/words", AssetKind::picture));
}

TEST_F(ResolverTest, RejectsEveryPathThatCouldLeaveTheRoot) {
  // The file exists one level up, so only the checks keep these out.
  const Resolver resolver(root_);
  // Without the extension, like any asset path: adding .png would give the file that really
  // exists.
  const std::string absolute = (base_ / "secret").string();
  // Some of these stay inside the root: images/./words/3 and images//words/3 are only other
  // spellings of a file that is there. They are refused as well, which leaves one spelling for
  // each asset. Backslashes and the drive letter are refused although they are ordinary characters
  // in a POSIX file name.
  const std::string escapes[] = {
      "../secret",
      "images/../../secret",
      "images/./words/3",
      absolute,
      "/images/words/3",
      "images\\words\\3",
      "..\\secret",
      "images//words/3",
      "images/words/3/",
      "C:/images/words/3",
      "",
      ".",
      "..",
  };
  for (const std::string& path : escapes) {
    EXPECT_FALSE(is_safe_asset_path(path)) << path;
    EXPECT_FALSE(resolver.resolve(path, AssetKind::picture)) << path;
  }
  EXPECT_TRUE(is_safe_asset_path("images/words/english/bodyparts/easy/images/3"));
  EXPECT_TRUE(is_safe_asset_path("ads/learning"));
}

TEST_F(ResolverTest, ALinkPointingOutOfTheRootFindsNothing) {
  // Two ways out: a link to a file, and a link to a folder with an ordinary name below it. Neither
  // path contains "..", so a check of the text alone cannot catch them.
  fs::create_symlink(base_ / "secret.png", root_ / "images" / "words" / "7.png");
  fs::create_directory_symlink(base_, root_ / "up");
  // The index lists them (as a careless build might): the disk check still keeps them out.
  index_with(root_, {"images/words/7.png", "up/secret.png", "images/words/8.png"});
  const Resolver resolver(root_);
  EXPECT_FALSE(resolver.resolve("images/words/7", AssetKind::picture));
  EXPECT_FALSE(resolver.resolve("up/secret", AssetKind::picture));
  // A link that stays inside is fine.
  fs::create_symlink(root_ / "images" / "words" / "3.png", root_ / "images" / "words" / "8.png");
  // This link was made after the resolver and is found all the same, so the disk is asked at the
  // lookup. Its name was in the index from the start.
  EXPECT_TRUE(resolver.resolve("images/words/8", AssetKind::picture));
}

TEST_F(ResolverTest, OnlyWhatTheIndexListsResolves) {
  // Apart from 3.png, the list and the disk disagree: picture 4 exists but is left out, 5 is
  // listed only as svg, and 9.wav and top.png are listed but do not exist.
  index_with(root_, {"images/words/3.png", "images/words/5.svg", "sounds/easy/9.wav", "top.png"});
  const Resolver resolver(root_);
  // Listing a file that the disk lacks is no fault of the index; it shows only when that file is
  // looked up.
  EXPECT_TRUE(resolver.index_error().empty()) << resolver.index_error();
  // On the disk but not in the index: nothing, and no probing finds the other extension.
  EXPECT_FALSE(resolver.find("images/words/4", AssetKind::picture));
  // The answer holds the kind, the path as it was asked for, and the file with its extension
  // relative to the root.
  EXPECT_EQ(resolver.find("images/words/5", AssetKind::picture),
            (Asset{AssetKind::picture, "images/words/5", "images/words/5.svg"}))
      << "the listed extension, though a preferred one lies on the disk";
  // In the index but gone from the disk: nothing when the disk is checked...
  EXPECT_FALSE(resolver.find("sounds/easy/9", AssetKind::sound));
  // ... and the listed file where the index alone decides (a browser's host serves it).
  const Resolver by_index(root_, Resolver::FileCheck::index_only);
  EXPECT_EQ(by_index.find("sounds/easy/9", AssetKind::sound),
            (Asset{AssetKind::sound, "sounds/easy/9", "sounds/easy/9.wav"}));
  EXPECT_EQ(by_index.find("top", AssetKind::picture), (Asset{AssetKind::picture, "top", "top.png"}))
      << "a file of the root itself";
  // index_only drops the disk check and nothing else: unlisted names and paths that climb out
  // still find nothing.
  EXPECT_FALSE(by_index.find("images/words/4", AssetKind::picture));
  EXPECT_FALSE(by_index.find("../secret", AssetKind::picture));
}

TEST_F(ResolverTest, AMissingOrBrokenIndexResolvesNothingAndSaysWhy) {
  struct Case {
    const char* what;
    std::string text;  // empty: no index at all
    // A part of the message, searched for in the whole, so the words around it may change.
    std::string said;
  };
  // The number 1e400 overflows a double, and the text is refused as a whole instead of being read
  // as infinity. The row of 100000 open brackets would exhaust the stack of a parser that recursed
  // without a limit.
  const Case cases[] = {
      {"no index", "", "files.json: cannot be read"},
      {"not JSON", "{\"folders\": {", "not valid JSON"},
      {"an index of another format", R"({"format": 1, "files": {"ui/a.png": {}}})",
       "\"format\": expected 2"},
      {"no folders", R"({"format": 2})", "\"folders\": expected an object"},
      {"a folder out of the root", R"({"format": 2, "folders": {"../up": ["secret.png"]}})",
       "\"../up\" is not a relative path inside the content root"},
      {"an absolute folder", R"({"format": 2, "folders": {"/etc": ["passwd"]}})",
       "\"/etc\" is not"},
      {"a name that climbs out", R"({"format": 2, "folders": {"": [".."]}})",
       "\"..\" is not a file name"},
      {"a name with a folder in it", R"({"format": 2, "folders": {"ui": ["../../x.png"]}})",
       "\"../../x.png\" is not a file name"},
      {"a second spelling of a path", R"({"format": 2, "folders": {"images": ["words/3.png"]}})",
       "\"words/3.png\" is not a file name"},
      {"names that are not a list", R"({"format": 2, "folders": {"ui": "a.png"}})",
       "\"ui\": expected a list of file names"},
      {"a name that is not text", R"({"format": 2, "folders": {"ui": [3]}})",
       "expected a list of file names"},
      {"a format beyond a double", R"({"format": 1e400, "folders": {}})", "not valid JSON"},
      {"a name beyond a double", R"({"format": 2, "folders": {"ui": [1e400]}})", "not valid JSON"},
      {"a format as text", R"({"format": "2", "folders": {}})", "\"format\": expected 2"},
      {"folders as a list", R"({"format": 2, "folders": [["ui", "a.png"]]})",
       "\"folders\": expected an object"},
      {"a list, not an object", R"([2])", "expected an object"},
      {"too deep", std::string(100000, '['), "not valid JSON"},
  };
  for (const Case& c : cases) {
    // The fixture's own index must go first, or the row without text would find that one.
    fs::remove(root_ / ContentIndex::file_name);
    if (!c.text.empty()) std::ofstream(root_ / ContentIndex::file_name) << c.text;
    const Resolver resolver(root_);
    EXPECT_NE(resolver.index_error().find(c.said), std::string::npos)
        << c.what << ": " << resolver.index_error();
    EXPECT_NE(resolver.index_error().find(ContentIndex::file_name), std::string::npos) << c.what;
    // 3.png lies on the disk in each case, so it is the index alone that keeps it from being
    // found.
    EXPECT_FALSE(resolver.find("images/words/3", AssetKind::picture)) << c.what;
  }
}

TEST_F(ResolverTest, AnIndexThatIsNoFileOrTooLargeIsRefusedWithoutReadingIt) {
  // Read like every other file: a FIFO would block, a link to a device never ends.
  struct Case {
    const char* what;
    // A plain function pointer, which the lambdas convert to because they capture nothing. A
    // failed ASSERT inside one leaves only that lambda, not the test.
    void (*make)(const fs::path& file);
    const char* said;
  };
  const Case cases[] = {
      {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); },
       "not a regular file"},
      {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
       "not a regular file"},
      {"a folder", [](const fs::path& f) { fs::create_directory(f); }, "folder"},
      {"one byte over the cap",
       [](const fs::path& f) {
         // Spaces alone are no valid JSON either, so the expected words are what shows that the
         // size was the reason.
         std::ofstream(f) << std::string(limits::max_content_file_bytes + 1, ' ');
       },
       "more than the"},
  };
  for (const Case& c : cases) {
    // remove_all and not remove, which is enough for a folder with content too. A link is removed
    // itself, not what it points to.
    fs::remove_all(root_ / ContentIndex::file_name);
    c.make(root_ / ContentIndex::file_name);
    const Resolver resolver(root_);
    EXPECT_NE(resolver.index_error().find(c.said), std::string::npos)
        << c.what << ": " << resolver.index_error();
    EXPECT_NE(resolver.index_error().find(ContentIndex::file_name), std::string::npos) << c.what;
    EXPECT_FALSE(resolver.find("images/words/3", AssetKind::picture)) << c.what;
  }
  // Exactly the cap is read: an index padded with spaces to it.
  std::string index = bw::testing::index_listing({"images/words/3.png"});
  // White space after a JSON text is allowed, so the padded index stays valid. size() is unsigned,
  // so an index already longer than the cap would make the subtraction wrap around.
  index += std::string(limits::max_content_file_bytes - index.size(), ' ');
  fs::remove_all(root_ / ContentIndex::file_name);
  std::ofstream(root_ / ContentIndex::file_name) << index;
  const Resolver resolver(root_);
  EXPECT_EQ(resolver.index_error(), "");
  EXPECT_TRUE(resolver.find("images/words/3", AssetKind::picture));
}

TEST(Resolver, WithoutARootNothingResolves) {
  // Built without a root, it must answer a lookup with nothing instead of failing.
  const Resolver resolver;
  EXPECT_FALSE(resolver.resolve("images/words/3", AssetKind::picture));
}

}  // namespace
}  // namespace bw::engine

namespace bw::engine {
namespace {

// The content as a page or a phone holds it: files in memory, through the same index.
TEST(ResolverInMemory, ReadsTheFilesItHoldsByTheIndexAndTrustsTheHostOnlyWhenItServesTheRest) {
  // The two modes differ in what a file means that is listed but not held. All expectations but
  // the last are the same for both.
  for (const auto others : {MemoryFiles::Others::absent, MemoryFiles::Others::served}) {
    auto files = std::make_shared<MemoryFiles>(others);
    files->add(ContentIndex::file_name,
               bw::testing::index_listing({"scenes/start.json", "images/words/3.png"}));
    files->add("scenes/start.json", R"({"scene": "start"})");
    files->add("scenes/unlisted.json", "{}");
    const Resolver resolver(files);
    SCOPED_TRACE(others == MemoryFiles::Others::served ? "served" : "absent");
    EXPECT_EQ(resolver.index_error(), "");
    EXPECT_TRUE(resolver.has_root());
    EXPECT_TRUE(resolver.root().empty()) << "the files are on no disk";

    const BoundedRead scene = resolver.read("scenes/start", AssetKind::json, 100);
    ASSERT_TRUE(scene.ok()) << scene.reason;
    EXPECT_EQ(scene.text, R"({"scene": "start"})");
    // The file has 18 bytes, so a limit of 100 reads it and a limit of 5 refuses it.
    EXPECT_EQ(resolver.read("scenes/start", AssetKind::json, 5).status,
              BoundedRead::Status::too_large);
    // Held but not listed: the index alone says what is content.
    EXPECT_EQ(resolver.read("scenes/unlisted", AssetKind::json, 100).status,
              BoundedRead::Status::missing);
    EXPECT_FALSE(resolver.find("../scenes/start", AssetKind::json));
    // Listed, not held: found only where the host serves the files the engine does not read.
    EXPECT_EQ(resolver.exists("images/words/3", AssetKind::picture),
              others == MemoryFiles::Others::served);
  }
}

TEST(ResolverInMemory, WithoutAnIndexNothingResolvesAndTheFaultIsNamed) {
  // The mode that trusts the host most, and a file that is held: even so, nothing counts as
  // content without an index.
  auto files = std::make_shared<MemoryFiles>(MemoryFiles::Others::served);
  files->add("scenes/start.json", "{}");
  const Resolver resolver(files);
  EXPECT_EQ(resolver.index_error(),
            "files.json: cannot be read: missing (the content build writes it)");
  EXPECT_FALSE(resolver.find("scenes/start", AssetKind::json));
}

}  // namespace
}  // namespace bw::engine
