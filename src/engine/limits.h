#pragma once
// The largest input the app accepts, in one place. Each is checked where the input enters
// (the scene loader, the word tables, the store, the headless driver, the renderer) and
// reported like any other fault of that input; nothing past these bounds reaches code that
// allocates or loops by it.
//
// Each limit is the largest value taken: an input exactly at it is accepted, one past it
// refused (a file of exactly max_store_file_bytes is read, one byte more is not; `frames
// 216000` runs, `frames 216001` does not). Tests check both sides of each boundary.

#include <cstddef>
#include <cstdint>

namespace bw::engine::limits {

// --- content files -----------------------------------------------------------------------
// A scene or a word table. The largest shipped scene is under 30 KB.
inline constexpr std::size_t max_content_file_bytes = std::size_t{2} << 20;
// Levels of "children" in a scene, the top level being 1. The shipped scenes use 4.
inline constexpr int max_object_depth = 32;
// Objects in one scene, nested ones included.
inline constexpr std::size_t max_scene_objects = 20000;

// --- geometry, in scene units -------------------------------------------------------------
// A scene's width and height, up to this.
inline constexpr double max_scene_side = 16384;
// Every rectangle's x and y lie within +-max_coordinate, its width and height within
// 0 ... max_coordinate; shipped scenes are 1080 x 1920.
inline constexpr double max_coordinate = 16384;
// A box's corner radius and border width.
inline constexpr double max_box_radius = 16384;
inline constexpr double max_border_width = 1024;
// A round button's reach (its tap area's radius).
inline constexpr double max_button_reach = 16384;
// How much larger an object may draw in a scene's wide layout than in its tall one.
inline constexpr double max_wide_scale = 4;

// --- text ---------------------------------------------------------------------------------
// Bytes of one text value (UTF-8). The longest shipped text is under 300.
inline constexpr std::size_t max_text_bytes = 4096;
// A text's size in scene units, above 0 and up to this. The largest shipped size is 120.
inline constexpr double max_text_size = 512;
// A tap area's grid has at most this many columns and rows.
inline constexpr int max_tap_area_side = 4096;
// The block a text's lines make, wrapped at its rectangle's width, covers at most this many
// square scene units (twice a 1080 x 1920 scene); a larger one is not drawn, and the content
// check refuses it. The largest shipped block is under 0.1 of it.
inline constexpr double max_text_block_area = double{1 << 22};

// --- pixels, where the renderer turns scene units into output pixels -----------------------
// Coordinates are clamped to +-max_pixel_coordinate before they become integers.
inline constexpr float max_pixel_coordinate = 1 << 24;
// Text is never drawn from a font opened larger than this, in output pixels.
inline constexpr int max_text_pixel_size = 1024;
// Pixels of one rendered piece of text (a line, or the part of a block on the screen): the
// renderer draws only the lines on the screen, and never makes a larger surface.
inline constexpr std::int64_t max_text_surface_pixels = std::int64_t{16} << 20;
// A box's corner cell (its radius or border, whichever is larger), in output pixels.
inline constexpr int max_box_corner_pixels = 1024;
// A box too small to split into corners is drawn whole from a raster of at most this many
// pixels; a larger one is filled plainly.
inline constexpr std::int64_t max_box_raster_pixels = std::int64_t{4} << 20;

// --- pictures -------------------------------------------------------------------------------
// A picture file, PNG or SVG, read whole; the largest shipped picture is under 100 KB.
inline constexpr std::size_t max_picture_file_bytes = std::size_t{16} << 20;
// An SVG picture, parsed whole before it is rasterised.
inline constexpr std::size_t max_svg_file_bytes = std::size_t{1} << 20;
// The rasteriser's work in one SVG, measured from its text before it starts: the pieces its
// outlines make (line segments, curves as the pieces they are flattened into, the dashes of
// a dash pattern), in all, and as the sum of each shape's pieces squared, which must not
// pass that of one shape of max_svg_shape_pieces (a second at most, measured). The largest
// shape of the app's own art makes about 2,200 pieces, the sum of its squares a third of the
// limit.
inline constexpr std::int64_t max_svg_pieces = 200000;
inline constexpr std::int64_t max_svg_shape_pieces = 4000;
// Either side of a picture, as its file declares it, in pixels. Shipped pictures are at most
// 1360 pixels a side (the size the scenes draw them at).
inline constexpr int max_picture_side = 8192;
// Pixels of one decoded picture, four bytes each: 64 MB at most.
inline constexpr std::int64_t max_picture_pixels = std::int64_t{16} << 20;
// A picture is decoded only when it has at most this many pixels for each pixel it covers
// where it is drawn (a picture four times larger than drawn each way), or fewer pixels than
// min_picture_budget_pixels whatever its drawn size.
inline constexpr std::int64_t max_picture_pixels_per_drawn_pixel = 16;
inline constexpr std::int64_t min_picture_budget_pixels = std::int64_t{1} << 20;

// --- asset files ----------------------------------------------------------------------------
// A font file; the shipped fonts are under 1 MB.
inline constexpr std::size_t max_font_file_bytes = std::size_t{16} << 20;
// A sound file; the shipped clips are a few tens of kilobytes.
inline constexpr std::size_t max_sound_file_bytes = std::size_t{8} << 20;

// --- the store ------------------------------------------------------------------------------
// The store file: a few keys of integers, well under a kilobyte.
inline constexpr std::size_t max_store_file_bytes = std::size_t{1} << 20;

// --- the headless driver ----------------------------------------------------------------------
// Bytes of one command line, its end of line not counted.
inline constexpr std::size_t max_command_line_bytes = std::size_t{64} * 1024;
// Frames one `frames N` may ask for, and seconds one `wait S` may: an hour of the app's time
// at 60 frames a second, a fraction of a second to run.
inline constexpr int max_frames_per_command = 216000;
inline constexpr double max_wait_seconds = 3600;
// Days one `wait-days N` may move the calendar on: ten years, past the longest interval of a
// word's schedule many times over.
inline constexpr int max_wait_days = 3650;

}  // namespace bw::engine::limits
