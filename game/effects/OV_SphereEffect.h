#pragma once
// A textured unit sphere whose texture coordinates shimmer with noise: the smart bomb's expanding
// caustic ball. Its owner places and scales the node and sets the phase and colour before each draw.

#include "render/device/SP_RenderDevice.h"
#include "render/scene/SP_SceneNode.h"
#include "support/ML_Vector.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;

class ovSphereEffect : public spSceneNode
{
    SP_DECLARE_TYPE(ovSphereEffect)

public:
    static constexpr int32_t c_bands = 21;
    static constexpr int32_t c_pairs = 21;
    static constexpr int32_t c_vertexCapacity = 1024;
    static constexpr int32_t c_vertexCount = 2 * c_bands * c_pairs;

    // The strip of bands from pole to pole in green, the caustic texture's block (added alpha, depth
    // test on, depth write off); the node draws itself.
    ovSphereEffect();
    ~ovSphereEffect() override;

    // Every vertex's texture coordinates moved by the noise at its position plus the phase, its
    // colour the sphere's; then the strip.
    void Render() override;

    void SetPhase(float phase) { m_phase = phase; }
    void SetColour(uint32_t colour) { m_colour = colour; }
    float GetPhase() const { return m_phase; }
    uint32_t GetColour() const { return m_colour; }
    const spPrimitiveVertex* GetVertices() const { return m_vertices; }
    int32_t GetVertexCount() const { return m_vertexCount; }
    const ovGenericInterfaceReduced_RenderStateBlock* GetStateBlock() const { return m_stateBlock; }

    // The texture v of a vertex before the noise: its circle's place along the bands.
    float BaseV(int32_t index) const;

private:
    spPrimitiveVertex* m_vertices;
    int32_t m_vertexCount = c_vertexCount;
    ovGenericInterfaceReduced_RenderStateBlock* m_stateBlock = nullptr;
    float m_phase = 0.0f;
    uint32_t m_colour = 0xFFFFFFFFu;
    mlVector2D m_textureRepeat{4.0f, 4.0f};
};
