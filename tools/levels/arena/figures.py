# The arena's figures, written by tools/levels/demo/characters/make-characters: the defeated Zuviz, the
# wreck whose falling model the docks' third sub-level (the arena's) keeps a pool of, a slumped grey
# hulk with one still clip.
FIGURES = [
    (
        "ZuvizDefeat",
        [("Wreck", None, (0.0, 0.0, 0.0)), ("Hull", "Wreck", (0.0, 0.0, 0.6))],
        [
            ("ZuvizHull_geo", "Hull", (0.0, 0.0, 0.0), (0.9, 0.7, 0.6), "hull"),
            ("ZuvizHead_geo", "Hull", (0.8, 0.0, -0.3), (0.3, 0.3, 0.3), "head"),
        ],
        {"hull": (0, 0, (80, 85, 90)), "head": (1, 0, (120, 60, 40))},
        [("IDLE", {("Hull", "rotation"): [(0.0, axis_angle(Y, 20.0)), (1.0, axis_angle(Y, 20.0))]})],
    ),
]
