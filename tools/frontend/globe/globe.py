# The pre-game globe, written by tools/levels/demo/characters/make-characters: a blue world turning
# under its grid and lines of latitude, the camera's sight and two marker cubes over it, a corona
# behind it, and the camera and the point it looks at. Each of its five clips moves the camera to
# where a menu shows the globe.
def turn(length, degrees):
    return [(t * length, axis_angle(Z, degrees * t)) for t in (0.0, 0.25, 0.5, 0.75, 1.0)]


def camera_to(length, start, end):
    return [(0.0, start), (length, end)]


GLOBE_BONES = [
    ("WorldRoot", None, (0.0, 0.0, 0.0)),
    ("globe", "WorldRoot", (0.0, 0.0, 0.0)),
    ("latlongdaddy", "globe", (0.0, 0.0, 0.0)),
    ("grid_daddy", "globe", (0.0, 0.0, 0.0)),
    ("camera_sight", "WorldRoot", (-1.2, 0.0, 0.3)),
    ("cube6_1", "WorldRoot", (-0.9, 0.5, 0.6)),
    ("cube6_2", "WorldRoot", (-0.9, -0.5, -0.4)),
    ("corona3_1", "WorldRoot", (1.5, 0.0, 0.0)),
    ("globe_camera", "WorldRoot", (-6.0, 0.0, 0.0)),
    ("globe_interest", "WorldRoot", (0.0, 0.0, 0.0)),
]
GLOBE_PARTS = [
    ("Globe_geo", "globe", (0.0, 0.0, 0.0), (1.0, 1.0, 1.0), "sea"),
    ("Land_geo", "globe", (-0.3, 0.4, 0.3), (0.75, 0.5, 0.6), "land"),
    ("LatLong_geo", "latlongdaddy", (0.0, 0.0, 0.0), (1.02, 1.02, 0.02), "grid"),
    ("Grid_geo", "grid_daddy", (0.0, 0.0, 0.0), (0.02, 1.02, 1.02), "grid"),
    ("Sight_geo", "camera_sight", (0.0, 0.0, 0.0), (0.02, 0.08, 0.08), "sight"),
    ("Cube1_geo", "cube6_1", (0.0, 0.0, 0.0), (0.06, 0.06, 0.06), "sight"),
    ("Cube2_geo", "cube6_2", (0.0, 0.0, 0.0), (0.06, 0.06, 0.06), "sight"),
    ("Corona_geo", "corona3_1", (0.0, 0.0, 0.0), (0.02, 1.4, 1.4), "corona"),
]
GLOBE_CELLS = {
    "sea": (0, 0, (20, 50, 140)),
    "land": (1, 0, (40, 120, 60)),
    "grid": (2, 0, (90, 160, 220)),
    "sight": (3, 0, (230, 200, 60)),
    "corona": (0, 1, (60, 60, 110)),
}
GLOBE_CLIPS = [
    ("missions", {("globe", "rotation"): turn(1.0, 90.0),
                  ("globe_camera", "translation"): camera_to(1.0, (-6.0, 0.0, 0.0), (-4.0, 0.0, 1.0))}),
    ("zoom", {("globe_camera", "translation"): camera_to(1.0, (-6.0, 0.0, 0.0), (-3.0, 0.0, 0.0))}),
    ("options", {("globe", "rotation"): turn(2.0, 180.0),
                 ("globe_camera", "translation"): camera_to(2.0, (-6.0, 0.0, 0.0), (-5.0, 2.0, 0.5))}),
    ("training", {("globe", "rotation"): turn(1.0, -90.0),
                  ("globe_camera", "translation"): camera_to(1.0, (-6.0, 0.0, 0.0), (-4.0, -1.5, 0.0))}),
    ("coop", {("globe_camera", "translation"): camera_to(0.5, (-6.0, 0.0, 0.0), (-5.0, 0.0, -1.0))}),
]
FIGURES = [("world", GLOBE_BONES, GLOBE_PARTS, GLOBE_CELLS, GLOBE_CLIPS)]
