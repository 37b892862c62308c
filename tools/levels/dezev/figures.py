# The Dezev arena's figure, written by tools/levels/demo/characters/make-characters: the Dezev, a hovering
# body ("FULCRUM" - "Stomach" - "Chest" - "Neck" - "Head" upwards, its box "CollGeo_body") with four
# tentacle bases "ArticWristA" to "D" hung from its chest, each over its "TA1" - "TA2" - "TATOOL" chain; the
# tentacles' segment "TestCylA", the cloak "CLOAK_GOD" round the body and the "TOOLBOX" of the four tools
# (the gun tip's muzzle "FIRE_GUN", the tazer's "FIRE_TAZER", the saw's box "CollGeo_Saw"), with every clip
# its body plays.


def held(bone, rest, length):
    """A clip that holds the bone at rest for its length."""
    return {(bone, "translation"): [(0.0, rest), (length, rest)]}


BONES = [("root", None, (0.0, 0.0, 0.0)), ("FULCRUM", "root", (0.0, 0.0, 3.0)),
         ("Stomach", "FULCRUM", (0.0, 0.0, 1.0)), ("Chest", "Stomach", (0.0, 0.0, 1.0)),
         ("Neck", "Chest", (0.0, 0.0, 1.0)), ("Head", "Neck", (0.0, 0.0, 1.0))]
# The tentacles hang low from the chest: the gun tentacles A and B close together at the height of the
# player's chest, so that their level shots meet it; the laser tentacles C and D wide, so that their cage
# beams stand clear of a player between them.
WRISTS = [(0.0, -0.4, -3.8), (0.0, 0.4, -3.8), (0.0, -2.0, -4.0), (0.0, 2.0, -4.0)]
for i, letter in enumerate("ABCD"):
    BONES += [("ArticWrist" + letter, "Chest", WRISTS[i]),
              ("T%s1" % letter, "ArticWrist" + letter, (0.0, 0.0, 0.0)),
              ("T%s2" % letter, "T%s1" % letter, (2.0, 0.0, 0.0)),
              ("T%sTOOL" % letter, "T%s2" % letter, (2.0, 0.0, 0.0))]
BONES += [("TOOLBOX", "root", (0.0, 0.0, 0.0)), ("Knife_geo", "TOOLBOX", (0.0, 0.0, 0.0)),
          ("GunTip_geo", "TOOLBOX", (0.0, 0.0, 0.0)), ("FIRE_GUN", "GunTip_geo", (0.5, 0.0, 0.0)),
          ("Saw_geo", "TOOLBOX", (0.0, 0.0, 0.0)), ("Tazer_geo", "TOOLBOX", (0.0, 0.0, 0.0)),
          ("FIRE_TAZER", "Tazer_geo", (0.5, 0.0, 0.0)), ("Segment", "root", (-100.0, 0.0, 0.0))]
PARTS = [
    ("CollGeo_body", "root", (0.0, 0.0, 3.5), (1.0, 1.0, 1.5), "collision"),
    ("Dezev_body", "Stomach", (0.0, 0.0, 0.5), (0.8, 0.9, 1.2), "skin"),
    ("Dezev_head", "Head", (0.0, 0.0, 0.3), (0.4, 0.4, 0.4), "skin"),
    ("CLOAK_GOD", "FULCRUM", (0.0, 0.0, 1.0), (1.2, 1.2, 2.5), "cloak"),
    ("TestCylA", "Segment", (0.0, 0.0, 0.0), (0.1, 0.12, 0.12), "tentacle"),
    ("Knife_blade", "Knife_geo", (0.3, 0.0, 0.0), (0.3, 0.05, 0.1), "metal"),
    ("GunTip_barrel", "GunTip_geo", (0.25, 0.0, 0.0), (0.25, 0.1, 0.1), "metal"),
    ("CollGeo_Saw", "Saw_geo", (0.5, 0.0, 0.0), (0.4, 0.05, 0.4), "collision"),
    ("Tazer_prong", "Tazer_geo", (0.25, 0.0, 0.0), (0.25, 0.08, 0.08), "metal"),
]
CELLS = {"skin": (0, 0, (120, 90, 150)), "cloak": (1, 0, (60, 60, 70)), "tentacle": (2, 0, (140, 110, 160)),
         "metal": (0, 1, (180, 180, 190)), "collision": (3, 0, (255, 0, 255))}
CLIPS = [(name, held("root", (0.0, 0.0, 0.0), 4.0 if name == "TALKLOOP" else 1.0))
         for name in ("HIT", "ACCESSORYLOOP", "WEDGEATTACK", "WEDGELOOP", "DECLOAK", "ARMED", "DIE", "RECOVER",
                      "POINT", "UNPOINT", "TALKLOOP", "SLUMP", "HOVER")]
CLIPS += [(letter + suffix, held("root", (0.0, 0.0, 0.0), 1.0)) for letter in "ABCD"
          for suffix in ("TOOLSHOOT", "TOOLSLASH")]

FIGURES = [("Dezev", BONES, PARTS, CELLS, CLIPS)]
