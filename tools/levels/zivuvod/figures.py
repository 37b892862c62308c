# The Zivuvod brothers' figures, written by tools/levels/demo/characters/make-characters: the short
# brother, a squat olive gunner, the tall one, a lean grey-blue one a head taller, and the fat one, a
# broad ruddy gunner who only shoots ("SHOOTA", "SHOOTC"). Each has the
# collision box "CollGeo_Body", the aim point "Fulcrum" in its chest and the muzzle "FIRE" at the end of
# its gun (the skeleton of make-characters' gunner_bones), and every clip its body's commands look up: the run strides, the
# turn shuffles its feet, the leaps step aside, the tumbles dodge, the death falls; the rest hold the figure at rest.


def zivuvod_parts(name, height, girth):
    return [
        ("CollGeo_Body", "Hips", (0.0, 0.0, 0.2 * height), (0.35 * girth, 0.35 * girth, height), "collision"),
        (name + "Body_geo", "Chest", (0.0, 0.0, 0.15 * height), (0.18 * girth, 0.25 * girth, 0.3 * height), "skin"),
        (name + "Head_geo", "Head", (0.03, 0.0, 0.1), (0.12, 0.11, 0.13), "skin"),
        (name + "Gun_geo", "Gun", (0.2, 0.0, 0.0), (0.3, 0.06, 0.07), "gun"),
    ] + gunner_limbs(height, girth)


def zivuvod_clips(height):
    still = [("SKIDSTOP", 0.8), ("SHOOTA", 0.5), ("SHOOTB", 0.6), ("SHOOTC", 0.5), ("SHOOTLOOPA", 0.4), ("SHOOTLOOPB", 0.4),
             ("SHOOTLOOPC", 0.4), ("POPUP", 0.6), ("SURPRISE", 0.5), ("PATROLNEUTRAL", 1.0),
             ("BATTLETOPATROL", 0.5)]
    clips = [
        ("RUN", 0.6, "stride", 35.0, False),
        ("TURN90LR", 0.5, "stride", 20.0, False),
        ("DIE", 1.0, "fall", 80.0, False),
        ("LSIDELEAP", 0.8, "sidestep", 0.3, False),
        ("RSIDELEAP", 0.8, "sidestep", -0.3, False),
        ("TUMBLEL", 1.0, "dodge", (0.3, 0.6), False),
        ("TUMBLER", 1.0, "dodge", (0.3, -0.6), False),
        ("BATTLEWAIT", 1.5, "breathe", 0.02, False),
        ("PATROLWAIT", 2.0, "breathe", 0.015, False),
    ]
    return clips + [(name, {("Hips", "translation"): [(length, [0.0, 0.0, height])]}) for name, length in still]


FIGURES = [
    (
        "ZivuvodShort",
        gunner_bones(0.8),
        zivuvod_parts("ZivuvodShort", 0.8, 1.3),
        {"skin": (0, 0, (120, 130, 60)), "legs": (1, 0, (80, 85, 40)), "gun": (2, 0, (110, 110, 120)),
         "collision": (3, 0, (255, 0, 255))},
        zivuvod_clips(0.8),
    ),
    (
        "ZivuvodTall",
        gunner_bones(1.1),
        zivuvod_parts("ZivuvodTall", 1.1, 0.9),
        {"skin": (0, 0, (90, 110, 150)), "legs": (1, 0, (55, 65, 95)), "gun": (2, 0, (110, 110, 120)),
         "collision": (3, 0, (255, 0, 255))},
        zivuvod_clips(1.1),
    ),
    (
        "ZivuvodFat",
        gunner_bones(0.9),
        zivuvod_parts("ZivuvodFat", 0.9, 2.0),
        {"skin": (0, 0, (150, 110, 90)), "legs": (1, 0, (100, 70, 55)), "gun": (2, 0, (110, 110, 120)),
         "collision": (3, 0, (255, 0, 255))},
        zivuvod_clips(0.9),
    ),
]
