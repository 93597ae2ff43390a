"""The catalogue file: what it gives the tools, and the catalogues the generator refuses."""

import copy
import json
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))

import catalogue  # noqa: E402
import catalogue_cpp  # noqa: E402

GENERATOR = Path(catalogue_cpp.__file__)


def repo_catalogue() -> dict:
    return json.loads(catalogue.CATALOGUE_FILE.read_text(encoding="utf-8"))


def set_entry(data: dict, name: str) -> dict:
    return next(s for s in data["sets"] if s["name"] == name)


class RepositoryCatalogue(unittest.TestCase):
    def test_the_fourteen_sets_keep_their_counts_and_splits(self):
        # Sets may be added; these fourteen keep what they have.
        cat = catalogue.CATALOGUE
        self.assertLessEqual({
            "easy": 26, "medium": 22, "hard": 16, "muscles": 14, "bones": 22, "circulatory": 21,
            "respiratory": 17, "digestive": 14, "nervous": 23, "endocrine": 6, "lymphatic": 12,
            "urinary": 5, "reproductive": 26, "handfoot": 15}.items(), cat.word_counts.items())
        self.assertEqual(cat.picture_sets, ("easy", "medium", "hard"))
        two_view = {s.name: (s.split, [v.suffix for v in s.views]) for s in cat.sets if s.views}
        self.assertLessEqual({
            "muscles": (6, ["/images/muscles_front", "/images/muscles_back"]),
            "circulatory": (15, ["/images/circulatory1", "/images/circulatory2"]),
            "reproductive": (16, ["/images/reproductive_male", "/images/reproductive_female"])}.items(),
            two_view.items())
        for s in cat.sets:
            if s.views:  # the second view ends at the set's last word
                self.assertEqual(s.views[1].last, s.count, s.name)

    def test_scene_names_and_objects_spelled_out(self):
        cat = catalogue.CATALOGUE
        names = cat.scene_names()
        per_set = [k for k in cat.scenes if k.per_set]
        self.assertEqual(len(names), len(cat.scenes) - len(per_set) + len(per_set) * len(cat.diagram_sets))
        self.assertEqual(names[:10], ["start", "rate", "learn_menu", "test_type", "test_menu", "learn",
                                      "test_listen", "test_read", "review", "review_summary"])
        self.assertEqual(names[10:13], ["learn_muscles", "test_muscles", "review_muscles"])
        quiz = next(k for k in cat.scenes if k.name == "test_{set}")
        objects = cat.expand(quiz.required, 3)
        self.assertEqual(objects[:4], ["1", "2", "3", "check1"])
        self.assertIn("t3", objects)
        self.assertNotIn("t4", objects)
        bound = cat.expand(cat.bound_objects)
        self.assertIn("btn_word4", bound)
        self.assertIn("btn_skeletal", bound)
        self.assertEqual(len(bound), len(set(bound)))


class Refusals(unittest.TestCase):
    """Each broken catalogue is refused with its file and the field at fault."""

    CASES = [
        ("a set without its count", lambda d: set_entry(d, "urinary").pop("count"),
         'sets[11] (urinary).count": missing'),
        ("a count that is no number", lambda d: set_entry(d, "bones").update(count="22"),
         "sets[4] (bones).count\": expected a whole number"),
        ("a set of no words", lambda d: set_entry(d, "hard").update(count=0), "at least one word"),
        ("a set without its kind", lambda d: set_entry(d, "easy").pop("kind"), 'sets[0] (easy).kind": missing'),
        ("an unknown kind", lambda d: set_entry(d, "easy").update(kind="puzzle"), "expected one of picture"),
        ("a diagram set without its answer operation",
         lambda d: set_entry(d, "nervous").pop("answer_operation"), "(nervous).answer_operation\": missing"),
        ("an answer operation that is not listed",
         lambda d: set_entry(d, "nervous").update(answer_operation="advanced_nervous_test_result"),
         "is not one of \"answer_operations\""),
        ("a split that leaves the second view empty",
         lambda d: set_entry(d, "muscles")["views"][0].update(last_word=14), "views[0].last_word\": 14 leaves"),
        ("a two-view set with one view", lambda d: set_entry(d, "circulatory")["views"].pop(),
         "two views, not 1"),
        ("a view without its suffix", lambda d: set_entry(d, "reproductive")["views"][1].pop("suffix"),
         "views[1].suffix\": missing"),
        ("a view without the name the screens show", lambda d: set_entry(d, "muscles")["views"][1].pop("label"),
         "views[1].label\": missing"),
        ("two views of one name", lambda d: set_entry(d, "muscles")["views"][1].update(label="Front"),
         "views[1].label\": the two views share one name"),
        ("a set listed twice", lambda d: d["sets"].append(copy.deepcopy(set_entry(d, "bones"))),
         "'bones' is listed twice"),
        ("a menu button of no diagram set", lambda d: d["menu_buttons"][0].update(set="easy"),
         "menu_buttons[0].set\""),
        ("a word object bound once for all words", lambda d: d["bound_objects"].append("t{word}"),
         "bound_objects[13]"),
        ("a menu button the controller does not bind", lambda d: d["bound_objects"].remove("@menu_buttons"),
         "the menu button 'btn_muscular' is not bound"),
        ("no test types", lambda d: d.pop("test_types"), "test_types\": missing"),
        ("a diagram set without its title", lambda d: set_entry(d, "lymphatic").pop("label"),
         "(lymphatic).label\": missing"),
        ("a blank title", lambda d: set_entry(d, "lymphatic").update(label=" "), "a diagram set has a title"),
        ("a tile icon that is no symbol name", lambda d: set_entry(d, "bones").update(menu_icon="../x.svg"),
         "(bones).menu_icon\": expected the name of a material symbol"),
        ("a title on a picture set", lambda d: set_entry(d, "easy").update(label="Easy"),
         "(easy).label\": a picture set has none"),
        ("two buttons for one set", lambda d: d["menu_buttons"].append({"object": "btn_bones", "set": "bones"}),
         "menu_buttons[10].set\": 'bones' has a button already"),
    ]

    def run_generator(self, data) -> subprocess.CompletedProcess:
        with tempfile.TemporaryDirectory() as tmp:
            path = Path(tmp) / "catalogue.json"
            path.write_text(json.dumps(data), encoding="utf-8")
            result = subprocess.run([sys.executable, str(GENERATOR), "--catalogue", str(path),
                                     "--out", str(Path(tmp) / "out")], capture_output=True, text=True)
            result.wrote = sorted(p.name for p in (Path(tmp) / "out").rglob("*") if p.is_file())
            result.path = str(path)
        return result

    def test_each_broken_catalogue_is_refused_naming_file_and_field(self):
        for what, breaks, expected in self.CASES:
            with self.subTest(what):
                data = repo_catalogue()
                breaks(data)
                result = self.run_generator(data)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(result.path, result.stderr)
                self.assertIn(expected, result.stderr)
                self.assertEqual(result.wrote, [], "a refused catalogue writes nothing")

    def test_the_repository_catalogue_generates_every_file(self):
        result = self.run_generator(repo_catalogue())
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.wrote, ["catalogue_data.cpp", "catalogue_names.h", "count_fields.inc",
                                        "scene_bindings.cpp", "scene_bindings.h"])

    def test_a_fifteenth_set_gets_its_count_field_and_entry(self):
        data = repo_catalogue()
        data["sets"].append({"name": "senses", "count": 5, "kind": "diagram",
                             "answer_operation": "advanced_test_result", "label": "Senses", "menu_icon": "eye"})
        files = catalogue_cpp.outputs(catalogue.parse(data, "catalogue.json"))
        self.assertIn("static std::int32_t senses_count;", files["state/count_fields.inc"])
        self.assertIn(f"catalogue_set_count = {len(data['sets'])};", files["state/catalogue_names.h"])
        data_cpp = files["state/catalogue_data.cpp"]
        self.assertIn("std::int32_t GlobalValues::senses_count = 5;", data_cpp)
        self.assertIn('{"senses", SetKind::diagram, &GlobalValues::senses_count, "advanced_test_result"}',
                      data_cpp)
        self.assertIn('"learn_senses",', data_cpp)
        self.assertIn('"test_senses",', data_cpp)

    def test_an_unreadable_or_malformed_file_is_named(self):
        with tempfile.TemporaryDirectory() as tmp:
            bad = Path(tmp) / "catalogue.json"
            bad.write_text("{ not json", encoding="utf-8")
            with self.assertRaisesRegex(catalogue.CatalogueError, "catalogue.json: not valid JSON"):
                catalogue.load(bad)
            with self.assertRaisesRegex(catalogue.CatalogueError, "missing.json: cannot be read"):
                catalogue.load(Path(tmp) / "missing.json")


if __name__ == "__main__":
    unittest.main()
