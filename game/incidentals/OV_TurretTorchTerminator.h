#pragma once
// Where a turret's searchlight ends on the ground: a flat disc of 32 rim points around the light
// spot, bright at the centre and faint at the rim, drawn in the owner's colour (white while scanning,
// red while attacking). The owner aims it every step with SetTorch and sets its cone and colour.

#include "render/scene/SP_SceneNode.h"

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;
struct spPrimitiveVertex;

class ovTurretTorchTerminator : public spSceneNode
{
    SP_DECLARE_TYPE(ovTurretTorchTerminator)

public:
    static constexpr int c_rimPoints = 32;
    static constexpr int c_vertexCount = 2 * c_rimPoints + 1;
    static constexpr float c_lightLength = 20.0f;
    static constexpr float c_lift = 0.05f;
    static constexpr float c_rimAlpha = 0.25f;

    // Rim and centre at the origin; an additive-alpha block without texture; half the turret's
    // field of view, white; drawn (attribute 0x1).
    ovTurretTorchTerminator();
    ~ovTurretTorchTerminator() override;

    // The disc where the cone from the origin along the direction meets the ground plane (normal in
    // x, y, z, distance in w), lifted by 0.05 along world z.
    void SetTorch(const mlVector3D& origin, const mlVector3D& direction, const mlVector4D& groundPlane);
    void Render() override;

    // The strip Render draws: rim point 31, then each rim point followed by the centre.
    void BuildVertices(spPrimitiveVertex* vertices) const;
    // Alpha in the top byte, then red, green, blue; each 255 × the channel, truncated.
    static uint32_t Pack(const spColor& colour, float alphaScale);

    mlVector3D m_rimPoints[c_rimPoints];
    mlVector3D m_centre{0.0f, 0.0f, 0.0f};
    ovGenericInterfaceReduced_RenderStateBlock* m_stateBlock = nullptr;
    float m_halfAngle;
    float m_tanHalfAngle;
    spColor m_colour = spColorWhite;
};
