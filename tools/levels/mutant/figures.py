# The Mutant arena's figures, written by tools/levels/demo/characters/make-characters: the Mutant, a
# hulking green head on a squat body facing -x, with its head box "CollGeo_Head", the aim point
# "FULCRUM", the spit's muzzle "FIRE", its five eyeballs each holding its ray node, the eight chips and
# every clip its body plays; the front ice, the three doors (low barriers, so the Mutant shows over them)
# and the tracer with their clips; the tunnel's
# eleven sections (30 long down -x, a floor, two walls and a roof; the tanks' boxes in the last two) and
# its arch, drawn as plain models of the tunnel folder. The tunnel folder's front ice and doors are empty
# models: the Mutant hangs them at the tunnel's origin, where the actors above draw the real ones.

LETTERS = "ABCDE"
HEAD_Z = 6.0

MUTANT_BONES = [("FULCRUM", None, (0.0, 0.0, 0.0)), ("Head", "FULCRUM", (0.0, 0.0, HEAD_Z)),
                ("FIRE", "Head", (-2.0, 0.0, -1.0))]
MUTANT_BONES += [("EYEBALL" + l, "Head", (-1.5, -2.0 + i, 1.0)) for i, l in enumerate(LETTERS)]
MUTANT_BONES += [("EyeRay" + l, "EYEBALL" + l, (-0.2, 0.0, 0.0)) for l in LETTERS]
MUTANT_BONES += [(chip, "FULCRUM", (0.5, 0.0, 2.0)) for chip in
                 ("BchipA", "BchipB", "BchipC", "CchipA", "CchipB", "DchipA", "DchipB", "DchipC")]

MUTANT_PARTS = [
    ("CollGeo_Head", "Head", (0.0, 0.0, 0.0), (2.0, 2.0, 2.0), "collision"),
    ("MutantBody_geo", "FULCRUM", (1.0, 0.0, 2.5), (3.0, 3.5, 2.5), "skin"),
    ("MutantHead_geo", "Head", (0.0, 0.0, 0.0), (1.6, 2.4, 1.6), "skin"),
    ("MutantJaw_geo", "Head", (-1.2, 0.0, -1.3), (0.6, 1.4, 0.4), "mouth"),
]
MUTANT_PARTS += [("Eye%s_geo" % l, "EYEBALL" + l, (0.0, 0.0, 0.0), (0.25, 0.25, 0.25), "eye") for l in LETTERS]
MUTANT_CELLS = {"skin": (0, 0, (70, 150, 60)), "mouth": (1, 0, (120, 40, 40)), "eye": (2, 0, (240, 230, 80)),
                "collision": (3, 0, (255, 0, 255))}


def held(bone, rest, length):
    """A clip that holds the bone at rest for its length."""
    return {(bone, "translation"): [(0.0, rest), (length, rest)]}


def mutant_clips():
    lengths = {"REVEAL": 7.0, "CRAWL": 4.0, "SPIT": 3.0, "DIE": 2.0, "REAPPEAR": 5.0}
    names = ["LUNGE", "COMPOUNDROARA", "COMPOUNDROARB", "HURTR", "HURTL", "SHAKE", "COMPOUNDROARC", "BREATHE",
             "TURNR", "REVEAL", "CRAWL", "SPIT", "DIE", "REAPPEAR"]
    clips = [(name, held("FULCRUM", (0.0, 0.0, 0.0), lengths.get(name, 1.0))) for name in names]
    for l in LETTERS:
        clips.append(("EYE" + l, held("EYEBALL" + l, (-1.5, -2.0 + LETTERS.index(l), 1.0), 1.0)))
        clips.append(("EYERAY" + l, held("EyeRay" + l, (-0.2, 0.0, 0.0), 1.0)))
    return clips


def scenery(name, part, half, colour, clips):
    bones = [(name + "_panel", None, (0.0, 0.0, 0.0))]
    parts = [(name + "_geo", name + "_panel", (0.0, 0.0, half[2]), half, "body")]
    return (name, bones, parts, {"body": (0, 0, colour)},
            [(clip, held(name + "_panel", (0.0, 0.0, 0.0), 1.0)) for clip in clips])


# A tunnel section: 30 long from x 0 to -30, 16 wide, 12 high; the tanks' sections carry a tank and its
# box at the wall.
def tunnel(index):
    name = "Tunnel_%d" % index
    bones = [(name + "_base", None, (0.0, 0.0, 0.0))]
    parts = [
        (name + "_floor", name + "_base", (-15.0, 0.0, -0.25), (15.0, 8.0, 0.25), "floor"),
        (name + "_left", name + "_base", (-15.0, 8.25, 6.0), (15.0, 0.25, 6.0), "wall"),
        (name + "_right", name + "_base", (-15.0, -8.25, 6.0), (15.0, 0.25, 6.0), "wall"),
        (name + "_roof", name + "_base", (-15.0, 0.0, 12.25), (15.0, 8.0, 0.25), "wall"),
    ]
    if index in (10, 11):
        side = 1.0 if index == 10 else -1.0
        box = "CollGeo_LeftTank" if index == 10 else "CollGeo_RightTank"
        parts.append((name + "_tank", name + "_base", (-15.0, 6.0 * side, 2.0), (1.5, 1.5, 2.0), "tank"))
        parts.append((box, name + "_base", (-15.0, 6.0 * side, 2.0), (1.6, 1.6, 2.1), "collision"))
    cells = {"floor": (0, 0, (70, 70, 80)), "wall": (1, 0, (95, 90, 85)), "tank": (2, 0, (200, 170, 40)),
             "collision": (3, 0, (255, 0, 255))}
    return (name, bones, parts, cells, [])


# The Mutant's body has normals: the level's health-coloured lights colour it.
LIT = ["Mutant"]

FIGURES = [
    ("Mutant", MUTANT_BONES, MUTANT_PARTS, MUTANT_CELLS, mutant_clips()),
    scenery("Frontice", "ice", (0.3, 8.0, 6.0), (170, 210, 240), ["DOORS"]),
    scenery("maindoor", "door", (0.3, 8.0, 0.8), (120, 110, 100), ["close", "break"]),
    scenery("horizdoor", "door", (0.3, 8.0, 0.8), (110, 100, 110), ["close", "break"]),
    scenery("sidedoor", "door", (0.3, 2.0, 3.0), (100, 110, 120), ["open"]),
    ("Tracer", [("Fig8", None, (0.0, 0.0, 0.0))], [("Tracer_geo", "Fig8", (0.0, 0.0, 0.0), (0.2, 0.2, 0.2), "glow")],
     {"glow": (0, 0, (255, 60, 40))}, [("Fig8", held("Fig8", (0.0, 0.0, 0.0), 2.0))]),
    ("Arch", [("Arch_base", None, (0.0, 0.0, 0.0))],
     [("Arch_left", "Arch_base", (0.0, 7.5, 6.0), (0.5, 0.5, 6.0), "arch"),
      ("Arch_right", "Arch_base", (0.0, -7.5, 6.0), (0.5, 0.5, 6.0), "arch"),
      ("Arch_top", "Arch_base", (0.0, 0.0, 11.5), (0.5, 8.0, 0.5), "arch")],
     {"arch": (0, 0, (130, 120, 100))}, []),
] + [tunnel(i) for i in range(1, 12)] + [
    ("tunnel_" + name, [(name + "_base", None, (0.0, 0.0, 0.0))], [], {}, [])
    for name in ("frontice", "maindoor", "horizdoor", "sidedoor")]
