#include "frontend_sdl/picture_decoding.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/limits.h"
#include "frontend_sdl/late_libraries.h"
#include "frontend_sdl/stb_image_bounded.h"

namespace bw::sdl {

namespace limits = engine::limits;

// Halves while both sides still cover the drawn size. A 400x300 picture drawn at 100x75 goes to
// 200x150, then 100x75, and stops because 50 is less than 100: two halvings.
int halvings_for(int w, int h, float draw_w, float draw_h) {
  int n = 0;
  // A side of 1 rounds back up to 1 when halved, so the loop ends there instead of counting
  // halvings that no longer shrink that side.
  while (n < max_halvings && w >= 2 && h >= 2) {
    const int half_w = (w + 1) / 2;
    const int half_h = (h + 1) / 2;
    if (static_cast<float>(half_w) < draw_w || static_cast<float>(half_h) < draw_h) break;
    w = half_w;
    h = half_h;
    ++n;
  }
  return n;
}

namespace {

// c / alpha, truncated: the alpha-weighted mean of a block's channel. The quotient by a
// multiplication is off by at most one, which the two comparisons mend.
std::uint8_t weighted_mean(std::uint32_t sum, std::uint32_t alpha, double inverse) {
  // The product may fall just under a whole quotient. For a sum of 51000 and alpha 255, 199.999
  // would truncate to 199; as 200 * 255 still fits in the sum, the second comparison raises it to
  // 200.
  auto q = static_cast<std::uint32_t>(static_cast<double>(sum) * inverse);
  if (q * alpha > sum) {
    --q;
  } else if ((q + 1) * alpha <= sum) {
    ++q;
  }
  return static_cast<std::uint8_t>(std::min(q, 255U));
}

// The alpha-weighted mean of a block of pixels with some alpha between none and full.
template <int A>
void weighted_block(const std::uint8_t* top, int pitch, int rows, int cols, std::uint8_t* out) {
  // The largest block, 64 x 64 pixels, adds at most 4096 * 255 * 255 = 266342400 to a slot, well
  // within 32 bits.
  std::uint32_t s[4] = {0, 0, 0, 0};  // colour x alpha per channel; slot A unused
  std::uint32_t a = 0;
  for (int r = 0; r < rows; ++r) {
    const std::uint8_t* p = top + static_cast<std::ptrdiff_t>(r) * pitch;
    for (int c = 0; c < cols; ++c, p += 4) {
      const std::uint32_t pa = p[A];
      for (int k = 0; k < 4; ++k) s[k] += p[k] * pa;
      a += pa;
    }
  }
  // The total alpha is above zero here, because the caller writes wholly clear blocks itself and
  // does not pass them on.
  const double inverse = 1.0 / a;
  for (int k = 0; k < 4; ++k) out[k] = weighted_mean(s[k], a, inverse);
  const auto n = static_cast<std::uint32_t>(rows * cols);
  // Alpha is the plain mean over all pixels, rounded to nearest, and replaces what the loop put in
  // this slot. One opaque pixel of colour 200 among three clear ones gives colour 200 and alpha
  // (255 + 2) / 4 = 64.
  out[A] = static_cast<std::uint8_t>((a + n / 2) / n);
}

// Shrinks src into dst, whose pixels are each the alpha-weighted mean of the block x block
// source pixels they cover (fewer at the right and bottom edges), so that transparent pixels
// do not darken the edges. `A` is the byte of a pixel that holds alpha. Most blocks are wholly
// opaque or wholly clear, where the weighted mean is the plain one: their four channels are
// summed at once in two words of 16-bit lanes (room for 256 pixels of 255) and divided by a
// shift, and only the blocks on an edge of a shape are weighted.
template <int A>
void shrink_into(const SDL_Surface* src, int halvings, SDL_Surface* dst) {
  constexpr std::uint32_t lanes = 0x00FF00FFU;
  constexpr std::uint32_t alpha_bits = 0xFFU << (8 * A);
  const int block = 1 << halvings;
  // Four halvings sum 256 pixels, at most 65280 in a lane. Five would sum 1024 and carry into the
  // neighbouring lane, so those blocks take the weighted path even when opaque.
  const bool plain_sums_fit = halvings <= 4;
  const auto* base = static_cast<const std::uint8_t*>(src->pixels);
  for (int oy = 0; oy < dst->h; ++oy) {
    // The last row of blocks may hang over the bottom edge: a source 5 high, halved once, gives 3
    // rows, and the third covers min(2, 5 - 4) = 1 source row. Columns are cut the same way.
    const int rows = std::min(block, src->h - oy * block);
    const std::uint8_t* top = base + static_cast<std::ptrdiff_t>(oy * block) * src->pitch;
    std::uint8_t* out =
        static_cast<std::uint8_t*>(dst->pixels) + static_cast<std::ptrdiff_t>(oy) * dst->pitch;
    for (int ox = 0; ox < dst->w; ++ox, out += 4) {
      const int cols = std::min(block, src->w - ox * block);
      const std::uint8_t* corner = top + static_cast<std::ptrdiff_t>(ox) * block * 4;
      std::uint32_t even = 0;  // channels 0 and 2
      std::uint32_t odd = 0;   // channels 1 and 3
      // Starts with all bits set and is narrowed by AND, while the next word is gathered by OR.
      // Their alpha bytes then tell whether every pixel is opaque or every pixel is clear, without
      // a test for each pixel.
      std::uint32_t all = ~0U;
      std::uint32_t any = 0;
      const auto add = [&](const std::uint8_t* p) {
        std::uint32_t q = 0;
        std::memcpy(&q, p, 4);
        even += q & lanes;
        odd += (q >> 8) & lanes;
        all &= q;
        any |= q;
      };
      if (rows == 2 && cols == 2) {  // a single halving, the window's usual one
        add(corner);
        add(corner + 4);
        add(corner + src->pitch);
        add(corner + src->pitch + 4);
      } else {
        for (int r = 0; r < rows; ++r) {
          const std::uint8_t* p = corner + static_cast<std::ptrdiff_t>(r) * src->pitch;
          for (int c = 0; c < cols; ++c, p += 4) add(p);
        }
      }
      if ((any & alpha_bits) == 0) {
        // Colours hidden under zero alpha are dropped, and the weighted division by a zero total
        // is avoided.
        std::memset(out, 0, 4);
      } else if ((all & alpha_bits) == alpha_bits && plain_sums_fit) {
        const auto n = static_cast<std::uint32_t>(rows * cols);
        std::uint32_t mean = 0;
        if (rows == block && cols == block) {
          // A full block holds 2^(2 * halvings) pixels, so the shift is the division. It also
          // pushes low bits of the upper lane into the top of the lower one; the mask removes
          // them.
          const int shift = 2 * halvings;
          mean = ((even >> shift) & lanes) | (((odd >> shift) & lanes) << 8);
        } else {
          // A block cut by an edge can hold a count that is no power of two, such as 3 x 4 = 12,
          // so each lane is taken out and divided separately.
          mean = ((even & 0xFFFFU) / n) | (((even >> 16) / n) << 16) |
                 (((odd & 0xFFFFU) / n) << 8) | (((odd >> 16) / n) << 24);
        }
        std::memcpy(out, &mean, 4);
      } else {
        weighted_block<A>(corner, src->pitch, rows, cols, out);
      }
    }
  }
}

// Each byte is widened to 32 unsigned bits before its shift, so a high first byte does not reach a
// sign bit. Bytes 0, 0, 1, 144 give 256 + 144 = 400.
std::uint32_t big_endian(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

std::string size_text(std::int64_t w, std::int64_t h) {
  return std::to_string(w) + "x" + std::to_string(h);
}

constexpr unsigned char png_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// --- the declared size of an SVG ------------------------------------------------------------

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The value of attribute `name` in the attribute text of one element, or none.
std::optional<std::string_view> attribute(std::string_view attributes, std::string_view name) {
  // Walks the attributes in order, stepping over quoted values whole, so that text inside one
  // value is not taken for the name of another attribute.
  std::size_t at = 0;
  while (at < attributes.size()) {
    while (at < attributes.size() && (is_space(attributes[at]) || attributes[at] == '/')) ++at;
    const std::size_t name_start = at;
    while (at < attributes.size() && attributes[at] != '=' && !is_space(attributes[at])) ++at;
    const std::string_view found = attributes.substr(name_start, at - name_start);
    while (at < attributes.size() && is_space(attributes[at])) ++at;
    if (at >= attributes.size() || attributes[at] != '=') {
      // A name without a value is passed over; at the end of the text the extra step makes the
      // loop finish.
      if (at == name_start) ++at;
      continue;
    }
    ++at;
    while (at < attributes.size() && is_space(attributes[at])) ++at;
    if (at >= attributes.size() || (attributes[at] != '"' && attributes[at] != '\'')) return {};
    const char quote = attributes[at++];
    const std::size_t end = attributes.find(quote, at);
    if (end == std::string_view::npos) return {};
    // The whole name must match, so "stroke-width" does not answer for "width". The first match
    // wins, and the view returned points into the caller's text.
    if (found == name) return attributes.substr(at, end - at);
    at = end + 1;
  }
  return {};
}

// A number at the start of text (after spaces), and where it ends; none when there is none.
std::optional<double> leading_number(std::string_view& text) {
  // Commas count as separators too, so repeated calls can walk a list such as "0,0 100 50". The
  // text is shortened only when a number was read.
  std::size_t at = 0;
  while (at < text.size() && (is_space(text[at]) || text[at] == ',')) ++at;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
  // The conversion also accepts words for infinity and not-a-number, which must not become a size.
  if (error != std::errc() || !std::isfinite(value)) return {};
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return value;
}

// A length in pixels at 96 to the inch; none for relative units (%, em), which the viewBox
// decides.
std::optional<double> absolute_length(std::string_view text) {
  // This leaves just the unit in `text`: "72pt" gives 72 and "pt", hence 72 * 96 / 72 = 96 pixels.
  // "50%" leaves "%", which matches no unit and yields none.
  const std::optional<double> value = leading_number(text);
  if (!value) return {};
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  struct Unit {
    std::string_view name;
    double pixels;
  };
  constexpr Unit units[] = {{"", 1},    {"px", 1},           {"pt", 96.0 / 72},
                            {"pc", 16}, {"mm", 96.0 / 25.4}, {"cm", 96.0 / 2.54},
                            {"in", 96}};
  for (const Unit& unit : units)
    if (text == unit.name) return *value * unit.pixels;
  return {};
}

PictureHeader svg_header(std::string_view bytes) {
  PictureHeader header;
  header.svg = true;
  // The root element, within the first part of the file (after any declaration, comment or
  // doctype).
  const std::string_view head = bytes.substr(0, std::size_t{64} * 1024);
  std::size_t start = 0;
  while ((start = head.find("<svg", start)) != std::string_view::npos) {
    // The character after the name must end it, so a longer element name that merely begins with
    // "<svg" is passed over.
    const char next = start + 4 < head.size() ? head[start + 4] : '\0';
    if (is_space(next) || next == '>' || next == '/') break;
    start += 4;
  }
  // A failed search for the element carries through as npos, so the one test below covers both a
  // missing element and a tag that does not close within the part searched.
  const std::size_t end = start == std::string_view::npos ? start : head.find('>', start);
  if (end == std::string_view::npos) {
    header.error = "it has no <svg> element";
    return header;
  }
  const std::string_view attributes = head.substr(start + 4, end - start - 4);
  std::optional<double> w;
  std::optional<double> h;
  if (const auto width = attribute(attributes, "width")) w = absolute_length(*width);
  if (const auto height = attribute(attributes, "height")) h = absolute_length(*height);
  if (const auto box = attribute(attributes, "viewBox"); box && (!w || !h)) {
    std::string_view rest = *box;
    // Each call moves `rest` past the number it read, so these four must run in this order. The
    // first two only need to be present; their values are not used.
    const auto x = leading_number(rest);
    const auto y = leading_number(rest);
    const auto bw = leading_number(rest);
    const auto bh = leading_number(rest);
    if (x && y && bw && bh && *bw > 0 && *bh > 0) {
      // One given side keeps the viewBox's shape.
      if (w && !h) {
        // With a width of 200 and a viewBox 100 by 50, the height becomes 200 * 50 / 100 = 100.
        h = *w * *bh / *bw;
      } else if (h && !w) {
        w = *h * *bw / *bh;
      } else if (!w && !h) {
        w = bw;
        h = bh;
      }
    }
  }
  if (!w || !h) {
    header.error = "it declares no size (width and height, or a viewBox)";
    return header;
  }
  const double side = static_cast<double>(limits::max_picture_side);
  // Written as "not above zero" so that a NaN is refused as well. The check comes before the
  // rounding below, which needs a value that fits an int.
  if (!(*w > 0) || !(*h > 0) || *w > side || *h > side) {
    // The clamp keeps a huge declared length within what llround can return, so the message can
    // still be built.
    header.error = "it declares " +
                   size_text(std::llround(std::clamp(*w, -1e12, 1e12)),
                             std::llround(std::clamp(*h, -1e12, 1e12))) +
                   " pixels; a side must be 1 to " + std::to_string(limits::max_picture_side);
    return header;
  }
  // A side such as 0.3 passes the check above but rounds to 0, so it is raised to 1.
  header.size = PictureSize{std::max(1, static_cast<int>(std::lround(*w))),
                            std::max(1, static_cast<int>(std::lround(*h)))};
  return header;
}

// --- the rasteriser's work in an SVG ---------------------------------------------------------

// A number at the start of path data, as the rasteriser reads it ("1.5.5" is two numbers,
// "-1-2" too, a leading '+' allowed).
std::optional<double> path_number(std::string_view text, std::size_t& at) {
  if (at < text.size() && text[at] == '+') ++at;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
  if (error != std::errc() || !std::isfinite(value)) return {};
  at = static_cast<std::size_t>(end - text.data());
  return value;
}

// Adds the segments and the length of one path's data: each segment's control polygon, which
// is at least as long as the curve it shapes. An arc is bounded by its whole circle.
void measure_path(std::string_view d, SvgWork& work) {
  double x = 0, y = 0, start_x = 0, start_y = 0;
  char command = 0;
  std::size_t at = 0;
  double args[7];
  const auto arguments_of = [](char c) {
    switch (c | 0x20) {
      case 'm':
      case 'l':
      case 't':
        return 2;
      case 'h':
      case 'v':
        return 1;
      case 'c':
        return 6;
      case 's':
      case 'q':
        return 4;
      case 'a':
        return 7;
      default:
        return 0;
    }
  };
  const auto go = [&](double to_x, double to_y) {
    work.length += std::hypot(to_x - x, to_y - y);
    x = to_x;
    y = to_y;
  };
  while (at < d.size()) {
    const char c = d[at];
    if (is_space(c) || c == ',') {
      ++at;
      continue;
    }
    const bool number_start = (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
    if (!number_start) {
      command = c;
      ++at;
      if ((command | 0x20) == 'z') {
        go(start_x, start_y);
        ++work.segments;
      }
      continue;
    }
    const int count = arguments_of(command);
    if (count == 0) {  // numbers with no command are skipped, as the rasteriser skips them
      if (!path_number(d, at)) ++at;
      continue;
    }
    bool read = true;
    for (int i = 0; i < count && read; ++i) {
      while (at < d.size() && (is_space(d[at]) || d[at] == ',')) ++at;
      if ((command | 0x20) == 'a' && (i == 3 || i == 4)) {  // a flag: one digit
        read = at < d.size() && (d[at] == '0' || d[at] == '1');
        if (read) args[i] = d[at++] - '0';
        continue;
      }
      const auto value = path_number(d, at);
      read = value.has_value();
      if (read) args[i] = *value;
    }
    if (!read) {  // the numbers so far are dropped; reading goes on from the next command
      if (at < d.size() &&
          ((d[at] >= '0' && d[at] <= '9') || d[at] == '-' || d[at] == '+' || d[at] == '.'))
        ++at;
      continue;
    }
    const bool relative = command >= 'a';
    const double ox = relative ? x : 0;
    const double oy = relative ? y : 0;
    switch (command | 0x20) {
      case 'm':
        x = args[0] + ox;
        y = args[1] + oy;
        start_x = x;
        start_y = y;
        command = relative ? 'l' : 'L';  // further pairs are lines
        break;
      case 'l':
      case 't':
        go(args[0] + ox, args[1] + oy);
        ++work.segments;
        break;
      case 'h':
        go(args[0] + ox, y);
        ++work.segments;
        break;
      case 'v':
        go(x, args[0] + oy);
        ++work.segments;
        break;
      case 'c':
      case 's':
      case 'q': {
        for (int i = 0; i + 1 < count; i += 2) go(args[i] + ox, args[i + 1] + oy);
        work.segments += svg_curve_segments;
        break;
      }
      case 'a': {
        const double from_x = x, from_y = y;
        go(args[5] + ox, args[6] + oy);
        work.length += std::hypot(x - from_x, y - from_y) +
                       2 * M_PI * std::max(std::fabs(args[0]), std::fabs(args[1]));
        work.segments += std::int64_t{4} * svg_curve_segments;
        break;
      }
      default:
        break;
    }
  }
}

// The sum of one dash pattern, doubled when it has an odd count of values (the pattern
// repeats to an even one); 0 when it is "none" or has no positive length.
double dash_period(std::string_view values) {
  double sum = 0;
  int count = 0;
  std::size_t at = 0;
  while (at < values.size()) {
    if (is_space(values[at]) || values[at] == ',') {
      ++at;
      continue;
    }
    const auto value = path_number(values, at);
    if (!value) break;
    while (at < values.size() && !is_space(values[at]) && values[at] != ',') ++at;  // a unit
    sum += std::fabs(*value);
    ++count;
  }
  return count % 2 == 1 ? 2 * sum : sum;
}

// The dash patterns declared in CSS text: a style attribute or a style sheet.
void declared_dash_patterns(std::string_view css, std::vector<double>& periods) {
  constexpr std::string_view property = "stroke-dasharray";
  for (std::size_t at = css.find(property); at != std::string_view::npos;
       at = css.find(property, at + 1)) {
    std::string_view rest = css.substr(at + property.size());
    while (!rest.empty() && is_space(rest.front())) rest.remove_prefix(1);
    if (rest.empty() || rest.front() != ':') continue;
    rest.remove_prefix(1);
    rest = rest.substr(0, rest.find_first_of(";}\"'"));
    periods.push_back(dash_period(rest));
  }
}

// The dash patterns an element sets: its attribute and its style.
void dash_patterns(std::string_view attributes, std::vector<double>& periods) {
  if (const auto value = attribute(attributes, "stroke-dasharray"))
    periods.push_back(dash_period(*value));
  if (const auto style = attribute(attributes, "style")) declared_dash_patterns(*style, periods);
}

// True when an element's attribute text reads as name="value" pairs throughout, every quote
// closed: there this reading and the SVG reader's agree on what each attribute holds.
bool attributes_clean(std::string_view attributes) {
  std::size_t at = 0;
  while (at < attributes.size()) {
    const char c = attributes[at];
    if (is_space(c) || c == '/') {
      ++at;
      continue;
    }
    const std::size_t equals = attributes.find('=', at);
    if (equals == std::string_view::npos) return false;
    at = equals + 1;
    while (at < attributes.size() && is_space(attributes[at])) ++at;
    if (at >= attributes.size() || (attributes[at] != '"' && attributes[at] != '\'')) return false;
    const std::size_t end = attributes.find(attributes[at], at + 1);
    if (end == std::string_view::npos) return false;
    at = end + 1;
  }
  return true;
}

// The work of a file read with no regard to its structure, for one this reading may not read
// as the SVG reader does: the whole file one shape, each of its numbers a point of a curve,
// its outline as long as all its numbers together can make one, and the shortest dash
// pattern written anywhere in it applied to all of it.
SvgWork lenient_svg_work(std::string_view bytes) {
  double numbers = 0;
  double magnitude = 0;
  for (std::size_t at = 0; at < bytes.size();) {
    const char c = bytes[at];
    const char next = at + 1 < bytes.size() ? bytes[at + 1] : '\0';
    const bool digit = c >= '0' && c <= '9';
    const bool starts = digit || (c == '.' && next >= '0' && next <= '9') ||
                        ((c == '-' || c == '+') && ((next >= '0' && next <= '9') || next == '.'));
    if (!starts) {
      ++at;
      continue;
    }
    std::size_t from = at;
    const auto value = path_number(bytes, from);
    if (!value || from == at) {
      ++at;
      continue;
    }
    numbers += 1;
    magnitude += std::fabs(*value);
    at = from;
  }
  // The SVG reader takes an attribute's value from the next quote after its name, whatever
  // lies between, up to the end of the tag: the smallest number there bounds the pattern.
  constexpr std::string_view property = "stroke-dasharray";
  double period = 0;
  for (std::size_t at = bytes.find(property); at != std::string_view::npos;
       at = bytes.find(property, at + 1)) {
    const std::string_view rest = bytes.substr(at + property.size());
    const std::string_view tag = rest.substr(0, rest.find('>'));
    for (std::size_t i = 0; i < tag.size(); ++i) {
      std::size_t from = i;
      const auto value = path_number(tag, from);
      if (!value || from == i) continue;
      const double p = std::fabs(*value);
      if (p > 0 && (period == 0 || p < period)) period = p;
      i = from - 1;
    }
  }
  SvgWork work;
  work.segments = static_cast<std::int64_t>(numbers);
  // 2 pi r for an arc of radius r, and twice each coordinate along a path.
  work.length = 14 * magnitude;
  work.dashes = period > 0 ? 2 * work.length / period : 0;
  work.pieces = numbers * 5 + work.dashes;  // an arc's 7 numbers make 4 curves of pieces
  work.largest_shape = work.pieces;
  work.sweep = work.pieces * work.pieces;
  return work;
}

double attribute_number(std::string_view attributes, std::string_view name) {
  const auto value = attribute(attributes, name);
  if (!value) return 0;
  std::size_t at = 0;
  while (at < value->size() && is_space((*value)[at])) ++at;
  return path_number(*value, at).value_or(0);
}

// --- reading ---------------------------------------------------------------------------------

// The whole file, when it is a regular file within the size limit; else why not.
std::optional<std::vector<unsigned char>> read_picture_file(const std::string& file,
                                                            std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  // The status follows symbolic links, so a link to a regular file is accepted. Directories, pipes
  // and devices are refused before anything is opened.
  if (ec || !fs::is_regular_file(status)) {
    error = ec ? "cannot read it: " + ec.message() : "it is not a regular file";
    return {};
  }
  // The size is compared with the limit before the buffer of that size is allocated.
  const std::uintmax_t size = fs::file_size(file, ec);
  if (ec || size > limits::max_picture_file_bytes) {
    error = ec ? "cannot read it: " + ec.message()
               : "it is " + std::to_string(size) + " bytes, more than the " +
                     std::to_string(limits::max_picture_file_bytes) + " a picture may be";
    return {};
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
  // Reading fewer bytes than the size found above counts as a failure, so a file that shrank in
  // between is refused. An empty file passes here and is turned down by the header check.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    error = "cannot read it";
    return {};
  }
  return bytes;
}

// Both ways return a surface that owns its pixels. This matters because the view only borrows the
// decoder's buffer, which is freed when decode_png returns.
SurfacePtr shrunk_copy(SDL_Surface* view, int halvings) {
  if (halvings > 0) return SurfacePtr(shrink_surface(view, halvings));
  return SurfacePtr(SDL_DuplicateSurface(view));
}

DecodedPicture decode_png(std::string_view bytes, PictureSize size, float draw_w, float draw_h,
                          float scene_w, float scene_h) {
  DecodedPicture d;
  d.width = size.width;
  d.height = size.height;
  if (std::string refused = picture_size_refused(size, scene_w, scene_h); !refused.empty()) {
    d.error = std::move(refused);
    return d;
  }
  int w = 0;
  int h = 0;
  int channels = 0;
  StbPixels pixels = stb_decode_png(reinterpret_cast<const unsigned char*>(bytes.data()),
                                    bytes.size(), size.width, size.height, w, h, channels, d.error);
  if (!pixels) return d;
  if (w != size.width || h != size.height) {
    d.error = "it decodes to " + size_text(w, h) + " pixels, not the " +
              size_text(size.width, size.height) + " it declares";
    return d;
  }
  SurfacePtr view(
      SDL_CreateRGBSurfaceWithFormatFrom(pixels.get(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32));
  if (!view) {
    d.error = SDL_GetError();
    return d;
  }
  d.halvings = halvings_for(w, h, draw_w, draw_h);
  d.pixels = shrunk_copy(view.get(), d.halvings);
  if (!d.pixels) d.error = SDL_GetError();
  return d;
}

DecodedPicture decode_svg(std::string_view bytes, PictureSize size, float draw_w, float draw_h) {
  DecodedPicture d;
  d.width = size.width;
  d.height = size.height;
  if (bytes.size() > limits::max_svg_file_bytes) {
    d.error = "it is " + std::to_string(bytes.size()) + " bytes, more than the " +
              std::to_string(limits::max_svg_file_bytes) + " an SVG picture may be";
    return d;
  }
  // Rasterised at its declared size, halved as a PNG picture of that size would be for the
  // drawn size: only the limits of a picture's own size apply, whatever its drawn size.
  if (std::string refused = picture_size_refused(size, static_cast<float>(size.width),
                                                 static_cast<float>(size.height));
      !refused.empty()) {
    d.error = std::move(refused);
    return d;
  }
  d.halvings = halvings_for(size.width, size.height, draw_w, draw_h);
  const int w = (size.width + (1 << d.halvings) - 1) >> d.halvings;
  const int h = (size.height + (1 << d.halvings) - 1) >> d.halvings;
  // The rasteriser cannot be stopped once started: its work is measured first.
  if (std::string refused = svg_work_refused(bytes); !refused.empty()) {
    d.error = std::move(refused);
    return d;
  }
  std::string why;
  const ImageLibrary* image = image_library(&why);
  if (image == nullptr) {
    d.error = "it cannot be rasterised: " + why;
    return d;
  }
  SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SurfacePtr loaded(memory != nullptr ? image->load_sized_svg_rw(memory, w, h) : nullptr);
  if (memory != nullptr) SDL_RWclose(memory);
  if (!loaded) {
    d.error = std::string("it does not rasterise: ") + SDL_GetError();
    return d;
  }
  if (loaded->format->format != SDL_PIXELFORMAT_RGBA32)
    loaded.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!loaded) {
    d.error = SDL_GetError();
    return d;
  }
  d.pixels = std::move(loaded);
  return d;
}

}  // namespace

// Chooses the format by content, not by file name: the PNG signature first, then text that begins
// with "<". On refusal `size` stays empty and `error` says why.
PictureHeader read_picture_header(std::string_view bytes) {
  PictureHeader header;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() >= 8 && std::memcmp(p, png_signature, 8) == 0) {
    // The first chunk of a PNG file is its header: length 13, "IHDR", width, height.
    if (bytes.size() < 8 + 8 + 13 || std::memcmp(p + 12, "IHDR", 4) != 0 ||
        big_endian(p + 8) != 13) {
      header.error = "its PNG header is missing or damaged";
      return header;
    }
    // The 8 signature bytes, the 4-byte length and the 4-byte chunk name put the width at offset
    // 16 and the height at 20.
    const std::uint32_t w = big_endian(p + 16);
    const std::uint32_t h = big_endian(p + 20);
    const auto side = static_cast<std::uint32_t>(limits::max_picture_side);
    // Compared while still unsigned, so a value too large for an int is refused before the casts
    // below.
    if (w == 0 || h == 0 || w > side || h > side) {
      header.error = "it declares " + size_text(w, h) + " pixels; a side must be 1 to " +
                     std::to_string(limits::max_picture_side);
      return header;
    }
    header.size = PictureSize{static_cast<int>(w), static_cast<int>(h)};
    return header;
  }
  std::string_view text = bytes;
  // A UTF-8 byte order mark and leading blanks may come before the markup, so both are skipped
  // before looking for "<".
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  if (!text.empty() && text.front() == '<') return svg_header(text);
  header.error = "it is neither a PNG nor an SVG picture";
  return header;
}

std::string picture_size_refused(PictureSize size, float draw_w, float draw_h) {
  // Multiplied in 64 bits, since two large sides could overflow an int before the side limits are
  // tested.
  const std::int64_t pixels = std::int64_t{size.width} * size.height;
  if (size.width <= 0 || size.height <= 0 || size.width > limits::max_picture_side ||
      size.height > limits::max_picture_side)
    return "it declares " + size_text(size.width, size.height) + " pixels; a side must be 1 to " +
           std::to_string(limits::max_picture_side);
  if (pixels > limits::max_picture_pixels)
    return "it declares " + size_text(size.width, size.height) + " pixels, more than the " +
           std::to_string(limits::max_picture_pixels) + " a picture may have";
  // Negative drawn sides count as 0 and the area as at least 1, so a picture drawn at no size is
  // still measured against a positive budget.
  const double drawn = std::max(1.0, static_cast<double>(std::max(draw_w, 0.0f)) *
                                         static_cast<double>(std::max(draw_h, 0.0f)));
  // The larger of a fixed floor and a multiple of the drawn area, so small pictures are accepted
  // even when drawn tiny.
  const double budget =
      std::max(static_cast<double>(limits::min_picture_budget_pixels),
               drawn * static_cast<double>(limits::max_picture_pixels_per_drawn_pixel));
  if (static_cast<double>(pixels) > budget)
    return "it is " + size_text(size.width, size.height) + " pixels, drawn at about " +
           size_text(std::llround(draw_w), std::llround(draw_h)) + ": more than " +
           std::to_string(limits::max_picture_pixels_per_drawn_pixel) +
           " pixels for each pixel it covers";
  return {};
}

SvgWork measure_svg_work(std::string_view bytes) {
  struct Shape {
    std::int64_t segments = 0;
    double length = 0;
    double period = 0;  // the shortest dash pattern it takes, from itself or its groups
  };
  const auto shortest = [](double a, double b) { return a > 0 && (b <= 0 || a < b) ? a : b; };
  SvgWork work;
  bool clean = true;                // every tag and attribute read as the SVG reader reads it
  std::size_t placed_patterns = 0;  // the dash patterns found where they apply
  std::vector<Shape> shapes;
  double everywhere = 0;                  // a pattern in a style sheet may apply to any shape
  std::vector<double> open_groups = {0};  // the pattern each open element passes down
  for (std::size_t open = bytes.find('<'); open != std::string_view::npos;
       open = bytes.find('<', open + 1)) {
    std::size_t at = open + 1;
    const bool closing = at < bytes.size() && bytes[at] == '/';
    if (closing) ++at;
    const std::size_t name_start = at;
    while (at < bytes.size() && !is_space(bytes[at]) && bytes[at] != '>' && bytes[at] != '/') ++at;
    const std::string_view name = bytes.substr(name_start, at - name_start);
    if (name.empty() || name[0] == '!' || name[0] == '?') continue;
    const std::size_t close = bytes.find('>', at);
    if (close == std::string_view::npos) clean = false;
    if (closing) {
      if (open_groups.size() > 1) open_groups.pop_back();
      if (close == std::string_view::npos) break;
      open = close;
      continue;
    }
    const std::string_view attributes =
        bytes.substr(at, close == std::string_view::npos ? std::string_view::npos : close - at);
    const bool self_closing = !attributes.empty() && attributes.back() == '/';
    if (!attributes_clean(attributes)) clean = false;
    std::vector<double> periods;
    dash_patterns(attributes, periods);
    placed_patterns += periods.size();
    double period = open_groups.back();
    for (const double p : periods) period = shortest(p, period);
    if (name == "style" && close != std::string_view::npos) {
      const std::size_t end = bytes.find("</style", close);
      std::vector<double> sheet;
      declared_dash_patterns(bytes.substr(close, end == std::string_view::npos ? end : end - close),
                             sheet);
      placed_patterns += sheet.size();
      for (const double p : sheet) everywhere = shortest(p, everywhere);
      // The SVG reader takes each text between tags up to "</style>" as a style sheet; a rule
      // left open in one makes it read a declaration it never stored when an element names
      // the rule's class.
      for (std::size_t from = close; from < end && from != std::string_view::npos;
           from = bytes.find('>', from + 1)) {
        const std::size_t to = std::min(bytes.find('<', from + 1), end);
        const std::string_view text = bytes.substr(from + 1, to - from - 1);
        const std::size_t opened = text.rfind('{');
        const std::size_t closed = text.rfind('}');
        if (opened != std::string_view::npos &&
            (closed == std::string_view::npos || closed < opened))
          work.open_style_rule = true;
      }
    }
    Shape shape;
    shape.period = period;
    SvgWork measured;
    if (name == "path") {
      if (const auto d = attribute(attributes, "d")) measure_path(*d, measured);
    } else if (name == "polyline" || name == "polygon") {
      if (const auto points = attribute(attributes, "points")) {
        const std::string text = "M" + std::string(*points) + (name == "polygon" ? "z" : "");
        measure_path(text, measured);
      }
    } else if (name == "line") {
      measured.length =
          std::hypot(attribute_number(attributes, "x2") - attribute_number(attributes, "x1"),
                     attribute_number(attributes, "y2") - attribute_number(attributes, "y1"));
      measured.segments = 1;
    } else if (name == "rect") {
      measured.length = 2 * (std::fabs(attribute_number(attributes, "width")) +
                             std::fabs(attribute_number(attributes, "height")));
      measured.segments = 4 + 4 * svg_curve_segments;
    } else if (name == "circle" || name == "ellipse") {
      const double r = std::max({std::fabs(attribute_number(attributes, "r")),
                                 std::fabs(attribute_number(attributes, "rx")),
                                 std::fabs(attribute_number(attributes, "ry"))});
      measured.length = 2 * M_PI * r;
      measured.segments = std::int64_t{4} * svg_curve_segments;
    }
    shape.segments = measured.segments;
    shape.length = measured.length;
    if (shape.segments > 0) shapes.push_back(shape);
    if (!self_closing) open_groups.push_back(period);
    if (close == std::string_view::npos) break;
    open = close;
  }
  for (Shape& shape : shapes) shape.period = shortest(everywhere, shape.period);
  for (const Shape& shape : shapes) {
    // A transform that stretches one way can make a pattern up to twice as dense along a
    // path as it is in the path's own units.
    const double dashes = shape.period > 0 ? 2 * shape.length / shape.period : 0;
    const double pieces = static_cast<double>(shape.segments) + dashes;
    work.segments += shape.segments;
    work.length += shape.length;
    work.dashes += dashes;
    work.pieces += pieces;
    work.largest_shape = std::max(work.largest_shape, pieces);
    work.sweep += pieces * pieces;
  }
  std::size_t written_patterns = 0;
  for (std::size_t at = bytes.find("stroke-dasharray"); at != std::string_view::npos;
       at = bytes.find("stroke-dasharray", at + 1))
    ++written_patterns;
  if (!clean || written_patterns != placed_patterns) {
    SvgWork lenient = lenient_svg_work(bytes);
    lenient.open_style_rule = work.open_style_rule;
    return lenient;
  }
  return work;
}

std::string svg_work_refused(std::string_view bytes) {
  const SvgWork work = measure_svg_work(bytes);
  if (work.open_style_rule)
    return "its <style> leaves a rule open (a \"{\" with no \"}\" after it), which the SVG "
           "reader cannot take";
  const auto count = [](double n) { return std::to_string(std::llround(std::min(n, 1e18))); };
  const std::string dashes =
      work.dashes > 0 ? " (" + count(work.dashes) + " of them dashes)" : std::string();
  if (work.pieces > static_cast<double>(limits::max_svg_pieces))
    return "its shapes make about " + count(work.pieces) + " pieces to rasterise" + dashes +
           ", more than the " + std::to_string(limits::max_svg_pieces) + " an SVG picture may make";
  const double most = static_cast<double>(limits::max_svg_shape_pieces);
  if (work.sweep > most * most)
    return "its shapes make up to " + count(work.largest_shape) + " pieces each" + dashes +
           ", more than the rasteriser can take in one picture (one shape of " +
           std::to_string(limits::max_svg_shape_pieces) + ", or many smaller ones)";
  return {};
}

// The caller owns the surface returned. With no halvings each block is one pixel: visible pixels
// come through unchanged and wholly clear ones become all zero.
SDL_Surface* shrink_surface(const SDL_Surface* src, int halvings) {
  const SDL_PixelFormat* format = src->format;
  if (format->BytesPerPixel != 4 || format->Amask == 0) return nullptr;
  halvings = std::clamp(halvings, 0, max_halvings);
  // The byte of a pixel (in memory, little-endian) that holds alpha: the first or the last
  // in every 32-bit format with alpha.
  const int alpha_byte = format->Ashift / 8;
  if (alpha_byte != 0 && alpha_byte != 3) return nullptr;
  const int block = 1 << halvings;
  // Sides round up, so the last column or row may cover a partial block: 5 pixels at one halving
  // become (5 + 1) >> 1 = 3.
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(
      0, (src->w + block - 1) >> halvings, (src->h + block - 1) >> halvings, 32, format->format);
  if (dst == nullptr) return nullptr;
  // The alpha position is a template argument, so it must be picked by a branch here; the inner
  // loops then work with it as a constant.
  if (alpha_byte == 3) {
    shrink_into<3>(src, halvings, dst);
  } else {
    shrink_into<0>(src, halvings, dst);
  }
  return dst;
}

DecodedPicture decode_picture_bytes(std::string_view bytes, float draw_w, float draw_h,
                                    float scene_w, float scene_h) {
  const PictureHeader header = read_picture_header(bytes);
  if (!header.size) {
    DecodedPicture d;
    d.error = header.error;
    return d;
  }
  return header.svg ? decode_svg(bytes, *header.size, draw_w, draw_h)
                    : decode_png(bytes, *header.size, draw_w, draw_h, scene_w, scene_h);
}

DecodedPicture decode_picture_bytes(std::string_view bytes, float draw_w, float draw_h) {
  return decode_picture_bytes(bytes, draw_w, draw_h, draw_w, draw_h);
}

DecodedPicture decode_picture(const std::string& file, float draw_w, float draw_h, float scene_w,
                              float scene_h) {
  DecodedPicture d;
  const std::optional<std::vector<unsigned char>> bytes = read_picture_file(file, d.error);
  if (!bytes) return d;
  return decode_picture_bytes(
      std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), draw_w, draw_h,
      scene_w, scene_h);
}

DecodedPicture decode_picture(const std::string& file, float draw_w, float draw_h) {
  return decode_picture(file, draw_w, draw_h, draw_w, draw_h);
}

}  // namespace bw::sdl
