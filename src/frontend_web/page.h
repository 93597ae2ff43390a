#pragma once
// What the page's JavaScript does for the app: the canvas, sound, links, the log, storage and
// timers. Each call declared here reaches web/page.js's bodywordsPage.<name in camel case>
// through the glue the build makes from these declarations (tools/web/page_glue.py): a new
// call is its declaration here and its function there.

#include <cstdint>

extern "C" {
void bw_page_begin(std::uint32_t rgba, float x, float y, float w, float h);
void bw_page_box(float x, float y, float w, float h, float radius, std::uint32_t fill,
                 float border_width, std::uint32_t border, float opacity);
void bw_page_picture(const char* url, float x, float y, float w, float h, float opacity);
void bw_page_tinted_picture(const char* url, float x, float y, float w, float h, float opacity,
                            std::uint32_t tint);
void bw_page_text(const char* font, float size, std::uint32_t rgba, float opacity, float x,
                  float baseline, const char* line);
void bw_page_clip(float x, float y, float w, float h);
void bw_page_unclip();
void bw_page_end();
float bw_page_measure(const char* font, float size, const char* line);
float bw_page_ascent(const char* font, float size);
float bw_page_descent(const char* font, float size);
// Width and height packed as w * 65536 + h, or -1 while the picture loads.
double bw_page_picture_size(const char* url);

void bw_page_play(std::uint32_t source, const char* url);
void bw_page_stop(std::uint32_t source);
void bw_page_open_url(const char* url);
void bw_page_log(const char* line);
void bw_page_store(const char* key, std::int32_t value);
void bw_page_wake_in(double seconds);
void bw_page_quit();
// The layer of the page's own elements over the canvas for screen readers and the keyboard:
// one line of JSON (engine/access_layer.h), in CSS pixels of the canvas.
void bw_page_access(const char* json);
}
