# The scenery arena's animated incidentals, written by tools/levels/demo/characters/make-characters: the
# machinery behind the start that the triggers on the player's last walk set going. Each figure's clips
# are the ones its class looks up; the boxes named "CollGeo_..." are its moving collision.
def slide(bone, start, end, seconds):
    return {(bone, "translation"): [(0.0, start), (seconds, end)]}


def turn(bone, axis, degrees, seconds):
    return {(bone, "rotation"): [(0.0, axis_angle(axis, 0.0)), (seconds, axis_angle(axis, degrees))]}


COLLISION = (3, 0, (255, 0, 255))
FIGURES = [
    # A swing door of two leaves that the clip "open" swings apart in a second.
    (
        "swingdoor",
        [("swing_frame", None, (0.0, 0.0, 0.0)), ("swing_leaf1", "swing_frame", (0.0, -1.0, 0.0)),
         ("swing_leaf2", "swing_frame", (0.0, 1.0, 0.0))],
        [
            ("SwingLeaf1_geo", "swing_leaf1", (0.0, 0.5, 1.1), (0.05, 0.5, 1.1), "leaf"),
            ("SwingLeaf2_geo", "swing_leaf2", (0.0, -0.5, 1.1), (0.05, 0.5, 1.1), "leaf"),
            ("CollGeo_Door1", "swing_leaf1", (0.0, 0.5, 1.1), (0.05, 0.5, 1.1), "collision"),
            ("CollGeo_Door2", "swing_leaf2", (0.0, -0.5, 1.1), (0.05, 0.5, 1.1), "collision"),
        ],
        {"leaf": (0, 0, (150, 120, 60)), "collision": COLLISION},
        [("open", {**turn("swing_leaf1", Z, -90.0, 1.0), **turn("swing_leaf2", Z, 90.0, 1.0)})],
    ),
    # A lift's platform that the clip "raise" lifts 3 in two seconds.
    (
        "lift",
        [("lift_base", None, (0.0, 0.0, 0.0)), ("lift_platform", "lift_base", (0.0, 0.0, 0.0))],
        [
            ("LiftPlatform_geo", "lift_platform", (0.0, 0.0, 0.1), (1.0, 1.0, 0.1), "platform"),
            ("CollGeo_lift", "lift_platform", (0.0, 0.0, 0.1), (1.0, 1.0, 0.1), "collision"),
        ],
        {"platform": (0, 0, (110, 110, 120)), "collision": COLLISION},
        [("raise", slide("lift_platform", (0.0, 0.0, 0.0), (0.0, 0.0, 3.0), 2.0))],
    ),
    # A train that the clip "in" draws in along y and "out" takes away.
    (
        "train",
        [("train_track", None, (0.0, 0.0, 0.0)), ("train_car", "train_track", (0.0, 0.0, 0.0))],
        [
            ("TrainCar_geo", "train_car", (0.0, 0.0, 0.8), (0.6, 2.5, 0.8), "car"),
            ("CollGeo_train", "train_car", (0.0, 0.0, 0.8), (0.6, 2.5, 0.8), "collision"),
        ],
        {"car": (0, 0, (40, 90, 160)), "collision": COLLISION},
        [
            ("in", slide("train_car", (0.0, -8.0, 0.0), (0.0, 0.0, 0.0), 4.0)),
            ("out", slide("train_car", (0.0, 0.0, 0.0), (0.0, 8.0, 0.0), 4.0)),
        ],
    ),
    # A rail train of three carriages that its one clip runs along y.
    (
        "Strain",
        [("rail_track", None, (0.0, 0.0, 0.0)), ("rail_run", "rail_track", (0.0, 0.0, 0.0))],
        [
            ("RailCarriage%d_geo" % k, "rail_run", (0.0, 2.2 * (k - 2), 0.6), (0.5, 1.0, 0.6), "carriage")
            for k in (1, 2, 3)
        ] + [
            ("CollGeo_carriage%d" % k, "rail_run", (0.0, 2.2 * (k - 2), 0.6), (0.5, 1.0, 0.6), "collision")
            for k in (1, 2, 3)
        ],
        {"carriage": (0, 0, (160, 60, 40)), "collision": COLLISION},
        [("run", slide("rail_run", (0.0, 0.0, 0.0), (0.0, 6.0, 0.0), 2.0))],
    ),
    # The alien train: an engine and a caboose on a platform and the point its sound comes from, which the
    # clip "go" drives along y for four seconds.
    (
        "alienTrain",
        [("alien_track", None, (0.0, 0.0, 0.0)), ("alien_run", "alien_track", (0.0, 0.0, 0.0)),
         ("sound_null", "alien_run", (0.0, 0.0, 0.5))],
        [
            ("AlienEngine_geo", "alien_run", (0.0, 1.2, 0.7), (0.5, 0.8, 0.5), "engine"),
            ("AlienCaboose_geo", "alien_run", (0.0, -1.2, 0.7), (0.5, 0.8, 0.5), "engine"),
            ("CollGeo_Engine", "alien_run", (0.0, 1.2, 0.7), (0.5, 0.8, 0.5), "collision"),
            ("CollGeo_Caboose", "alien_run", (0.0, -1.2, 0.7), (0.5, 0.8, 0.5), "collision"),
            ("CollGeo_platform", "alien_run", (0.0, 0.0, 0.1), (0.6, 2.0, 0.1), "collision"),
        ],
        {"engine": (0, 0, (60, 160, 90)), "collision": COLLISION},
        [("go", slide("alien_run", (0.0, 0.0, 0.0), (0.0, 8.0, 0.0), 4.0))],
    ),
    # A beacon that the clip "on" turns round and round until its off event plays "off".
    (
        "beacon",
        [("beacon_base", None, (0.0, 0.0, 0.0)), ("beacon_head", "beacon_base", (0.0, 0.0, 1.5))],
        [
            ("BeaconPost_geo", "beacon_base", (0.0, 0.0, 0.75), (0.1, 0.1, 0.75), "post"),
            ("BeaconHead_geo", "beacon_head", (0.3, 0.0, 0.0), (0.3, 0.1, 0.1), "head"),
        ],
        {"post": (0, 0, (90, 90, 100)), "head": (1, 0, (230, 200, 40))},
        [
            ("on", {("beacon_head", "rotation"): [(t, axis_angle(Z, 360.0 * t)) for t in (0.0, 0.25, 0.5, 0.75, 1.0)]}),
            ("off", turn("beacon_head", Y, 60.0, 0.5)),
        ],
    ),
    # A lift crane: its arm slides out ("slide") and its hook with the rider's node "CollGeo_liftcrane" goes
    # down and up again ("down").
    (
        "liftcrane",
        [("crane_mast", None, (0.0, 0.0, 0.0)), ("crane_arm", "crane_mast", (0.0, 0.0, 5.0)),
         ("crane_hook", "crane_arm", (2.0, 0.0, 0.0))],
        [
            ("CraneMast_geo", "crane_mast", (0.0, 0.0, 2.5), (0.15, 0.15, 2.5), "mast"),
            ("CraneArm_geo", "crane_arm", (1.5, 0.0, 0.0), (1.5, 0.1, 0.1), "mast"),
            ("CraneHook_geo", "crane_hook", (0.0, 0.0, -0.1), (0.4, 0.4, 0.05), "hook"),
            ("CollGeo_liftcrane", "crane_hook", (0.0, 0.0, -0.1), (0.4, 0.4, 0.05), "collision"),
        ],
        {"mast": (0, 0, (200, 160, 40)), "hook": (1, 0, (80, 80, 90)), "collision": COLLISION},
        [
            ("slide", slide("crane_hook", (2.0, 0.0, 0.0), (3.0, 0.0, 0.0), 1.0)),
            ("down", slide("crane_hook", (3.0, 0.0, 0.0), (3.0, 0.0, -4.8), 1.0)),
        ],
    ),
]
