#pragma once
// Opening a link the way a phone does. A link opens with the system's handler
// for its scheme. The app's store link ("market://details?id=" + the store
// identifier) has a handler only where a store app is installed; elsewhere (a
// desktop, most browsers) the store's web page for the same identifier opens
// instead.

#include <optional>
#include <string>
#include <string_view>

namespace bw::engine {

// What the platform can do with links; each frontend has its own.
class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  // True when something is registered for links of this scheme ("market",
  // "https").
  virtual bool has_handler(std::string_view scheme) = 0;
  // Hands the link to the system; false when it refused.
  virtual bool open(const std::string &url) = 0;
};

// The scheme of a URL ("market" for "market://details?id=x"), or nothing when
// it has none.
std::optional<std::string> url_scheme(std::string_view url);

// The store's web page for a store link, or nothing for any other link.
std::optional<std::string> store_web_page(std::string_view url);

// Opens the link, or the store's web page in its place where no handler takes
// the store link; returns the log line that says which was opened.
std::string open_link(const std::string &url, LinkOpener &opener);

}  // namespace bw::engine
