# The gallery's enemy figures, written by tools/levels/demo/characters/make-characters: one box-built
# body per kind of its own size and colour. Each has the collision box "CollGeo_Body", the aim point
# "Fulcrum" in its chest, the muzzles its weapons fire from ("FIRE" and its left and right forms) and
# the nodes its body shows, hides or hangs effects on, and every clip the kinds' commands look up: the
# run strides, the death falls, the rest hold the figure at rest.

# The nodes the bodies look up by name beside the skeleton, hung on the chest.
EXTRA_NODES = ["FIRE_L", "FIRE_R", "LFIRE", "RFIRE", "LFIRE_A", "RFIRE_A", "HatCXN", "Spine_chn", "ROTCXN",
               "KNEECXN", "VECTORCXN", "FULCRUM", "God", "MAINGUN", "BOMB", "LFOREANKLE", "RFOREANKLE", "LHINDANKLE", "RHINDANKLE"]

STILL_CLIPS = ["ALERT", "AMBUSH", "ANGER", "ANTIC", "ATTACK", "BATTLETOPATROL", "BATTLEWAIT", "BITE", "BLINK",
               "BOMB", "BOTHSHOOT", "BOTHSHOOTLOOP", "BOUNCE", "BOWL", "BRACE", "BREATHE", "BROADSIDE", "CCWROTATE",
               "CIRCLE", "CLUBL", "CLUBR", "CWROTATE", "DRAWR", "DRINK", "DROP", "EYESOUT", "FIRE", "FLING",
               "FLINGB", "FLY", "HIT", "HIT-DIE", "HITSEQ", "HOVER", "HOWL", "IDLEA", "IDLEB", "LAND", "LAUNCH", "LEAP",
               "LLREADY", "LLSHOOT", "LOWER", "LSHOOT", "LSHOOTLOOP", "LSIDELEAP", "LSWIPE",
               "MACHGUN", "MACHINEGUN", "MAINCYCLE", "PATROL", "PATROLNEUTRAL", "PATROLWAIT", "PATROLWAITA",
               "PATROLWAITB", "PATROLWAITC", "PATROLWALK", "POPUP", "RAPIDGUN", "RECOVERL", "RELOAD", "REVEAL",
               "RLREADY", "RLSHOOT", "ROAR", "RSHOOT", "RSHOOTLOOP", "RSIDELEAP", "RSWIPE",
               "SCUTTLE", "SHOOT", "SHOOT2", "SHOOTA", "SHOOTB", "SHOOTC", "SHOOTLOOPA", "SHOOTLOOPB",
               "SHOOTLOOPC", "SHOOTLOOPL", "SHOOTLOOPR", "SHOOTSWITCHRL", "SHUDDER", "SKIDSTOP", "SLAP", "SLIPL",
               "SMOKE", "SNATCH", "SPAWN", "SPINOUT", "SURPRISE", "SWAY", "TAIL", "THROW", "TURN90LR", "TWIST",
               "UPSHOOT", "UPSHOOTANTIC", "WAIT", "WAITCLUB", "WALK"]


# The clips an ambush moves the body along during (the side steps to 0.97 s, the tumbles to 0.6 s): held
# at rest like the others, but a second long, so that each move ends within its clip.
STEP_CLIPS = ["LSIDESTEP", "RSIDESTEP", "TUMBLEL", "TUMBLER"]


def bones(height):
    return gunner_bones(height) + [(name, "Chest", (0.3, 0.1 if name.startswith("L") else -0.1, 0.1 * height))
                                   for name in EXTRA_NODES]


def parts(height, girth):
    return [
        # From the floor to 1.8 up and 1.6 across whatever the kind's size: the player's level bolts meet every kind,
        # also when a blast has pushed the player off the line.
        ("CollGeo_Body", "Hips", (0.0, 0.0, 0.9 - height), (0.8, 0.8, 0.9), "collision"),
        ("CollGeo_MeleeWeapon", "RShoulder", (0.35, 0.0, -0.3), (0.2, 0.2, 0.2), "collision"),
        ("Body_geo", "Chest", (0.0, 0.0, 0.15 * height), (0.2 * girth, 0.25 * girth, 0.3 * height), "skin"),
        ("Head_geo", "Head", (0.03, 0.0, 0.1), (0.12, 0.11, 0.13), "skin"),
        ("Gun_geo", "Gun", (0.2, 0.0, 0.0), (0.3, 0.06, 0.07), "gun"),
        ("Bomb_geo", "Chest", (0.25, 0.0, 0.1 * height), (0.08, 0.08, 0.08), "gun"),
        ("Grenade_geo", "RShoulder", (0.2, 0.0, -0.3), (0.06, 0.06, 0.06), "gun"),
        ("Cigar_geo", "Head", (0.14, 0.0, 0.05), (0.06, 0.02, 0.02), "gun"),
        ("LLauncher_geo", "LShoulder", (0.1, 0.05, 0.0), (0.15, 0.05, 0.05), "gun"),
        ("RLauncher_geo", "RShoulder", (0.1, -0.05, 0.0), (0.15, 0.05, 0.05), "gun"),
        ("Lights_geo", "Head", (0.12, 0.0, 0.1), (0.03, 0.08, 0.03), "gun"),
    ] + gunner_limbs(height, girth)


def clips(height):
    moving = [
        ("RUN", 0.6, "stride", 35.0, False),
        ("DIE", 1.0, "fall", 80.0, False),
    ]
    return moving + [(name, {("Hips", "translation"): [(0.5, [0.0, 0.0, height])]}) for name in STILL_CLIPS] + [
        (name, {("Hips", "translation"): [(1.0, [0.0, 0.0, height])]}) for name in STEP_CLIPS]


def figure(name, height, girth, skin, legs):
    cells = {"skin": (0, 0, skin), "legs": (1, 0, legs), "gun": (2, 0, (110, 110, 120)),
             "collision": (3, 0, (255, 0, 255))}
    return (name, bones(height), parts(height, girth), cells, clips(height))


# (figure, height of the hips, girth, skin colour, legs colour): each kind its own colour, so that its
# pixels tell it from the floor and the others.
KINDS = [
    ("HoverDroid", 0.6, 1.2, (200, 200, 60), (120, 120, 40)),
    ("Riduri", 0.9, 1.0, (200, 90, 60), (120, 50, 30)),
    ("BlueRiduri", 0.9, 1.0, (60, 90, 220), (30, 50, 130)),
    ("Shnoova", 0.9, 1.1, (230, 140, 30), (140, 80, 20)),
    ("Drepp", 0.8, 1.0, (150, 60, 200), (90, 30, 120)),
    ("Enthoran", 0.8, 1.1, (60, 200, 200), (30, 120, 120)),
    ("Brainoid", 0.9, 1.2, (240, 150, 180), (140, 80, 100)),
    ("Kelortian", 0.8, 1.3, (180, 220, 60), (100, 130, 30)),
    ("Ruvazuva", 1.0, 1.2, (200, 60, 120), (120, 30, 70)),
    ("Vivizore", 0.5, 0.8, (90, 200, 90), (50, 120, 50)),
    ("Dezuzuz", 0.6, 1.3, (170, 120, 70), (100, 70, 40)),
    ("Rottermite", 0.4, 1.0, (130, 100, 60), (80, 60, 30)),
    ("BlackRottermite", 0.5, 1.1, (40, 40, 50), (20, 20, 30)),
    ("Mulkoran", 1.2, 1.5, (120, 160, 160), (70, 100, 100)),
    ("RedZoror", 0.6, 1.0, (220, 40, 40), (130, 20, 20)),
    ("Zevodivivu", 0.9, 1.1, (100, 220, 160), (60, 130, 90)),
    ("SharkGuy", 1.0, 1.2, (110, 130, 170), (60, 70, 100)),
    ("PlantGuy", 0.9, 1.0, (60, 160, 40), (30, 90, 20)),
    ("Creamcorn", 0.9, 1.0, (240, 230, 120), (150, 140, 70)),
    ("Poopdog", 0.5, 1.2, (110, 70, 40), (60, 40, 20)),
]

FIGURES = [figure(*kind) for kind in KINDS]
