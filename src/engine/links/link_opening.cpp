/*
 * Decides which address to hand to the system for a link and words the log line about it. The
 * scheme is parsed first, and a link without one never reaches the opener; a store link is swapped
 * for its web page only when its scheme has no handler.
 */
#include "engine/links/link_opening.h"

#include <cctype>

namespace bw::engine {

namespace {

constexpr std::string_view store_link_prefix = "market://details?id=";
constexpr std::string_view store_page_prefix = "https://play.google.com/store/apps/details?id=";

bool is_scheme_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' || c == '.';
}

}  // namespace

std::optional<std::string> url_scheme(std::string_view url) {
  const auto colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  if (std::isalpha(static_cast<unsigned char>(url[0])) == 0) return std::nullopt;
  std::string scheme;
  for (const char c : url.substr(0, colon)) {
    // Text such as "a/b:c" has a colon but no scheme, because '/' is not allowed before it.
    if (!is_scheme_char(c)) return std::nullopt;
    // Lower case gives handlers one spelling to match: "HTTPS:" yields "https".
    scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return scheme;
}

std::optional<std::string> store_web_page(std::string_view url) {
  if (!url.starts_with(store_link_prefix)) return std::nullopt;
  const std::string_view id = url.substr(store_link_prefix.size());
  // A store identifier is a package name: letters, digits, '_' and '.'.
  if (id.empty()) return std::nullopt;
  // An id with more after it, such as "a.b&c=d", gives no page, so that link is opened unchanged.
  for (const char c : id) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '_' && c != '.') {
      return std::nullopt;
    }
  }
  return std::string(store_page_prefix) + std::string(id);
}

std::string open_link(const std::string &url, LinkOpener &opener) {
  const auto scheme = url_scheme(url);
  if (!scheme) return "cannot open \"" + url + "\": it is not a link";
  std::string target = url;
  std::string note;
  if (const auto page = store_web_page(url); page && !opener.has_handler(*scheme)) {
    target = *page;
    note = " (nothing here opens " + *scheme + ": links)";
  }
  if (!opener.open(target)) return "cannot open " + target + note;
  return "opened " + target + note;
}

}  // namespace bw::engine
