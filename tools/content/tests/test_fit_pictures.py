"""Pictures at their drawn size: the rectangles found, the size shipped, the quality floor."""

import io
import json
import math
import sys
import tempfile
import unittest
from pathlib import Path

import numpy as np
from PIL import Image

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
import stages  # noqa: E402

stages.on_path()

import check_shipped_pictures  # noqa: E402
import drawn_sizes  # noqa: E402
import fit_pictures  # noqa: E402
import small_copies  # noqa: E402

P = drawn_sizes.RESOURCE_PATH


def scene(name, objects, size=(1080, 1920)):
    return {"scene": name, "size": list(size), "objects": objects}


SCENES = {
    "learn": scene("learn", [{"name": "img_word", "rect": [110, 250, 860, 860]},
                             {"name": "img_english", "rect": [40, 1150, 1000, 160]}]),
    "test_read": scene("test_read", [{"name": f"btn_word{i}", "rect": [0, 0, 480, 480]} for i in range(1, 5)]
                       + [{"name": "img_english", "rect": [90, 270, 900, 190]}]),
    "test_bones": scene("test_bones", [
        {"name": "diagram", "rect": [312, 224, 456, 1360], "image": "images/diagrams/bones"},
        {"name": "img_read", "rect": [40, 1626, 1000, 160], "image": f"{P}/bones/read_text/1"}]),
    "start": scene("start", [{"name": "hero", "rect": [0, 0, 168, 168], "image": f"{P}/easy/images/4",
                              "children": [{"name": "icon", "rect": [0, 0, 76, 76], "image": "ui/icon_back"}]}]),
    "learn_muscles": scene("learn_muscles", [{"name": "img_word", "rect": [14, 224, 1052, 1360]}]),
}


class DrawnRectsTest(unittest.TestCase):
    def setUp(self):
        by_picture, by_object = drawn_sizes.drawn_rects(SCENES)
        self.rects = lambda logical: sorted(drawn_sizes.rects_of(logical, SCENES, by_picture, by_object))

    def test_named_and_run_time_rectangles(self):
        cases = [
            # a word picture: named by the start screen, filled in by the learn browser and quiz
            (f"{P}/easy/images/4", [(168, 168), (480, 480), (480, 480), (480, 480), (480, 480), (860, 860)]),
            (f"{P}/hard/text/3", [(900, 190), (1000, 160)]),
            (f"{P}/bones/read_text/7", [(1000, 160)]),
            ("ui/icon_back", [(76, 76)]),       # a child object's picture
            (f"{P}/muscles/images/muscles_back", [(1052, 1360)]),
            ("ads/learning", [(1080, 1080 * 50 / 320)]),
            ("ui/unused", []),
        ]
        for logical, expected in cases:
            with self.subTest(logical):
                self.assertEqual(self.rects(logical), sorted(expected))

    def test_fitted_size(self):
        cases = [
            ((1024, 1024), [(860, 860), (480, 480)], (860, 860)),   # the largest fit wins
            ((1024, 512), [(400, 400)], (400, 200)),                # shape kept
            ((278, 160), [(1000, 160)], (278, 160)),                # already as drawn
            ((200, 100), [(1000, 1000)], (200, 100)),               # never enlarged
            ((1000, 10), [(3, 3)], (3, 1)),                         # never below one pixel
            ((640, 480), [], (640, 480)),                           # drawn nowhere: as made
            ((1001, 1001), [(500.5, 500.5)], (501, 501)),           # rounded up, not down
        ]
        for size, rects, expected in cases:
            with self.subTest(size=size, rects=rects):
                self.assertEqual(drawn_sizes.fitted_size(size, rects), expected)


def size_of(path):
    with Image.open(path) as image:
        return image.size


def gradient(size=(96, 96), margin=16):
    """A figure with a soft vertical fade and a transparent margin."""
    w, h = size
    a = np.zeros((h, w, 4), dtype=np.uint8)
    ramp = np.linspace(0, 255, h - 2 * margin).astype(np.uint8)
    a[margin:h - margin, margin:w - margin, 0] = 250
    a[margin:h - margin, margin:w - margin, 1] = 180
    a[margin:h - margin, margin:w - margin, 2] = ramp[:, None]
    a[margin:h - margin, margin:w - margin, 3] = 255
    return Image.fromarray(a, "RGBA")


class QualityTest(unittest.TestCase):
    def test_psnr_is_taken_over_the_drawn_area(self):
        def damaged(margin):
            a = np.asarray(gradient((64 + 2 * margin, 64 + 2 * margin), margin)).copy()
            a[margin:margin + 8, margin:margin + 8, :3] //= 2
            return Image.fromarray(a, "RGBA"), gradient((64 + 2 * margin, 64 + 2 * margin), margin)
        narrow, wide = fit_pictures.psnr(*damaged(4)), fit_pictures.psnr(*damaged(200))
        # A wide transparent margin does not make the same damage look smaller.
        self.assertAlmostEqual(narrow, wide, places=6)
        self.assertLess(narrow, 30.0)
        ref = gradient()
        self.assertEqual(fit_pictures.psnr(ref, ref), math.inf)
        self.assertEqual(fit_pictures.psnr(ref.resize((48, 48)), ref), 0.0)

    def test_quantised_within_floor_or_full_colour(self):
        smooth = gradient((256, 256), 16)
        data, quality, colours = fit_pictures.smallest_within_floor(smooth)
        self.assertGreaterEqual(quality, fit_pictures.PSNR_FLOOR_DB)
        self.assertGreater(colours, 0)
        # Noise in every channel keeps no floor with 256 colours: shipped in full colour.
        noise = Image.fromarray(np.random.default_rng(7).integers(0, 256, (64, 64, 4), dtype=np.uint8), "RGBA")
        data, quality, colours = fit_pictures.smallest_within_floor(noise)
        self.assertEqual((quality, colours), (math.inf, 0))
        self.assertEqual(np.asarray(Image.open(io.BytesIO(data)).convert("RGBA")).tobytes(),
                         np.asarray(noise).tobytes())


def shading(size=256, levels=None):
    """A soft shading, as a diagram's or a figure's fade: a slow ramp, optionally cut
    to `levels` flat bands."""
    yy, xx = np.mgrid[0:size, 0:size] / size
    ramp = 150 + 60 * (xx * 0.7 + yy * 0.3)
    if levels:
        step = 60 / levels
        ramp = 150 + np.round((ramp - 150) / step) * step
    a = np.zeros((size, size, 4), dtype=np.uint8)
    a[..., 0] = np.clip(ramp + 40, 0, 255)
    a[..., 1] = np.clip(ramp - 30, 0, 255)
    a[..., 2] = np.clip(ramp - 60, 0, 255)
    a[..., 3] = 255
    return Image.fromarray(a, "RGBA")


class BandingTest(unittest.TestCase):
    def test_bands_in_smooth_shading_are_measured(self):
        smooth = shading()
        flat = Image.new("RGBA", (256, 256), (240, 160, 120, 255))
        # (picture, reference, over the limit)
        cases = [
            ("the render itself", smooth, smooth, False),
            ("twelve flat bands of five levels", shading(levels=12), smooth, True),
            ("sixty bands of one level", shading(levels=60), smooth, False),
            ("a flat fill, no gradient to band", Image.new("RGBA", (256, 256), (250, 160, 120, 255)), flat, False),
        ]
        for name, shipped, reference, over in cases:
            with self.subTest(name):
                self.assertEqual(fit_pictures.banding(shipped, reference) > fit_pictures.BAND_LIMIT, over)

    def test_edges_of_shapes_are_no_gradient(self):
        a = np.zeros((128, 128, 4), dtype=np.uint8)
        a[:, :64] = (230, 80, 80, 255)
        a[:, 64:] = (80, 80, 230, 255)
        two_colours = Image.fromarray(a, "RGBA")
        self.assertFalse(fit_pictures.smooth_area(two_colours).any())
        self.assertEqual(fit_pictures.banding(two_colours, two_colours), 0.0)

    def test_a_shaded_picture_is_fitted_free_of_bands(self):
        data, quality, _ = fit_pictures.smallest_within_floor(shading())
        shipped = Image.open(io.BytesIO(data))
        self.assertGreaterEqual(quality, fit_pictures.PSNR_FLOOR_DB)
        self.assertLessEqual(fit_pictures.banding(shipped, shading()), fit_pictures.BAND_LIMIT)


class FitAndCheckTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        base = Path(self.dir.name)
        self.root, self.cache = base / "root", base / "cache"
        (self.root / "scenes").mkdir(parents=True)
        (self.root / "scenes" / "start.json").write_text(json.dumps(SCENES["start"]))
        self.picture = self.root / f"{P}/easy/images/4.png"
        self.picture.parent.mkdir(parents=True)
        gradient((400, 400), 40).save(self.picture)

    def tearDown(self):
        self.dir.cleanup()

    def test_shipped_at_drawn_size_and_checked(self):
        self.assertEqual(fit_pictures.fit_pictures(self.root, self.cache, 1), 0)
        self.assertEqual(size_of(self.picture), (168, 168))
        self.assertEqual(size_of(self.cache / "full" / f"{P}/easy/images/4.png"), (400, 400))
        faults, worst = check_shipped_pictures.check_root(self.root, self.cache)
        self.assertEqual(faults, [])
        self.assertGreaterEqual(worst[0], fit_pictures.PSNR_FLOOR_DB)

        # Unchanged: nothing fitted again, the full-quality render kept.
        shipped = self.picture.read_bytes()
        self.assertEqual(fit_pictures.fit_pictures(self.root, self.cache, 1), 0)
        self.assertEqual(self.picture.read_bytes(), shipped)

        # A new render from the tasks replaces the kept one.
        gradient((300, 300), 10).save(self.picture)
        self.assertEqual(fit_pictures.fit_pictures(self.root, self.cache, 1), 0)
        self.assertEqual(size_of(self.cache / "full" / f"{P}/easy/images/4.png"), (300, 300))

    def test_check_finds_oversized_and_damaged_pictures(self):
        fit_pictures.fit_pictures(self.root, self.cache, 1)
        gradient((200, 200), 40).save(self.picture)       # larger than drawn
        faults, _ = check_shipped_pictures.check_root(self.root, self.cache)
        self.assertTrue(any("larger than drawn" in f for f in faults), faults)

        damaged = np.asarray(fit_pictures.full_quality_at(Image.open(self.cache / "full" / f"{P}/easy/images/4.png"),
                                                          (168, 168))).copy()
        damaged[60:100, 60:100, :3] //= 2
        Image.fromarray(damaged, "RGBA").save(self.picture)
        faults, worst = check_shipped_pictures.check_root(self.root, self.cache)
        self.assertTrue(any("below the floor" in f for f in faults), faults)
        self.assertEqual(worst[1], f"{P}/easy/images/4.png")

        # Its fade cut into four flat bands.
        banded = np.asarray(fit_pictures.full_quality_at(Image.open(self.cache / "full" / f"{P}/easy/images/4.png"),
                                                         (168, 168))).copy()
        banded[..., 2] = banded[..., 2] // 64 * 64 + 32
        Image.fromarray(banded, "RGBA").save(self.picture)
        faults, _ = check_shipped_pictures.check_root(self.root, self.cache)
        self.assertTrue(any("bands in its smooth shading" in f for f in faults), faults)


class SmallCopyTest(unittest.TestCase):
    """A picture that one object draws much smaller than the others do gets its own copy."""

    HERO = f"{P}/easy/images/4"

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        base = Path(self.dir.name)
        self.root, self.cache = base / "root", base / "cache"
        (self.root / "scenes").mkdir(parents=True)
        self.write_scene("learn", [{"name": "img_word", "rect": [110, 250, 860, 860], "image": self.HERO}])
        self.write_scene("start", [{"name": "hero", "rect": [0, 0, 168, 168], "image": self.HERO},
                                   {"name": "card", "rect": [0, 200, 300, 300], "image": {"picture": self.HERO}}])
        self.picture = self.root / f"{self.HERO}.png"
        self.picture.parent.mkdir(parents=True)
        gradient((1024, 1024), 80).save(self.picture)

    def tearDown(self):
        self.dir.cleanup()

    def write_scene(self, name, objects):
        (self.root / "scenes" / f"{name}.json").write_text(json.dumps(scene(name, objects)))

    def start_images(self):
        start = json.loads((self.root / "scenes/start.json").read_text())
        return [o["image"] for o in start["objects"]]

    def test_the_small_use_gets_a_copy_at_its_size_until_the_large_use_goes(self):
        self.assertEqual(fit_pictures.fit_pictures(self.root, self.cache, 1), 0)
        copy = small_copies.SMALL_ROOT + self.HERO
        # 168 of 860 is under a third; 300 of 860 is not, and keeps the picture itself.
        self.assertEqual(self.start_images(), [copy, {"picture": self.HERO}])
        self.assertEqual(size_of(self.root / f"{copy}.png"), (168, 168))
        self.assertEqual(size_of(self.picture), (860, 860))
        self.assertEqual(small_copies.made_copies(self.cache), [f"{copy}.png"])
        faults, _ = check_shipped_pictures.check_root(self.root, self.cache)
        self.assertEqual(faults, [])

        # Built again with nothing changed: the same files.
        shipped = {p: p.read_bytes() for p in self.root.rglob("*") if p.is_file()}
        self.assertEqual(fit_pictures.fit_pictures(self.root, self.cache, 1), 0)
        self.assertEqual({p: p.read_bytes() for p in self.root.rglob("*") if p.is_file()}, shipped)

        # The tasks write the scenes anew without the large use: the copy goes, the picture
        # is shipped at the size the start screen draws it.
        (self.root / "scenes/learn.json").unlink()
        self.write_scene("start", [{"name": "hero", "rect": [0, 0, 168, 168], "image": self.HERO},
                                   {"name": "card", "rect": [0, 200, 300, 300], "image": {"picture": self.HERO}}])
        self.assertEqual(fit_pictures.fit_pictures(self.root, self.cache, 1), 0)
        self.assertEqual(self.start_images(), [self.HERO, {"picture": self.HERO}])
        self.assertFalse((self.root / f"{copy}.png").exists())
        self.assertEqual(small_copies.made_copies(self.cache), [])
        self.assertEqual(size_of(self.picture), (300, 300))

    def test_the_check_finds_a_small_use_without_its_copy_and_a_picture_nothing_draws(self):
        fit_pictures.fit_pictures(self.root, self.cache, 1)
        self.write_scene("start", [{"name": "hero", "rect": [0, 0, 168, 168], "image": self.HERO}])
        unused = self.root / "ui/unused.png"
        unused.parent.mkdir()
        gradient((64, 64), 8).save(unused)
        (self.cache / "full/ui").mkdir()
        gradient((64, 64), 8).save(self.cache / "full/ui/unused.png")
        faults, _ = check_shipped_pictures.check_root(self.root, self.cache)
        self.assertEqual(len(faults), 3, faults)
        self.assertTrue(any("scenes/start.json: object 'hero' draws" in f and "needs a small copy" in f
                            for f in faults), faults)
        self.assertTrue(any(f.startswith("ui/unused.png: no scene draws it") for f in faults), faults)
        self.assertTrue(any(f.startswith(f"{small_copies.SMALL_ROOT}{self.HERO}.png: no scene draws it")
                            for f in faults), faults)


if __name__ == "__main__":
    unittest.main()
