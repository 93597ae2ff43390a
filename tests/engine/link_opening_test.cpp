#include "engine/links/link_opening.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <vector>

namespace bw::engine {
namespace {

// Stands in for the system: knows some schemes, records what it was asked to
// open.
class StandInOpener final : public LinkOpener {
 public:
  StandInOpener(std::set<std::string> schemes, bool opens = true)
      : schemes_(std::move(schemes)), opens_(opens) {}
  // The lookup is exact, so a scheme is found only as the case spells it: lower case, without the
  // colon.
  bool has_handler(std::string_view scheme) override {
    return schemes_.count(std::string(scheme)) > 0;
  }
  bool open(const std::string &url) override {
    // Recorded before the answer, so a refused URL is listed too, as system_refuses expects.
    opened.push_back(url);
    return opens_;
  }
  std::vector<std::string> opened;

 private:
  std::set<std::string> schemes_;
  bool opens_;
};

// One row: what the system can do, and what must come of it. The opened list is compared whole, so
// an extra attempt fails like a missing one.
struct LinkCase {
  const char *what;
  std::string url;
  std::set<std::string> handlers;
  bool system_opens;
  std::vector<std::string> opened;
  std::string log;
};

// Names the case in test listings (instead of its raw bytes).
void PrintTo(const LinkCase &c, std::ostream *out) { *out << c.what; }

class OpenLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(OpenLink, OpensTheLinkOrTheStorePage) {
  const LinkCase &c = GetParam();
  StandInOpener opener(c.handlers, c.system_opens);
  EXPECT_EQ(open_link(c.url, opener), c.log);
  EXPECT_EQ(opener.opened, c.opened);
}

const std::string store = "market://details?id=org.bodywords.app";
const std::string page = "https://play.google.com/store/apps/details?id=org.bodywords.app";

INSTANTIATE_TEST_SUITE_P(
    Links, OpenLink,
    ::testing::Values(
        LinkCase{
            "store_app_installed", store, {"market", "https"}, true, {store}, "opened " + store},
        LinkCase{"no_store_app",
                 store,
                 {"https"},
                 true,
                 {page},
                 "opened " + page + " (nothing here opens market: links)"},
        LinkCase{"scheme_in_capitals",
                 "MARKET://details?id=org.bodywords.app",
                 {},
                 true,
                 {"MARKET://details?id=org.bodywords.app"},
                 "opened MARKET://details?id=org.bodywords.app"},
        LinkCase{"system_refuses",
                 store,
                 {},
                 false,
                 {page},
                 "cannot open " + page + " (nothing here opens market: links)"},
        LinkCase{"web_link_as_it_is",
                 "https://example.org/a",
                 {},
                 true,
                 {"https://example.org/a"},
                 "opened https://example.org/a"},
        LinkCase{"not_a_link",
                 "details?id=x",
                 {"market"},
                 true,
                 {},
                 "cannot open \"details?id=x\": it is not a link"}),
    [](const ::testing::TestParamInfo<LinkCase> &param_info) {
      // This becomes part of the test's name, where GoogleTest takes only letters, digits and
      // underscores, and it must be unique in the list.
      return std::string(param_info.param.what);
    });

TEST(StoreWebPage, OnlyForStoreLinksWithAPackageName) {
  EXPECT_EQ(store_web_page(store), page);
  // An empty id, a second parameter or a slash gives no page.
  EXPECT_EQ(store_web_page("market://details?id="), std::nullopt);
  EXPECT_EQ(store_web_page("market://details?id=a&b=c"), std::nullopt);
  EXPECT_EQ(store_web_page("market://details?id=a/../b"), std::nullopt);
  EXPECT_EQ(store_web_page("https://example.org"), std::nullopt);
}

TEST(UrlScheme, ReadsTheSchemeLowerCase) {
  EXPECT_EQ(url_scheme("market://x"), "market");
  EXPECT_EQ(url_scheme("Web+Cal://x"), "web+cal");
  // A scheme needs a letter first, so an empty one and a leading digit give nothing.
  EXPECT_EQ(url_scheme("://x"), std::nullopt);
  EXPECT_EQ(url_scheme("1abc:x"), std::nullopt);
  EXPECT_EQ(url_scheme("a b:x"), std::nullopt);
}

}  // namespace
}  // namespace bw::engine
