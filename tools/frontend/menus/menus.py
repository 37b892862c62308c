# The pre-game menus' figures, written by tools/levels/demo/characters/make-characters: the agents'
# platform with its two places, the two agents standing on it (Quin's figure without its collision box,
# Wyck's the same in his own colours, each under the node "GOD") and the mission map's sights.
def keys(length, start, end):
    return [(0.0, start), (length, end)]


def turn(bone, length, degrees):
    return {(bone, "rotation"): [(t * length, axis_angle(Z, degrees * t)) for t in (0.0, 0.5, 1.0)]}


def sway(bone, length, degrees):
    return {(bone, "rotation"): [(0.0, axis_angle(X, 0.0)), (length * 0.5, axis_angle(X, degrees)),
                                 (length, axis_angle(X, 0.0))]}


PLATFORM_BONES = [
    ("platform_base", None, (0.0, 0.0, 0.0)),
    ("Quins_Place", "platform_base", (0.0, 0.7, 0.1)),
    ("Wycks_Place", "platform_base", (0.0, -0.7, 0.1)),
]
PLATFORM_PARTS = [("Platform_geo", "platform_base", (0.0, 0.0, 0.05), (0.6, 1.4, 0.05), "deck")]
PLATFORM_CELLS = {"deck": (0, 0, (90, 100, 120))}
PLATFORM_CLIPS = [
    ("RiseUp", {("platform_base", "translation"): keys(1.0, (0.0, 0.0, -2.0), (0.0, 0.0, 0.0))}),
    ("SelectWyck", turn("platform_base", 1.0, 180.0)),
]

AGENT_BONES = [("GOD", None, (0.0, 0.0, 0.0))] + [
    (bone, "GOD" if parent is None else parent, offset) for bone, parent, offset in QUIN_BONES]
AGENT_PARTS = [part for part in QUIN_PARTS if part[4] != "collision"]


def agent_clips():
    return [
        ("RiseUp", {("GOD", "translation"): keys(0.5, (0.0, 0.0, -2.0), (0.0, 0.0, 0.0))}),
        ("SelectedIdleLoop", sway("Chest", 1.0, 4.0)),
        ("UnselectedIdleLoop", sway("Head", 1.0, 6.0)),
        ("PumpAction", {("RShoulder", "rotation"): [(0.0, axis_angle(Y, 0.0)), (0.25, axis_angle(Y, -120.0)),
                                                    (0.5, axis_angle(Y, 0.0))]}),
    ]


WYCK_CELLS = dict(QUIN_CELLS)
WYCK_CELLS.update({"jacket": (0, 0, (150, 40, 35)), "hair": (3, 0, (20, 20, 20)), "skin": (2, 0, (150, 105, 80))})

# The sights over the mission map: a cross of two bars that moves between the five missions' places and
# closes on one.
SIGHTS_BONES = [("sight", None, (0.0, 0.0, 0.0))]
SIGHTS_PARTS = [
    ("SightAcross_geo", "sight", (0.0, 0.0, 0.0), (0.02, 0.5, 0.04), "sight"),
    ("SightUp_geo", "sight", (0.0, 0.0, 0.0), (0.02, 0.04, 0.5), "sight"),
]
SIGHTS_CELLS = {"sight": (0, 0, (230, 200, 60))}
SIGHTS_PLACES = [(0.0, -2.0, 0.5), (0.0, -1.0, -0.5), (0.0, 0.0, 0.3), (0.0, 1.0, -0.3), (0.0, 2.0, 0.4)]
SIGHTS_CLIPS = [
    ("Level%d" % (n + 2), {("sight", "translation"): keys(1.0, SIGHTS_PLACES[n], SIGHTS_PLACES[n + 1])})
    for n in range(4)
] + [("lock", {("sight", "scale"): keys(0.5, (1.0, 1.0, 1.0), (0.4, 0.4, 0.4))})]

FIGURES = [
    ("Platform", PLATFORM_BONES, PLATFORM_PARTS, PLATFORM_CELLS, PLATFORM_CLIPS),
    ("QuinUI", AGENT_BONES, AGENT_PARTS, QUIN_CELLS, agent_clips()),
    ("WyckUI", AGENT_BONES, AGENT_PARTS, WYCK_CELLS, agent_clips()),
    ("Sights", SIGHTS_BONES, SIGHTS_PARTS, SIGHTS_CELLS, SIGHTS_CLIPS),
]
