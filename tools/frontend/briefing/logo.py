# The briefing's spinning logo, written by tools/levels/demo/characters/make-characters: three rings of
# bars about an upright axis, turning once every two seconds.
LOGO_BONES = [("logo_spin", None, (0.0, 0.0, 0.0))]
LOGO_PARTS = [
    ("LogoUpright_geo", "logo_spin", (0.0, 0.0, 0.0), (0.08, 0.08, 0.9), "steel"),
    ("LogoAcross_geo", "logo_spin", (0.0, 0.0, 0.0), (0.08, 0.9, 0.08), "steel"),
    ("LogoTop_geo", "logo_spin", (0.0, 0.0, 0.75), (0.1, 0.5, 0.1), "glow"),
    ("LogoBottom_geo", "logo_spin", (0.0, 0.0, -0.75), (0.1, 0.5, 0.1), "glow"),
]
LOGO_CELLS = {"steel": (0, 0, (170, 180, 200)), "glow": (1, 0, (230, 120, 30))}
LOGO_CLIPS = [("Spin", {("logo_spin", "rotation"): [(t * 0.5, axis_angle(Z, 90.0 * t)) for t in range(5)]})]
FIGURES = [("Logo", LOGO_BONES, LOGO_PARTS, LOGO_CELLS, LOGO_CLIPS)]
