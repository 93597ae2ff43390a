#!/usr/bin/env python3
"""A whole review session in a real X window by the keyboard alone (xdotool key): Tab to
Review on the start screen, answer the first question wrongly and then rightly, every other
question rightly, see the summary, and leave it with Done.

  window_review_e2e.py APP CONTENT_DIR

As in window_keyboard_e2e.py, the headless driver on the same seed plans the keys (how many
Tabs reach each answer, which answer is right) and the window gets the same keys; its screen
then shows what they did: the focus ring on each answer, the feedback card after the wrong
one, the check mark on every right one, the summary's Done button. Needs Xvfb, xdotool and
ImageMagick's import; without them it exits 77 (skipped).
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import window_keyboard_e2e as window  # noqa: E402

FEEDBACK_RED = (0xE0, 0x52, 0x4D)  # palette.py: BAD, the feedback card's cross
REVIEW_GREEN = (0x1C, 0x85, 0x52)  # palette.py: GOOD, the Done button


def answer_control(dump, place):
    review = dump["memory"]["review"]
    if review["kind"] == "name_it":
        return f"btn_name{place}", f"name_check{place}"
    return f"btn_card{place}", f"card_check{place}"


def plan(app, content, data):
    p = window.Planner(app, content, data)
    dump = p.tab_to("btn_review")
    p.expect("ring", window.rect_of(dump, "btn_review"), "start")
    p.key("enter")
    dump = p.dump()
    if dump["scene"] != "review":
        window.fail(f"the keys did not open a review: {dump['scene']}")
    questions = 0
    while dump["scene"] == "review":
        review = dump["memory"]["review"]
        right = review["target_order"]
        if questions == 0:
            wrong = next(i for i in range(1, 5) if i != right and review["cards"][i - 1])
            button, _ = answer_control(dump, wrong)
            p.tab_to(button)
            p.key("enter")
            dump = p.dump()
            if next(o for o in dump["objects"] if o["name"] == "feedback_card")["opacity"] != 1:
                window.fail("the planned wrong answer showed no feedback in the headless run")
            p.expect("feedback", window.rect_of(dump, "feedback_card"))
        button, mark = answer_control(dump, right)
        p.tab_to(button)
        p.expect("ring", window.rect_of(dump, button), "review")
        p.key("enter")
        dump = p.dump()
        if next(o for o in dump["objects"] if o["name"] == mark)["opacity"] != 1:
            window.fail(f"the planned answer {button} was not right in the headless run")
        p.expect("check", window.rect_of(dump, mark))
        p.wait(1.4)
        questions += 1
        dump = p.dump()
        if questions > 15:
            window.fail("the review did not end after fifteen questions")
    if dump["scene"] != "review_summary":
        window.fail(f"the review did not end on its summary: {dump['scene']}")
    result = next(o for o in dump["objects"] if o["name"] == "txt_summary_result")["text"]
    expected = f"{questions - 1} of {questions} right first time"
    if result != expected:
        window.fail(f"the summary says {result!r}, not {expected!r}")
    dump = p.tab_to("btn_review_done")
    p.expect("done", window.rect_of(dump, "btn_review_done"), "review_summary")
    p.key("enter")
    p.finish()
    return p, questions


def main():
    if len(sys.argv) != 3:
        window.fail(__doc__)
    app, content = sys.argv[1], sys.argv[2]
    if not all(window.shutil.which(tool) for tool in ("Xvfb", "xdotool", "import")):
        print("window_review_e2e: Xvfb, xdotool or import missing: skipped")
        return 77
    data = window.tempfile.mkdtemp(prefix="window-review-e2e-")
    steps, questions = plan(app, content, os.path.join(data, "planned"))

    def check(what, rect, scene, window_id, env):
        def seen(colour):
            return window.share(window.grab(window_id, rect, env), colour)
        where = f" ({scene})" if scene else ""
        if what == "ring":
            window.wait_for(f"the focus ring around {rect}{where}",
                            lambda: window.ring_shown(window_id, rect, env))
        elif what == "feedback":
            window.wait_for("the feedback card after the wrong answer", lambda: seen(FEEDBACK_RED) > 0.01)
        elif what == "check":
            window.wait_for("the check mark on the right answer", lambda: seen(window.CHECK_GREEN) > 0.4)
        elif what == "done":
            window.wait_for("the summary's Done button", lambda: seen(REVIEW_GREEN) > 0.5)

    window.run_in_window(app, content, data, steps, check)
    print(f"window_review_e2e: {len(steps.keys)} keys, {len(steps.checks)} checks on the screen: "
          f"{questions} review questions answered, one after a wrong answer, and the summary left")
    return 0


if __name__ == "__main__":
    sys.exit(main())
