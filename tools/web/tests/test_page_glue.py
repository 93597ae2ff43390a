"""The glue between the WebAssembly and the page, made from the calls' C++ declarations."""

from __future__ import annotations

import re
import unittest
from pathlib import Path

import page_glue

REPO = Path(__file__).resolve().parents[3]
PAGE_H = REPO / "src/frontend_web/page.h"
WEB_APP = REPO / "src/frontend_web/web_app.cpp"
PAGE_JS = REPO / "web/page.js"


class ShippedCalls(unittest.TestCase):
    def test_every_call_to_the_page_has_its_function_on_the_page(self):
        calls = page_glue.page_calls(PAGE_H.read_text(encoding="utf-8"))
        page = PAGE_JS.read_text(encoding="utf-8")
        # The page object's methods: "name(" or "name," (a function defined elsewhere).
        missing = [c.js_name("bw_page_") for c in calls
                   if not re.search(rf"^\s+{c.js_name('bw_page_')}(\(|,)", page, flags=re.M)]
        self.assertEqual(missing, [], "declared in page.h, missing from web/page.js")
        self.assertIn("bw_page_open_url", [c.name for c in calls])

    def test_every_kept_function_of_the_app_is_offered_to_the_page(self):
        text = WEB_APP.read_text(encoding="utf-8")
        calls = page_glue.app_calls(text)
        self.assertEqual(len(calls), len(re.findall(r"^EMSCRIPTEN_KEEPALIVE", text, flags=re.M)))
        js = page_glue.app_calls_js(calls)
        for name in ("contentFile(file, text)", "key(name)", "dump()", "pointerDown("):
            self.assertIn(name, js)


class Marshalling(unittest.TestCase):
    HEADER = """
    extern "C" {
    // One line of text at x.
    void bw_page_draw_line(const char* font, std::uint32_t rgba, float x);
    double bw_page_picture_size(const char *url);
    }
    """

    def test_texts_and_unsigned_numbers_reach_the_page_as_javascript_values(self):
        js = page_glue.library_js(page_glue.page_calls(self.HEADER))
        self.assertIn("bw_page_draw_line: function (font, rgba, x) {\n"
                      "    globalThis.bodywordsPage.drawLine(UTF8ToString(font), rgba >>> 0, x);", js)
        self.assertIn("return globalThis.bodywordsPage.pictureSize(UTF8ToString(url));", js)

    def test_texts_to_the_app_are_copied_in_and_freed_even_when_the_call_throws(self):
        source = """
        EMSCRIPTEN_KEEPALIVE int bw_focus(const char* object, int n) { return 0; }
        EMSCRIPTEN_KEEPALIVE const char* bw_dump() { return ""; }
        """
        js = page_glue.app_calls_js(page_glue.app_calls(source))
        self.assertIn("  focus(object, n) {\n"
                      "    const object_ = allocateUTF8(String(object));\n"
                      "    try {\n"
                      "      return _bw_focus(object_, n);\n"
                      "    } finally {\n"
                      "      _free(object_);\n", js)
        self.assertIn("  dump() {\n    return UTF8ToString(_bw_dump());\n", js)


class Refusals(unittest.TestCase):
    CASES = [
        ("a type the page cannot pass",
         'extern "C" { void bw_page_say(std::string line); }',
         'page.h: bw_page_say: the parameter "line" is a std::string'),
        ("a result the page cannot take",
         'extern "C" { std::string bw_page_name(); }',
         "page.h: bw_page_name: it gives a std::string"),
        ("a call declared twice",
         'extern "C" { void bw_page_end(); void bw_page_end(); }',
         "page.h: a call is declared twice"),
        ("no call at all", "// nothing", "page.h: no bw_page_ call is declared"),
    ]

    def test_a_declaration_the_glue_cannot_pass_is_refused_naming_the_file_and_call(self):
        for what, header, message in self.CASES:
            with self.subTest(what):
                with self.assertRaises(page_glue.GlueError) as raised:
                    page_glue.page_calls(header)
                self.assertIn(message, str(raised.exception))


if __name__ == "__main__":
    unittest.main()
