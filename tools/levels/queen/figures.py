# The Queen arena's figures, written by tools/levels/demo/characters/make-characters: the Queen facing +x
# ("root" - "GOD", which turns her, over the stomach, the neck and head with "Head_geo", the fire node
# "FIRE" at her mouth, the hands "TOPLHand"/"TOPRHand" with their fists and wrists, the arm magnets and
# the three tentacle locks), her nine boxes and every clip her body plays; the tentacle (its box, "FIRE"
# at its tip, "MAINCYCLE" 3 s and "FLING" 2 s) and the helicopter (two rotors, circling the roof in
# "CIRCLE", 10 s).
import math


def held(bone, rest, length):
    """A clip that holds the bone at rest for its length."""
    return {(bone, "translation"): [(0.0, rest), (length, rest)]}


QUEEN_BONES = [("root", None, (0.0, 0.0, 0.0)), ("GOD", "root", (0.0, 0.0, 0.0)),
               ("Neck", "GOD", (1.0, 0.0, 7.0)), ("Head", "Neck", (0.5, 0.0, 2.0)),
               ("FIRE", "Head", (3.5, 0.0, 0.0))]
for side, y in (("L", -1.0), ("R", 1.0)):
    QUEEN_BONES += [("TOP%sHand" % side, "GOD", (4.0, 3.5 * y, 6.0)),
                    ("TOP%sWRISTMAGNET" % side, "GOD", (5.0, 3.5 * y, 6.0)),
                    ("TOP%sELBOWMAGNET" % side, "GOD", (1.5, 3.5 * y, 8.0))]
QUEEN_BONES += [("TENTACLEA_LOCK", "GOD", (-2.0, -3.0, 4.0)), ("TENTACLEB_LOCK", "GOD", (-3.0, 0.0, 4.0)),
                ("TENTACLEC_LOCK", "GOD", (-2.0, 3.0, 4.0))]
QUEEN_PARTS = [
    ("CollGeo_Stomach", "GOD", (0.0, 0.0, 3.5), (2.5, 2.5, 3.5), "collision"),
    ("CollGeo_Mouth", "GOD", (4.0, 0.0, 8.8), (1.0, 1.0, 0.8), "collision"),
    ("CollGeo_Head", "Head", (0.5, 0.0, 1.4), (1.5, 1.4, 0.8), "collision"),
    ("CollGeo_LJaw", "Head", (2.5, -1.1, -0.3), (1.0, 0.5, 0.6), "collision"),
    ("CollGeo_RJaw", "Head", (2.5, 1.1, -0.3), (1.0, 0.5, 0.6), "collision"),
    ("Queen_body", "GOD", (0.0, 0.0, 3.5), (2.3, 2.3, 3.5), "skin"),
    ("Queen_neck", "Neck", (0.2, 0.0, 0.8), (0.8, 0.8, 1.2), "skin"),
    ("Head_geo", "Head", (1.0, 0.0, 0.6), (1.8, 1.4, 1.2), "skin"),
    ("Queen_jaws", "Head", (2.5, 0.0, -0.4), (1.0, 1.2, 0.4), "mouth"),
]
for side in ("L", "R"):
    QUEEN_PARTS += [("CollGeo_%sFist" % side, "TOP%sHand" % side, (0.8, 0.0, 0.0), (0.7, 0.7, 0.7), "collision"),
                    ("CollGeo_%sWrist" % side, "TOP%sHand" % side, (-0.8, 0.0, 0.0), (0.6, 0.6, 0.6), "collision"),
                    ("Queen_%shand" % side, "TOP%sHand" % side, (0.3, 0.0, 0.0), (1.1, 0.6, 0.6), "claw")]
QUEEN_CELLS = {"skin": (0, 0, (150, 70, 160)), "mouth": (1, 0, (220, 60, 40)), "claw": (2, 0, (230, 220, 190)),
               "collision": (3, 0, (255, 0, 255))}
QUEEN_LENGTHS = {"ROAR": 2.0, "CWROTATE": 1.0, "CCWROTATE": 1.0, "LOWCWROTATE": 1.0, "LOWCCWROTATE": 1.0,
                 "LSWIPE": 1.5, "RSWIPE": 1.5}
QUEEN_CLIPS = [(name, held("root", (0.0, 0.0, 0.0), QUEEN_LENGTHS.get(name, 1.0)))
               for name in ("REVEAL", "LOWER", "ROARCHANGE", "BREATHE", "BLINK", "TWIST", "LOWTWIST", "CWROTATE",
                            "CCWROTATE", "LOWCWROTATE", "LOWCCWROTATE", "BROADSIDE", "SNATCH", "ROAR", "SLAP",
                            "CLUBL", "CLUBR", "BITE", "SWAY", "LSWIPE", "RSWIPE", "TINYFACEHIT", "SMALLFACEHIT",
                            "SMALLFACEHIT2", "BIGFACEHIT", "BIGFACEHIT2", "SMLHANDHIT", "BIGLHANDHIT", "SMRHANDHIT",
                            "BIGRHANDHIT", "EYECOLOUR", "LOWSWAY", "SLIPL", "RECOVERL")]

TENTACLE_BONES = [("root", None, (0.0, 0.0, 0.0)), ("FIRE", "root", (0.0, 0.0, 4.0))]
TENTACLE_PARTS = [("CollGeo_Body", "root", (0.0, 0.0, 2.0), (0.5, 0.5, 2.0), "collision"),
                  ("Tentacle_geo", "root", (0.0, 0.0, 2.0), (0.4, 0.4, 2.0), "tentacle")]
TENTACLE_CELLS = {"tentacle": (0, 0, (120, 50, 130)), "collision": (3, 0, (255, 0, 255))}
TENTACLE_CLIPS = [(name, held("root", (0.0, 0.0, 0.0), length))
                  for name, length in (("HITSEQ", 1.0), ("SHOOTA", 1.0), ("FLINGB", 1.0), ("IDLEA", 1.0),
                                       ("IDLEB", 1.0), ("BUSTED", 1.0), ("MAINCYCLE", 3.0), ("FLING", 2.0))]

HELICOPTER_BONES = [("root", None, (0.0, 0.0, 0.0)), ("main_rotor", "root", (0.0, 0.0, 1.2)),
                    ("rear_rotor", "root", (-3.5, 0.0, 0.6))]
HELICOPTER_PARTS = [("Helicopter_body", "root", (0.0, 0.0, 0.0), (2.0, 0.8, 0.8), "hull"),
                    ("Helicopter_tail", "root", (-2.5, 0.0, 0.3), (1.2, 0.2, 0.2), "hull"),
                    ("Helicopter_blades", "main_rotor", (0.0, 0.0, 0.0), (3.0, 0.15, 0.05), "blade")]
HELICOPTER_CELLS = {"hull": (0, 0, (60, 60, 70)), "blade": (1, 0, (30, 30, 30))}
# Round the roof, 40 out and 25 up, once in its ten seconds.
CIRCLE = [(10.0 * k / 8, (40.0 * math.cos(2 * math.pi * k / 8), 40.0 * math.sin(2 * math.pi * k / 8), 25.0))
          for k in range(9)]
HELICOPTER_CLIPS = [("CIRCLE", {("root", "translation"): CIRCLE})]

FIGURES = [("Queen", QUEEN_BONES, QUEEN_PARTS, QUEEN_CELLS, QUEEN_CLIPS),
           ("Tentacle", TENTACLE_BONES, TENTACLE_PARTS, TENTACLE_CELLS, TENTACLE_CLIPS),
           ("Helicopter", HELICOPTER_BONES, HELICOPTER_PARTS, HELICOPTER_CELLS, HELICOPTER_CLIPS)]
