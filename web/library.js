// The page's side of src/frontend_web/page.h: each function hands the call to the page
// (page.js), which owns the canvas, sound, storage and timers.
mergeInto(LibraryManager.library, {
  bw_page_begin: function (rgba, x, y, w, h) {
    globalThis.bodywordsPage.begin(rgba >>> 0, x, y, w, h);
  },
  bw_page_box: function (x, y, w, h, radius, fill, borderWidth, border, opacity) {
    globalThis.bodywordsPage.box(x, y, w, h, radius, fill >>> 0, borderWidth, border >>> 0, opacity);
  },
  bw_page_picture: function (url, x, y, w, h, opacity) {
    globalThis.bodywordsPage.picture(UTF8ToString(url), x, y, w, h, opacity);
  },
  bw_page_tinted_picture: function (url, x, y, w, h, opacity, tint) {
    globalThis.bodywordsPage.tintedPicture(UTF8ToString(url), x, y, w, h, opacity, tint >>> 0);
  },
  bw_page_text: function (font, size, rgba, opacity, x, baseline, line) {
    globalThis.bodywordsPage.text(UTF8ToString(font), size, rgba >>> 0, opacity, x, baseline,
                                  UTF8ToString(line));
  },
  bw_page_end: function () {
    globalThis.bodywordsPage.end();
  },
  bw_page_measure: function (font, size, line) {
    return globalThis.bodywordsPage.measure(UTF8ToString(font), size, UTF8ToString(line));
  },
  bw_page_ascent: function (font, size) {
    return globalThis.bodywordsPage.fontMetrics(UTF8ToString(font), size).ascent;
  },
  bw_page_descent: function (font, size) {
    return globalThis.bodywordsPage.fontMetrics(UTF8ToString(font), size).descent;
  },
  bw_page_picture_size: function (url) {
    return globalThis.bodywordsPage.pictureSize(UTF8ToString(url));
  },
  bw_page_play: function (source, url) {
    globalThis.bodywordsPage.play(source >>> 0, UTF8ToString(url));
  },
  bw_page_stop: function (source) {
    globalThis.bodywordsPage.stop(source >>> 0);
  },
  bw_page_open_url: function (url) {
    globalThis.bodywordsPage.openUrl(UTF8ToString(url));
  },
  bw_page_log: function (line) {
    globalThis.bodywordsPage.log(UTF8ToString(line));
  },
  bw_page_store: function (key, value) {
    globalThis.bodywordsPage.store(UTF8ToString(key), value);
  },
  bw_page_wake_in: function (seconds) {
    globalThis.bodywordsPage.wakeIn(seconds);
  },
  bw_page_quit: function () {
    globalThis.bodywordsPage.quit();
  },
  bw_page_access: function (json) {
    globalThis.bodywordsPage.access(UTF8ToString(json));
  },
});
