#include "engine/store/data_folder.h"

#include <gtest/gtest.h>

namespace bw::engine {
namespace {

// XDG_DATA_HOME is taken only as an absolute path; anything else falls back to HOME, so a
// store is never written relative to whatever folder the app was started in.
TEST(DataFolder, FollowsTheXdgRules) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* folder;
  };
  const Case cases[] = {
      {"/data/me", "/home/me", "/data/me/bodywords"},
      {nullptr, "/home/me", "/home/me/.local/share/bodywords"},
      {"", "/home/me", "/home/me/.local/share/bodywords"},
      {"relative/share", "/home/me", "/home/me/.local/share/bodywords"},
      {"./share", "/home/me", "/home/me/.local/share/bodywords"},
      {"/data/me", nullptr, "/data/me/bodywords"},
      {"", "", ""},
      {nullptr, nullptr, ""},
      {"relative", nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (c.xdg ? c.xdg : "(unset)") +
                 " HOME=" + (c.home ? c.home : "(unset)"));
    EXPECT_EQ(user_data_folder(c.xdg, c.home), std::filesystem::path(c.folder));
  }
}

}  // namespace
}  // namespace bw::engine
