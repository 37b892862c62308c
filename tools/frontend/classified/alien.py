# The alien viewer's stand-in figure, written by tools/levels/demo/characters/make-characters: for the
# alien kinds whose own model is not on the disc, a standing figure under "GOD" with a visor (the node
# the viewer draws translucent) that sways its chest and turns its head in its loop "IdleLoop".
ALIEN_BONES = [
    ("GOD", None, (0.0, 0.0, 0.0)),
    ("Hips", "GOD", (0.0, 0.0, 0.8)),
    ("Chest", "Hips", (0.0, 0.0, 0.35)),
    ("Head", "Chest", (0.0, 0.0, 0.55)),
]
ALIEN_PARTS = [
    ("AlienLegL_geo", "Hips", (0.0, 0.15, -0.4), (0.09, 0.09, 0.4), "skin"),
    ("AlienLegR_geo", "Hips", (0.0, -0.15, -0.4), (0.09, 0.09, 0.4), "skin"),
    ("AlienBody_geo", "Chest", (0.0, 0.0, 0.15), (0.18, 0.3, 0.35), "hide"),
    ("AlienArmL_geo", "Chest", (0.0, 0.4, 0.05), (0.07, 0.07, 0.38), "skin"),
    ("AlienArmR_geo", "Chest", (0.0, -0.4, 0.05), (0.07, 0.07, 0.38), "skin"),
    ("AlienHead_geo", "Head", (0.0, 0.0, 0.15), (0.2, 0.22, 0.2), "skin"),
    ("Visor_geo", "Head", (0.19, 0.0, 0.18), (0.04, 0.2, 0.06), "visor"),
]
ALIEN_CELLS = {"skin": (0, 0, (110, 160, 90)), "hide": (1, 0, (70, 90, 60)), "visor": (2, 0, (60, 220, 255))}


def alien_clips():
    sway = [(0.0, axis_angle(X, 0.0)), (1.0, axis_angle(X, 5.0)), (2.0, axis_angle(X, 0.0))]
    look = [(0.0, axis_angle(Z, -20.0)), (1.0, axis_angle(Z, 20.0)), (2.0, axis_angle(Z, -20.0))]
    return [("IdleLoop", {("Chest", "rotation"): sway, ("Head", "rotation"): look})]


FIGURES = [("AlienUI", ALIEN_BONES, ALIEN_PARTS, ALIEN_CELLS, alien_clips())]
