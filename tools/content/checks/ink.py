"""Connected areas of a boolean image (ink, a highlight), for the checks of text and pictures."""

from __future__ import annotations

import numpy as np


def label(mask: np.ndarray) -> tuple[np.ndarray, int]:
    """Labels the 8-connected areas of mask: an int array (0 = not in mask, 1 ... n), and n.

    Found from the runs of True on each row: a run joins every run of the row above that it
    touches, so the work grows with the number of runs, not of pixels.
    """
    parent: list[int] = []
    runs_of_rows: list[list[tuple[int, int, int]]] = []

    def root(i: int) -> int:
        while parent[i] != i:
            parent[i] = parent[parent[i]]
            i = parent[i]
        return i

    above: list[tuple[int, int, int]] = []
    for row in mask:
        edges = np.flatnonzero(np.diff(np.concatenate(([0], row.astype(np.int8), [0]))))
        runs = []
        for start, end in zip(edges[::2].tolist(), (edges[1::2] - 1).tolist()):
            run = len(parent)
            parent.append(run)
            for a_start, a_end, a_run in above:
                if a_start <= end + 1 and a_end >= start - 1:
                    ra, rb = root(a_run), root(run)
                    if ra != rb:
                        parent[max(ra, rb)] = min(ra, rb)
            runs.append((start, end, run))
        runs_of_rows.append(runs)
        above = runs
    labels = np.zeros(mask.shape, dtype=np.int32)
    numbers: dict[int, int] = {}
    for y, runs in enumerate(runs_of_rows):
        for start, end, run in runs:
            labels[y, start:end + 1] = numbers.setdefault(root(run), len(numbers) + 1)
    return labels, len(numbers)


def boxes(mask: np.ndarray) -> list[tuple[int, int, int, int]]:
    """The connected areas of mask as boxes (left, top, right, bottom), inclusive."""
    labels, count = label(mask)
    out = []
    for n in range(1, count + 1):
        ys, xs = np.nonzero(labels == n)
        out.append((int(xs.min()), int(ys.min()), int(xs.max()), int(ys.max())))
    return out


def filled(mask: np.ndarray) -> np.ndarray:
    """mask with its holes filled: every area outside it that does not reach the border."""
    labels, _ = label(~mask)
    border = set(np.unique(np.concatenate([labels[0], labels[-1], labels[:, 0], labels[:, -1]])).tolist())
    outside = np.isin(labels, list(border - {0}))
    return ~outside
