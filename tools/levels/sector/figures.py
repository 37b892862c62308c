# The sector arena's figure, written by tools/levels/demo/characters/make-characters: the destructible
# portal, a violet ring flat on the floor round "portalbase" (its parent "portal_frame" under the root, so
# that the portal's lighting switcher goes in above it), with the effect nodes the portal shows and hides
# ("cyl1", "cyl3".."cyl6", "grid2", "grid3", "polyflare" as bright boxes over the ring and the glow
# "EffectGroup_portal"), and its looping clip "active".


def held(bone, rest, length):
    """A clip that holds the bone at rest for its length."""
    return {(bone, "translation"): [(0.0, rest), (length, rest)]}


BONES = [("portal_god", None, (0.0, 0.0, 0.0)), ("portal_frame", "portal_god", (0.0, 0.0, 0.0)),
         ("portalbase", "portal_frame", (0.0, 0.0, 0.0)), ("portal_effects", "portal_god", (0.0, 0.0, 0.0))]
PARTS = [
    ("portal_ring", "portalbase", (0.0, 0.0, 0.05), (1.2, 1.2, 0.05), "ring"),
    ("cyl1", "portal_effects", (0.0, 0.0, 0.6), (0.3, 0.3, 0.6), "glow"),
    ("cyl3", "portal_effects", (0.8, 0.0, 0.3), (0.1, 0.1, 0.3), "glow"),
    ("cyl4", "portal_effects", (-0.8, 0.0, 0.3), (0.1, 0.1, 0.3), "glow"),
    ("cyl5", "portal_effects", (0.0, 0.8, 0.3), (0.1, 0.1, 0.3), "glow"),
    ("cyl6", "portal_effects", (0.0, -0.8, 0.3), (0.1, 0.1, 0.3), "glow"),
    ("grid2", "portal_effects", (0.0, 0.0, 0.12), (1.0, 1.0, 0.02), "grid"),
    ("grid3", "portal_effects", (0.0, 0.0, 0.2), (0.8, 0.8, 0.02), "grid"),
    ("polyflare", "portal_effects", (0.0, 0.0, 1.3), (0.2, 0.2, 0.1), "glow"),
]
CELLS = {"ring": (0, 0, (150, 60, 210)), "glow": (1, 0, (230, 200, 255)), "grid": (2, 0, (120, 220, 255))}
SPRITES = [("EffectGroup_portal", "portal_effects", [((0.0, 0.0, 0.8), 1.5, (0.7, 0.4, 1.0, 1.0))])]
CLIPS = [("active", held("portal_god", (0.0, 0.0, 0.0), 2.0))]

FIGURES = [("portal", BONES, PARTS, CELLS, CLIPS, SPRITES)]
