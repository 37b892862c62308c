# The Zazadi arena's figures, written by tools/levels/demo/characters/make-characters: the Zazadi, a
# floating body round its chest ("Chest" holding its box "CollGeo_Body" and the four fire nodes
# "FIRE_T4".."FIRE_T7") whose glow is groups of sprites, reddish inner and bluish outer, along its arms
# and tail, with its nine clips; the wall segment (its battery out at the wall on +x, so that turning it
# places it: "CollGeo_battery", "FirePoint_battery" and the glow "EffectGroup_wallbatt"), the battery's
# explosion, the main battery above the centre, the little Zazadi and the batteries' charge-up, each with
# the clips the game plays.

RED = (0.8, 0.15, 0.1, 1.0)
BLUE = (0.15, 0.35, 0.9, 1.0)
WALL_X = 24.0


def held(bone, rest, length):
    """A clip that holds the bone at rest for its length."""
    return {(bone, "translation"): [(0.0, rest), (length, rest)]}


ZAZADI_BONES = [("Body", None, (0.0, 0.0, 0.0)), ("Chest", "Body", (0.0, 0.0, 2.0)),
                ("LArm", "Chest", (0.0, 1.2, 0.2)), ("RArm", "Chest", (0.0, -1.2, 0.2)),
                ("Tail", "Chest", (0.0, 0.0, -1.4))]
ZAZADI_BONES += [("FIRE_T%d" % n, "Chest", (0.8, 0.4 if n < 6 else -0.4, 0.3 if n % 2 == 0 else -0.3))
                 for n in (4, 5, 6, 7)]
ZAZADI_PARTS = [
    ("CollGeo_Body", "Chest", (0.0, 0.0, 0.0), (1.0, 1.0, 1.4), "collision"),
    ("Zazadi_core", "Chest", (0.0, 0.0, 0.0), (0.6, 0.6, 0.8), "core"),
    ("Zazadi_tail", "Tail", (0.0, 0.0, -0.3), (0.3, 0.3, 0.5), "core"),
]
ZAZADI_CELLS = {"core": (0, 0, (150, 170, 230)), "collision": (3, 0, (255, 0, 255))}
ZAZADI_SPRITES = [
    ("EffectGroup_core", "Chest", [((0.0, 0.0, 0.0), 1.0, RED), ((0.0, 0.0, 0.5), 0.6, RED),
                                   ((0.3, 0.0, 0.0), 0.8, BLUE)]),
    ("EffectGroup_larm", "LArm", [((0.0, 0.4 * i, 0.0), 0.5, BLUE) for i in range(3)]),
    ("EffectGroup_rarm", "RArm", [((0.0, -0.4 * i, 0.0), 0.5, BLUE) for i in range(3)]),
    ("EffectGroup_tail", "Tail", [((0.0, 0.0, -0.4 * i), 0.4, RED if i == 0 else BLUE) for i in range(3)]),
]
ZAZADI_CLIPS = [(name, held("Body", (0.0, 0.0, 0.0), 3.0 if name == "BIGSHOOT" else 2.0))
                for name in ("IDLE", "SHOOT", "SHOOT1234", "BIGSHOOT", "BLINK", "HIT", "DIE", "FADE", "CONTROLS")]

SEGMENT_BONES = [("segment_base", None, (0.0, 0.0, 0.0)),
                 ("FirePoint_battery", "segment_base", (WALL_X - 1.0, 0.0, 3.0))]
SEGMENT_PARTS = [
    ("CollGeo_battery", "segment_base", (WALL_X, 0.0, 2.0), (0.6, 1.2, 2.0), "collision"),
    ("segment_battery", "segment_base", (WALL_X, 0.0, 2.0), (0.5, 1.0, 2.0), "battery"),
]
SEGMENT_CELLS = {"battery": (0, 0, (90, 110, 160)), "collision": (3, 0, (255, 0, 255))}
SEGMENT_SPRITES = [("EffectGroup_wallbatt", "FirePoint_battery", [((0.0, 0.0, 0.0), 0.7, BLUE)])]
SEGMENT_CLIPS = [(name, held("segment_base", (0.0, 0.0, 0.0), 1.0)) for name in ("reveal", "shieldopen", "busted")]

EXPLOSION = ("battexplode", [("exp_base", None, (0.0, 0.0, 0.0))], [], {},
             [("battexp", held("exp_base", (0.0, 0.0, 0.0), 1.0))],
             [("EffectGroup_exp", "exp_base", [((0.0, 0.0, 0.0), 2.0, (1.0, 0.8, 0.5, 1.0))]),
              ("EffectGroup_flare", "exp_base", [((0.0, 0.0, 0.5), 3.0, (1.0, 1.0, 1.0, 1.0))])])

MAIN_BATTERY = ("bigbatt", [("bigbatt_base", None, (0.0, 0.0, 0.0))],
                [("bigbatt_top", "bigbatt_base", (0.0, 0.0, 11.0), (1.5, 1.5, 0.5), "battery")],
                {"battery": (0, 0, (120, 120, 180))}, [("openup", held("bigbatt_base", (0.0, 0.0, 0.0), 1.0))],
                [("EffectGroup_mainbatt", "bigbatt_base", [((0.0, 0.0, 10.0), 1.0, BLUE)])])

LITTLE = ("LZ", [("LZ_base", None, (0.0, 0.0, 0.0))],
          [("CollGeo_Body", "LZ_base", (0.0, 0.0, 0.0), (0.4, 0.4, 0.4), "collision")],
          {"collision": (3, 0, (255, 0, 255))},
          [(name, held("LZ_base", (0.0, 0.0, 0.0), 1.0)) for name in ("COLOUR", "SCALE", "IDLE", "FADE")],
          [("EffectGroup_lz", "LZ_base", [((0.0, 0.0, 0.0), 0.5, RED), ((0.0, 0.0, 0.0), 0.8, BLUE)])])

# The batteries' charge-up: eight of these turned round the axis as battery i is, each's "ShootStart" at
# the first battery's fire point, so that the recharge bolts leave the batteries; bare nodes with the three
# clips the sequence plays, charging for a second before the bolts.
CHARGE = ("Charge", [("charge_base", None, (0.0, 0.0, 0.0)), ("ShootStart", "charge_base", (WALL_X - 1.0, 0.0, 3.0))],
          [], {}, [("Charge", held("charge_base", (0.0, 0.0, 0.0), 1.0)),
                   ("Shootcyle", held("charge_base", (0.0, 0.0, 0.0), 0.5)),
                   ("discharge", held("charge_base", (0.0, 0.0, 0.0), 0.5))])

FIGURES = [
    ("Zazadi", ZAZADI_BONES, ZAZADI_PARTS, ZAZADI_CELLS, ZAZADI_CLIPS, ZAZADI_SPRITES),
    ("segment", SEGMENT_BONES, SEGMENT_PARTS, SEGMENT_CELLS, SEGMENT_CLIPS, SEGMENT_SPRITES),
    EXPLOSION,
    MAIN_BATTERY,
    LITTLE,
    CHARGE,
]
