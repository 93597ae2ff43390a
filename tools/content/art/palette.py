"""The colours of the app's content, declared once: every tool that draws reads them here.

Three families share one paper:
- the screens (scenes, buttons, text images, icons);
- the picture sets, our own cartoon figures of one boy in a bright yellow skin, with one
  strong highlight for the part a picture names;
- the diagrams, drawn in a flat, natural palette in which the organs read apart: their
  skin is a pale natural tone, so the coloured systems drawn over it stand out.

The two skins are two different colours on purpose, named apart so that no tool takes one
for the other. Diagram entries are (fill, stroke) pairs.
"""

from __future__ import annotations

# --- screens -----------------------------------------------------------------------------

PAPER = "#FDF6EC"        # warm paper: the ground of every scene, and what diagrams fade into
CARD = "#FFFFFF"         # cards and picture tiles
CARD_BORDER = "#EADFCC"  # hairline around cards
INK = "#23324A"          # body text, titles on light ground
INK_SOFT = "#5E6B80"     # secondary text (counters, captions)
ON_COLOUR = "#FFFFFF"    # text and icons on coloured buttons: every colour under it keeps 4.5:1

PRIMARY = "#2072DC"      # learning side, title bars
PRIMARY_DARK = "#1F5FB5"
PRIMARY_LIGHT = "#BFD8FF"    # rings of the picture tiles on the start screen's blue band
ON_PRIMARY_SOFT = "#DCEBFF"  # secondary text on the blue band
QUIZ = "#BA590D"         # quiz side
QUIZ_DARK = "#A8500B"
# The answer ring on a diagram: dark enough that, with its white halo, it stands out from
# art of any lightness.
QUIZ_RING = "#5A2A05"
GOOD = "#1C8552"         # check mark, "yes"
GOOD_DARK = "#14603B"    # the check mark's hairline
BAD = "#E0524D"          # cross mark
BAD_DARK = "#8C231F"     # the cross mark's hairline
NEUTRAL = "#69758A"      # "no", quiet controls
SYSTEM = "#7A5AE0"       # body-system buttons
SYSTEM_DARK = "#5B3FBF"
ON_SYSTEM_SOFT = "#E6DEFF"   # secondary text on the purple of the house banner
EASY = "#1E8454"         # the three picture sets
MEDIUM = "#2072DC"
HARD = "#D43C38"
DIM = "#23324ACC"        # behind a panel over the scene

# --- picture sets: the cartoon figures (fill, outline) -------------------------------------

FIGURE_SKIN = ("#FFCA28", "#FAA700")
FIGURE_CREASE = "#E59600"                # creases and inner lines on the skin
FIGURE_HAIR = ("#6D4C41", "#4E342E")
FIGURE_CLOTH = ("#4FC3F7", "#0288D1")    # the figures' shorts
FIGURE_EYE = "#3E2723"                   # eyes, pupils, lashes
FIGURE_IRIS = "#8D6E63"
FIGURE_LIP = ("#E57373", "#C62828")
FIGURE_LIP_PLAIN = ("#F6A04D", "#D9822B")  # lips beside a pink part: a warm tan, not pink
FIGURE_MOUTH = ("#6D2E2E", "#4E1F1F")    # the inside of an open mouth
FIGURE_WHITES = ("#FFFFFF", "#B0BEC5")   # teeth, the white of the eye
FIGURE_BLUSH = "#FFB74D"
FIGURE_GUM = ("#F48FB1", "#D81B60")
FIGURE_NAIL = ("#FFF1C4", "#E0A000")     # finger- and toenails, paler than the skin
FIGURE_BONE = ("#F5EEDC", "#A89878")     # the bone and the skull
FIGURE_HEART = ("#D94A4A", "#8E2424")
FIGURE_VEIN = ("#5B7FD6", "#2F4F9E")     # the heart's blue vessels
FIGURE_BRAIN = ("#F6B3BF", "#C0707E")
FIGURE_LUNG = ("#F59CAB", "#C2606F")
FIGURE_AIRWAY = ("#F8D9C4", "#C79A7E")   # the windpipe and the branches in the lungs
FIGURE_TONGUE = ("#F07C8E", "#B8485A")
WHITE = "#FFFFFF"                        # highlights in the eye, the halo round a ring

# The one colour of a highlighted part (fill, outline), and of the ring drawn round a
# part too small to catch the eye. Nothing else in a picture is drawn in it.
HIGHLIGHT = ("#FF3D6E", "#B0003A")

# --- diagrams: flat and natural (fill, stroke) ----------------------------------------------

DIAGRAM_SKIN = ("#F6E0CF", "#C9A58C")
DIAGRAM_HAIR = ("#8A6A55", "#6B4E3C")
NAIL = ("#FBEDE6", "#C9A58C")
BONE = ("#F4EEDD", "#A89C82")
MUSCLE = ("#E07A6A", "#A8483C")
MUSCLE_LIGHT = ("#EDA497", "#B86A5D")
ARTERY = ("#D64545", "#8E2222")
VEIN = ("#4A6FD1", "#2B4592")
AIRWAY = ("#F2A7B5", "#B05C72")
DIGESTIVE = ("#F0B26B", "#B4732C")
NERVE = ("#F2D36B", "#A88A1F")
BRAIN = ("#F4B8C2", "#A88A1F")
GLAND = ("#9B7BD4", "#5E4596")
LYMPH = ("#5FBF9F", "#2F7F64")
KIDNEY = ("#C9855A", "#8A5430")
URINE = ("#F3D27A", "#8A5430")
REPRO = ("#E58FB5", "#A44D77")
