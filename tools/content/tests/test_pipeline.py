"""The content build's task runner: what runs, what is skipped, what is removed."""

import json
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
import stages  # noqa: E402

stages.on_path()

import pipeline  # noqa: E402
from pipeline import Task  # noqa: E402

# The log of the test tasks that ran: set for each test in its own folder (the build's worker
# processes are forked and inherit it), since other test runs may share the machine.
RUNS = Path()


def copy_upper(task, root):
    """Test task: writes the input's text in capitals and logs that it ran."""
    with RUNS.open("a") as log:
        log.write(task.outputs[0] + "\n")
    pipeline.write_atomic(root / task.outputs[0], Path(task.inputs[0]).read_text().upper().encode())


def fail(task, root):
    raise ValueError("no good")


class RunTasksTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        base = Path(self.dir.name)
        self.root, self.cache, self.src = base / "root", base / "cache", base / "src.txt"
        self.src.write_text("wrist")
        global RUNS
        RUNS = base / "runs.log"
        RUNS.write_text("")

    def tearDown(self):
        self.dir.cleanup()

    def run_tasks(self, tasks, jobs=1, keep=()):
        return pipeline.run_tasks(tasks, self.root, self.cache, jobs, verbose=False, keep=keep)

    def runs(self):
        return RUNS.read_text().split()

    def task(self, out="a/word.txt", **params):
        return Task("tests.test_pipeline:copy_upper", [out], [str(self.src)], params)

    def test_runs_once_then_only_when_an_input_or_parameter_changes(self):
        self.assertEqual(self.run_tasks([self.task()]), 0)
        self.assertEqual((self.root / "a/word.txt").read_text(), "WRIST")
        self.assertEqual(self.run_tasks([self.task()]), 0)
        self.assertEqual(self.runs(), ["a/word.txt"], "an unchanged task ran again")

        self.src.write_text("forearm")
        self.run_tasks([self.task()])
        self.assertEqual((self.root / "a/word.txt").read_text(), "FOREARM")
        self.run_tasks([self.task(size=2)])
        self.assertEqual(len(self.runs()), 3)

    def test_a_deleted_output_is_made_again(self):
        self.run_tasks([self.task()])
        (self.root / "a/word.txt").unlink()
        self.run_tasks([self.task()])
        self.assertTrue((self.root / "a/word.txt").is_file())

    def test_files_no_task_makes_are_removed(self):
        self.run_tasks([self.task("a/word.txt"), self.task("b/other.txt")])
        (self.root / "stray.png").write_text("x")
        self.run_tasks([self.task("a/word.txt")])
        self.assertFalse((self.root / "stray.png").exists())
        self.assertFalse((self.root / "b").exists(), "an emptied folder was left")
        manifest = json.loads((self.cache / "manifest.json").read_text())
        self.assertEqual(sorted(manifest), ["a/word.txt"])
        # A later stage's own files are kept when it says so.
        (self.root / "small/stray.png").parent.mkdir()
        (self.root / "small/stray.png").write_text("x")
        self.run_tasks([self.task("a/word.txt")], keep=["small/stray.png"])
        self.assertTrue((self.root / "small/stray.png").exists())

    def test_the_index_lists_every_file_of_the_root_by_folder(self):
        self.run_tasks([self.task("a/word.txt"), self.task("a/b/deep.txt"), self.task("top.txt")])
        index = json.loads((self.root / pipeline.INDEX).read_text())
        self.assertEqual(index, {"format": pipeline.INDEX_FORMAT,
                                 "folders": {"": ["top.txt"], "a": ["word.txt"], "a/b": ["deep.txt"]}})
        self.assertEqual(sorted(pipeline.read_index(self.root)), ["a/b/deep.txt", "a/word.txt", "top.txt"])
        # A file no task makes any more leaves the index with the root; a failed task's
        # output is not listed; the index itself is neither listed nor removed as a stray.
        bad = Task("tests.test_pipeline:fail", ["bad.txt"])
        self.run_tasks([self.task("a/word.txt"), bad])
        self.assertEqual(pipeline.read_index(self.root), ["a/word.txt"])

    def test_a_task_may_not_write_the_index(self):
        self.assertEqual(self.run_tasks([self.task(pipeline.INDEX)]), 1)

    def test_a_failed_task_fails_the_build_and_runs_again_next_time(self):
        bad = Task("tests.test_pipeline:fail", ["bad.txt"])
        self.assertEqual(self.run_tasks([self.task(), bad], jobs=2), 1)
        self.assertTrue((self.root / "a/word.txt").is_file(), "a good task was held back by a bad one")
        self.assertEqual(self.run_tasks([self.task(), bad], jobs=2), 1)

    def test_two_tasks_writing_one_file_are_refused(self):
        self.assertEqual(self.run_tasks([self.task("same.txt"), self.task("same.txt", other=1)]), 1)


class ModuleKeyTest(unittest.TestCase):
    """A task's key follows the code of its module and of the local modules it imports."""

    def test_key_changes_with_imported_local_modules_only(self):
        with tempfile.TemporaryDirectory() as folder:
            tools = Path(folder)
            (tools / "maker.py").write_text("import helper\nimport json\n")
            (tools / "helper.py").write_text("from shapes import ring\n")
            (tools / "shapes.py").write_text("RING = 1\n")
            (tools / "unrelated.py").write_text("X = 1\n")
            saved, pipeline.TOOLS_DIR = pipeline.TOOLS_DIR, tools
            try:
                key = lambda: pipeline.Hasher().module("maker:make")  # noqa: E731
                first = key()
                (tools / "unrelated.py").write_text("X = 2\n")
                self.assertEqual(key(), first)
                (tools / "shapes.py").write_text("RING = 2\n")
                self.assertNotEqual(key(), first, "a module imported through another was not in the key")
            finally:
                pipeline.TOOLS_DIR = saved


if __name__ == "__main__":
    unittest.main()
