# The Zivuvod brothers' figures, written by tools/levels/demo/characters/make-characters: the short
# brother, a squat olive gunner, and the tall one, a lean grey-blue one a head taller. Each has the
# collision box "CollGeo_Body", the aim point "Fulcrum" in its chest and the muzzle "FIRE" at the end of
# its gun, and every clip its body's commands look up: the run strides, the
# turn shuffles its feet, the leaps step aside, the tumbles dodge, the death falls; the rest hold the figure at rest.


def zivuvod_bones(height):
    return [
        ("Hips", None, (0.0, 0.0, height)),
        ("Chest", "Hips", (0.0, 0.0, 0.3 * height)),
        ("Fulcrum", "Chest", (0.0, 0.0, 0.1 * height)),
        ("Head", "Chest", (0.05, 0.0, 0.35 * height)),
        ("LShoulder", "Chest", (0.0, 0.25, 0.25 * height)),
        ("RShoulder", "Chest", (0.0, -0.25, 0.25 * height)),
        ("Gun", "Chest", (0.25, -0.15, 0.12 * height)),
        ("FIRE", "Gun", (0.5, 0.0, 0.0)),
        ("LHip", "Hips", (0.0, 0.14, -0.05)),
        ("LKnee", "LHip", (0.0, 0.0, -0.45 * height)),
        ("RHip", "Hips", (0.0, -0.14, -0.05)),
        ("RKnee", "RHip", (0.0, 0.0, -0.45 * height)),
    ]


def zivuvod_parts(name, height, girth):
    leg = 0.22 * height
    return [
        ("CollGeo_Body", "Hips", (0.0, 0.0, 0.2 * height), (0.35 * girth, 0.35 * girth, height), "collision"),
        (name + "Body_geo", "Chest", (0.0, 0.0, 0.15 * height), (0.18 * girth, 0.25 * girth, 0.3 * height), "skin"),
        (name + "Head_geo", "Head", (0.03, 0.0, 0.1), (0.12, 0.11, 0.13), "skin"),
        (name + "Gun_geo", "Gun", (0.2, 0.0, 0.0), (0.3, 0.06, 0.07), "gun"),
        ("LArm_geo", "LShoulder", (0.0, 0.0, -0.15), (0.06, 0.06, 0.15), "skin"),
        ("RArm_geo", "RShoulder", (0.0, 0.0, -0.15), (0.06, 0.06, 0.15), "skin"),
        ("LThigh_geo", "LHip", (0.0, 0.0, -leg), (0.08 * girth, 0.08 * girth, leg), "legs"),
        ("LShin_geo", "LKnee", (0.02, 0.0, -leg), (0.08, 0.07, leg), "legs"),
        ("RThigh_geo", "RHip", (0.0, 0.0, -leg), (0.08 * girth, 0.08 * girth, leg), "legs"),
        ("RShin_geo", "RKnee", (0.02, 0.0, -leg), (0.08, 0.07, leg), "legs"),
    ]


def zivuvod_clips(height):
    still = [("SKIDSTOP", 0.8), ("SHOOTA", 0.5), ("SHOOTB", 0.6), ("SHOOTLOOPA", 0.4), ("SHOOTLOOPB", 0.4),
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
        zivuvod_bones(0.8),
        zivuvod_parts("ZivuvodShort", 0.8, 1.3),
        {"skin": (0, 0, (120, 130, 60)), "legs": (1, 0, (80, 85, 40)), "gun": (2, 0, (110, 110, 120)),
         "collision": (3, 0, (255, 0, 255))},
        zivuvod_clips(0.8),
    ),
    (
        "ZivuvodTall",
        zivuvod_bones(1.1),
        zivuvod_parts("ZivuvodTall", 1.1, 0.9),
        {"skin": (0, 0, (90, 110, 150)), "legs": (1, 0, (55, 65, 95)), "gun": (2, 0, (110, 110, 120)),
         "collision": (3, 0, (255, 0, 255))},
        zivuvod_clips(1.1),
    ),
]
