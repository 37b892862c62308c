#pragma once
// Edge glows: bands of light drawn out from the edges of a model's edge set, each band a quad from
// the edge out along the normals at its ends. The base draws on every silhouette edge; the
// teleport-in draws on every edge and converges onto the model as it progresses; the energy suck is
// a textured silhouette glow whose texture scrolls; the damage glow is a silhouette glow in two
// colours drawn after the scene by the deferred render control. Callers attach them below a
// model's node and set progress, opacity and colours each frame.

#include "game/materials/OV_EdgeEffects.h"

#include "render/device/SP_RenderDevice.h"

#include "support/SP_Color.h"

#include <cstdint>
#include <memory>

class ovGenericInterfaceReduced_RenderStateBlock;
class ovPrimitiveRenderer;

class ovEdgeGlow : public ovEdgeEffect<ovGeometryEdge>
{
    SP_DECLARE_TYPE(ovEdgeGlow)

public:
    // Over the set without owning it (it must outlive the node).
    explicit ovEdgeGlow(EdgeSet& edges);
    // Builds and owns the edge set of the surface (normals from the surface's centre).
    explicit ovEdgeGlow(const spMeshSurface& surface);
    ~ovEdgeGlow() override = default;

    // Draws a band on every edge whose two faces point opposite ways as seen from the camera. Fatal
    // without a current rendering info.
    void Render() override;
    // One edge's band: white, from the edge to 0.15 out.
    virtual void RenderEdgeGlow(const ovGeometryEdge& edge, const ovPrimitiveRenderer& renderer);

    // The band of an edge from a to b along the end normals, c1 at the edge side, c2 outside; texture
    // (0, 0) unless the vertices are changed before drawing.
    static void MakeBand(const ovGeometryEdge& edge, float a, float b, uint32_t c1, uint32_t c2,
                         spPrimitiveVertex (&band)[4]);
    // The byte of a value: value × 255 truncated, its low 8 bits.
    static uint32_t Byte(float value);

protected:
    const ovGenericInterfaceReduced_RenderStateBlock* m_stateBlock = nullptr;
};

// Bands on every edge that start far out and converge onto the model as the effect time goes 0 to 1.
class ovEdgeConvergeTeleportIn : public ovEdgeGlow
{
    SP_DECLARE_TYPE(ovEdgeConvergeTeleportIn)

public:
    // Vertices of the buffer the bands are joined in.
    static constexpr int c_bufferVertices = 128;

    explicit ovEdgeConvergeTeleportIn(EdgeSet& edges);
    ~ovEdgeConvergeTeleportIn() override;

    // Draws every edge's band, joined into strips, unless the inner alpha is below 2.
    void Render() override;
    void RenderEdgeGlow(const ovGeometryEdge& edge, const ovPrimitiveRenderer& renderer) override;

    // Takes effect at the next SetEffectTime.
    void SetEffectScale(float scale) { m_effectScale = scale; }
    // Distances and colours for the progress t (0 to 1).
    void SetEffectTime(float t);

    uint32_t GetInnerColor() const { return m_innerColor; }
    uint32_t GetOuterColor() const { return m_outerColor; }
    float GetInnerDistance() const { return m_innerDistance; }
    float GetOuterDistance() const { return m_outerDistance; }

private:
    void Initialise();

    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_ownStateBlock;
    uint32_t m_innerColor = 0xFFFFFFFFu;
    uint32_t m_outerColor = 0x00FFFFFFu;
    float m_outerDistance = 30.0f;
    float m_innerDistance = 0.0f;
    float m_effectScale = 1.0f;
};

// A textured silhouette glow whose texture ("GeometricEnergySuck") scrolls inwards every draw.
class ovGeometricEnergySuck : public ovEdgeGlow
{
    SP_DECLARE_TYPE(ovGeometricEnergySuck)

public:
    explicit ovGeometricEnergySuck(EdgeSet& edges);
    explicit ovGeometricEnergySuck(const spMeshSurface& surface);
    ~ovGeometricEnergySuck() override;

    // Draws the silhouette above opacity 1/256; scrolls the texture 0.08 of a repeat in any case.
    void Render() override;
    void RenderEdgeGlow(const ovGeometryEdge& edge, const ovPrimitiveRenderer& renderer) override;

    void SetGlowSize(float size) { m_glowSize = size; }
    // Inner colour: the colour with the opacity as alpha; outer colour: the colour with alpha 0.
    void SetGlowOpacity(float opacity);

    uint32_t GetInnerColor() const { return m_innerColor; }
    uint32_t GetOuterColor() const { return m_outerColor; }
    float GetScrollInner() const { return m_scrollInner; }
    float GetScrollOuter() const { return m_scrollOuter; }

private:
    void Initialise();

    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_ownStateBlock;
    float m_opacity = 0.0f;
    uint32_t m_innerColor = 0x00FFFFFFu;
    uint32_t m_outerColor = 0x00FFFFFFu;
    float m_scrollInner = 1.0f;
    float m_scrollOuter = 0.0f;
    float m_glowSize = 1.0f;
    spColor m_color = spColorWhite;
};

// A silhouette glow from an interior to an exterior colour, deferred to the deferred render control.
class ovGeometricDamageGlow : public ovEdgeGlow
{
    SP_DECLARE_TYPE(ovGeometricDamageGlow)

public:
    // Both install a deferred render behaviour as the cull behaviour (a control should exist).
    explicit ovGeometricDamageGlow(EdgeSet& edges);
    explicit ovGeometricDamageGlow(const spMeshSurface& surface);
    ~ovGeometricDamageGlow() override;

    // Draws the silhouette above opacity 1/256.
    void Render() override;
    void RenderEdgeGlow(const ovGeometryEdge& edge, const ovPrimitiveRenderer& renderer) override;

    // The interior colour gets the opacity as alpha; the exterior alpha is 0.
    void SetGlowOpacity(float opacity);
    // Store the colour, then apply the stored opacity (its own alpha is replaced).
    void SetInteriorColor(uint32_t color);
    void SetExteriorColor(uint32_t color);
    void SetGlowSize(float size) { m_glowSize = size; }

    uint32_t GetInteriorColor() const { return m_interiorColor; }
    uint32_t GetExteriorColor() const { return m_exteriorColor; }

private:
    void Initialise();

    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_ownStateBlock;
    float m_opacity = 0.0f;
    uint32_t m_interiorColor = 0x00FF6E41u;
    uint32_t m_exteriorColor = 0x00400080u;
    float m_glowSize = 1.5f;
};
