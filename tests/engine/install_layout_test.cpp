#include "engine/content/install_layout.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/scratch_folder.h"

namespace bw::engine {
namespace {

namespace fs = std::filesystem;

// A prefix with an installed binary, a build tree with its own content root,
// and a binary with neither: each finds the content that belongs to it, never
// one at a fixed path.
TEST(InstallLayout, FindsTheContentBesideTheBinary) {
  const fs::path top = bw::testing::scratch_folder_of_test("layout");
  fs::remove_all(top);
  fs::create_directories(top / "usr/share/bodywords/content/scenes");
  fs::create_directories(top / "usr/bin");
  fs::create_directories(top / "build/ci/content/scenes");
  fs::create_directories(top / "lonely/bin");
  // A content folder without scenes is not the app's content.
  fs::create_directories(top / "lonely/share/bodywords/content");

  EXPECT_EQ(locate_content_root(top / "usr/bin/bodywords"), top / "usr/share/bodywords/content");
  EXPECT_EQ(locate_content_root(top / "build/ci/bodywords"), top / "build/ci/content");
  EXPECT_EQ(locate_content_root(top / "lonely/bin/bodywords"), fs::path());

  // An installed layout wins over a content folder that happens to lie beside
  // the binary.
  fs::create_directories(top / "usr/bin/content/scenes");
  EXPECT_EQ(locate_content_root(top / "usr/bin/bodywords"), top / "usr/share/bodywords/content");
  fs::remove_all(top);
}

TEST(InstallLayout, KnowsItsOwnBinary) {
  const fs::path self = running_executable(nullptr);
  ASSERT_FALSE(self.empty());
  EXPECT_TRUE(fs::is_regular_file(self));
  EXPECT_EQ(self.filename(), "bodywords_engine_tests");
}

}  // namespace
}  // namespace bw::engine
