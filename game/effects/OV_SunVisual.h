#pragma once
// The level's sun: its settings as the "SunState" object of the level's environment gives them, and
// the scene node that draws them: a depth-tested glow sprite at the sun and, while nothing stands
// between it and the camera, a flare that multiplies the frame behind it by twice its palette
// texture's colours. The environmental state manager owns one of each.

#include "render/scene/SP_SceneNode.h"
#include "support/KSW_String.h"
#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

class dkObject;
class ovGenericInterfaceReduced_RenderStateBlock;
class spTextureNative_Playstation2;

class ovSunState
{
public:
    ovSunState() = default;

    // The seven keys, each with its default when the object lacks it; any non-zero "Enabled" enables.
    void Gather(const dkObject& object);

    mlVector3D m_position{0.0f, 0.0f, 0.0f};
    float m_radius = 0.0f;
    spColor m_color0 = spColorWhite;
    spColor m_color1 = spColorWhite;
    kswString m_texture0;
    kswString m_texture1;
    bool m_enabled = false;
};

class ovSunVisual : public spSceneNode
{
    SP_DECLARE_TYPE(ovSunVisual)

public:
    static constexpr int32_t c_paletteEntries = 256;
    // The one sub-level whose flare shows only from part of it, and the camera x it shows up to.
    static constexpr int32_t c_limitedSubLevel = 7;
    static constexpr float c_limitedSubLevelMaxCameraX = -83.0f;

    // A default state, no blocks, texture or palette; not drawn.
    ovSunVisual();
    // Deletes both blocks and the saved palette.
    ~ovSunVisual() override;
    ovSunVisual(const ovSunVisual&) = delete;
    ovSunVisual& operator=(const ovSunVisual&) = delete;

    // Copies the state and builds everything anew from it: the glow block, the flare texture (root
    // folder of the texture source) and its block, the saved palette and the texture's channel
    // palettes. The node is drawn only while the state is enabled.
    void SetSunState(const ovSunState& state);
    const ovSunState& GetSunState() const { return m_sunState; }

    // No per-step work, and nothing passed on.
    void Update() override {}
    // The glow; then the flare unless the world or a collision entity lies on the segment from the sun
    // to the camera (or the sub-level keeps it hidden).
    void Render() override;

    // Whether the sub-level lets the flare show with the first view's camera there (none: not on the
    // limited sub-level).
    static bool FlareAllowedOnSubLevel(int32_t subLevel, const mlVector3D* firstViewCamera);
    // Whether the segment from the sun to the camera is clear of the world and of collision entities.
    bool InSight(const mlVector3D& camera) const;

    const ovGenericInterfaceReduced_RenderStateBlock* GetGlowBlock() const { return m_glowBlock; }
    const ovGenericInterfaceReduced_RenderStateBlock* GetFlareBlock() const { return m_flareBlock; }
    spTextureNative_Playstation2* GetFlareTexture() const { return m_flareTexture; }
    const uint32_t* GetSavedPalette() const { return m_savedPalette; }

private:
    // The flare texture's own colours, red in the low byte, when its first palette holds 256 entries;
    // null otherwise.
    void SavePalette();

    ovSunState m_sunState;
    ovGenericInterfaceReduced_RenderStateBlock* m_glowBlock = nullptr;
    ovGenericInterfaceReduced_RenderStateBlock* m_flareBlock = nullptr;
    spTextureNative_Playstation2* m_flareTexture = nullptr;
    uint32_t* m_savedPalette = nullptr;
};
