#pragma once
// The level's distance fog as a stack of camera-facing layers: each layer is a 6 x 6 vertex grid
// filling the view at one distance, textured by a fog texture wrapped round the viewer like a
// cylinder and scrolling slowly, more opaque the farther it lies. With an enabled sun the fog turns
// towards the lit colour in the sun's direction.

#include "game/effects/OV_SunVisual.h"

#include "render/scene/SP_SceneNode.h"
#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

class ovFogState;
class ovGenericInterfaceReduced_RenderStateBlock;

// The texture coordinates of a view offset: u runs round the z axis (uScale per turn, from +x through
// +y), v up it.
mlVector2D ovTexForOffset(const mlVector3D& offset, float uScale, float vScale);

class ovPlaquardDepthFog : public spSceneNode
{
    SP_DECLARE_TYPE(ovPlaquardDepthFog)

public:
    // Rows of the scroll and repeat tables; more layers are drawn as this many.
    static constexpr int c_maxPlaquards = 12;
    static constexpr int c_gridSize = 6;
    static constexpr int c_stripVertices = 2 * c_gridSize;

    // Start 10, end 40, white fog of opacity 0.19, lit colour (0.8, 0.38, 0.1), six layers; no block;
    // drawn.
    ovPlaquardDepthFog();
    ~ovPlaquardDepthFog() override;
    ovPlaquardDepthFog(const ovPlaquardDepthFog&) = delete;
    ovPlaquardDepthFog& operator=(const ovPlaquardDepthFog&) = delete;

    // The clock runs by the game's step time.
    void Update() override;
    // The layers, nearest first; fatal without a rendering info. A count of 1 draws one layer at the
    // start distance, one of 0 or less nothing.
    void Render() override;

    // Distances, colours, count and drawing from the state; the block is rebuilt with the named
    // texture (blend "Alpha", bilinear, modulated, depth tested, not written). An empty name keeps no
    // block: the layers then draw with the common "subtleclouds".
    void SetFogState(const ovFogState& state);
    void SetSunState(const ovSunState& state) { m_sunState = state; }

    const ovGenericInterfaceReduced_RenderStateBlock* GetStateBlock() const { return m_stateBlock; }
    float GetStartDistance() const { return m_startDistance; }
    float GetEndDistance() const { return m_endDistance; }
    const spColor& GetFogColor() const { return m_fogColor; }
    const spColor& GetLitColor() const { return m_litColor; }
    int32_t GetPlaquardCount() const { return m_plaquardCount; }
    float GetTime() const { return m_time; }
    const ovSunState& GetSunState() const { return m_sunState; }

private:
    ovGenericInterfaceReduced_RenderStateBlock* m_stateBlock = nullptr;
    float m_startDistance = 10.0f;
    float m_endDistance = 40.0f;
    spColor m_fogColor{1.0f, 1.0f, 1.0f, 0.19f};
    spColor m_litColor{0.8f, 0.38f, 0.1f, 1.0f};
    int32_t m_plaquardCount = 6;
    float m_time = 0.0f;
    ovSunState m_sunState;
};
