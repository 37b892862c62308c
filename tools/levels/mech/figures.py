# The Mech arena's figure, written by tools/levels/demo/characters/make-characters: the Mech, a four-legged
# walker facing +x ("root" - "LowerFULCRUM" - "Body_geo" - the turret "ROTCXN") whose turret carries the two
# arms (upper arm, its broken copy, the fore arm "LForeArm_geo"/"RForeArm_geo" with its muzzle
# "LFIRE_A"/"RFIRE_A") and the backpack's two launchers with their pods "LPod_A"/"RPod_A"; the legs' knees
# ("LForeLeg_UVC" ..) and ankles ("LForeAnkle" ..) hang from the root. Its boxes: the body, the legs, each
# arm and each launcher. Every clip its body plays, the legs' steps 1.26 s long.


def held(bone, rest, length):
    """A clip that holds the bone at rest for its length."""
    return {(bone, "translation"): [(0.0, rest), (length, rest)]}


BONES = [("root", None, (0.0, 0.0, 0.0)), ("LowerFULCRUM", "root", (0.0, 0.0, 3.0)),
         ("Body_geo", "LowerFULCRUM", (0.0, 0.0, 0.0)), ("ROTCXN", "Body_geo", (0.0, 0.0, 1.0))]
for side, y in (("L", -1.5), ("R", 1.5)):
    BONES += [(side + "UpperArm", "ROTCXN", (0.0, y, 0.0)),
              (side + "ForeArm_geo", side + "UpperArm", (1.0, 0.0, 0.0)),
              (side + "FIRE_A", side + "ForeArm_geo", (1.6, 0.0, 0.0)),
              (side + "Launcher_geo", "ROTCXN", (-1.5, 0.5 * y, 1.0)),
              (side + "Pod_A", side + "Launcher_geo", (0.0, 0.0, 0.5))]
for leg, x, y in (("LFore", 1.0, -1.0), ("RFore", 1.0, 1.0), ("LHind", -1.0, -1.0), ("RHind", -1.0, 1.0)):
    BONES += [(leg + "Leg_UVC", "root", (1.5 * x, 1.5 * y, 1.5)), (leg + "Ankle", "root", (2.0 * x, 2.0 * y, 0.0))]

PARTS = [
    ("CollGeo_Body", "root", (0.0, 0.0, 2.3), (1.2, 0.9, 0.8), "collision"),
    ("CollGeo_Legs", "root", (0.0, 0.0, 0.75), (2.5, 2.5, 0.75), "collision"),
    ("Mech_hull", "Body_geo", (0.0, 0.0, 0.2), (1.6, 1.3, 0.7), "hull"),
    ("Mech_cab", "ROTCXN", (0.3, 0.0, 0.3), (0.9, 0.8, 0.4), "hull"),
]
for side, y in (("L", -1.0), ("R", 1.0)):
    PARTS += [
        ("CollGeo_%sArm" % side, side + "UpperArm", (1.2, 0.0, 0.0), (1.4, 0.5, 0.6), "collision"),
        ("CollGeo_%sLauncher" % side, side + "Launcher_geo", (0.0, 0.0, 0.2), (0.6, 0.5, 0.6), "collision"),
        (side + "UpperArm_geo", side + "UpperArm", (0.3, 0.0, 0.0), (0.5, 0.35, 0.35), "arm"),
        (side + "UpperArm_Broken_geo", side + "UpperArm", (0.2, 0.0, 0.0), (0.3, 0.3, 0.3), "broken"),
        (side + "ForeArm_mesh", side + "ForeArm_geo", (0.8, 0.0, 0.0), (0.8, 0.3, 0.3), "gun"),
        (side + "Launcher_mesh", side + "Launcher_geo", (0.0, 0.0, 0.1), (0.5, 0.4, 0.5), "pod"),
    ]
for leg in ("LFore", "RFore", "LHind", "RHind"):
    PARTS += [(leg + "Thigh_mesh", leg + "Leg_UVC", (0.0, 0.0, 0.0), (0.3, 0.3, 0.6), "leg"),
              (leg + "Foot_mesh", leg + "Ankle", (0.0, 0.0, 0.2), (0.45, 0.45, 0.2), "leg")]
CELLS = {"hull": (0, 0, (110, 120, 135)), "arm": (1, 0, (200, 120, 40)), "broken": (2, 0, (60, 40, 30)),
         "gun": (0, 1, (230, 200, 60)), "pod": (1, 1, (60, 150, 90)), "leg": (2, 1, (80, 85, 95)),
         "collision": (3, 0, (255, 0, 255))}
CLIPS = [(name, held("root", (0.0, 0.0, 0.0), length))
         for name, length in (("FORWARD", 1.0), ("RAPIDGUN", 0.5), ("MAINGUN", 0.5), ("UPSHOOT", 0.5),
                              ("RLSHOOT", 0.5), ("LLSHOOT", 0.5), ("BRACE", 0.5), ("UPSHOOTANTIC", 0.5),
                              ("SHUDDER", 1.0), ("LLREADY", 0.5), ("RLREADY", 0.5), ("LFOREANKLE", 1.26),
                              ("RFOREANKLE", 1.26), ("LHINDANKLE", 1.26), ("RHINDANKLE", 1.26), ("DIE", 1.0))]

FIGURES = [("Mech", BONES, PARTS, CELLS, CLIPS)]
