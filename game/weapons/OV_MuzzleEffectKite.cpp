/*
 * Draws a short flash at the place a gun had when it fired. Initialise samples the weapon node and
 * restarts the clock, Update advances the clock until the flash has run out, and Render rebuilds
 * all vertices each frame from the stored place, the current camera and the frame's colour. Flare
 * and kite share one render state block, which the effect owns; without it nothing is drawn.
 */
#include "game/weapons/OV_MuzzleEffectKite.h"

#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/weapons/OV_WeaponVisualBase.h"

#include "render/scene/SP_SceneUtil.h"

namespace
{

// Texture coordinates just inside the edges, so the filter never reaches the neighbouring texels.
constexpr float c_in = 0.03125f;
constexpr float c_out = 0.96875f;

// Truncates and does not clamp: 0.5 gives 127, while 1.1 gives 280 and wraps to 24. The mask keeps
// such a value out of the neighbouring channels, and the step through a signed integer keeps small
// negative values defined.
uint32_t Channel(float value)
{
    return static_cast<uint32_t>(static_cast<int32_t>(value * 255.0f)) & 0xFFu;
}

void ResetDepthWrite()
{
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
}

} // namespace

ovMuzzleEffectKite::ovMuzzleEffectKite(ovWeaponBase* owner, float duration, spTexture* texture,
                                       ColourFunction colourFunction)
    : ovMuzzleEffectBase(owner, duration), m_colourFunction(colourFunction)
{
    if (texture != nullptr)
        m_stateBlock = ovWeaponVisualUtility::BuildAdditiveStateBlock(texture);
}

ovMuzzleEffectKite::~ovMuzzleEffectKite()
{
    delete m_stateBlock;
}

void ovMuzzleEffectKite::Initialise(ovWeaponFireRequestBase*)
{
    m_elapsed = 0.0f;
    m_active = true;
    const spSceneNode* node = m_owner != nullptr ? m_owner->GetWeaponNode() : nullptr;
    if (node == nullptr)
    {
        m_position = mlVector3DZero;
        m_orientation = mlQuaternionIdentity;
        return;
    }
    // Sampled once per shot: the flash stays at this place even if the gun moves on meanwhile.
    m_position = spSceneUtil::GetWorldSpacePosition(node);
    m_orientation = spSceneUtil::GetWorldSpaceOrientation(node);
}

void ovMuzzleEffectKite::Update(float dt)
{
    m_elapsed += dt;
    if (m_elapsed > m_duration)
        Deinitialise();
}

void ovMuzzleEffectKite::Render()
{
    if (!m_active || m_stateBlock == nullptr || m_elapsed > m_duration)
        return;
    RenderFlare();
    RenderKite();
}

uint32_t ovMuzzleEffectKite::FrameColour() const
{
    // A duration of zero counts as complete, which avoids dividing by zero.
    if (m_colourFunction != nullptr)
        return m_colourFunction(m_colour, m_duration > 0.0f ? m_elapsed / m_duration : 1.0f);
    return Channel(m_colour.a) << 24 | Channel(m_colour.r) << 16 | Channel(m_colour.g) << 8 | Channel(m_colour.b);
}

void ovMuzzleEffectKite::BuildKite(const mlVector3D& cameraPosition, spPrimitiveVertex* forward,
                                   spPrimitiveVertex* backward) const
{
    const uint32_t c = FrameColour();
    const mlVector3D& p = m_position;
    const mlVector3D f = m_orientation.TransformVector(mlVectorX);
    const mlVector3D v = p - cameraPosition;
    // s is perpendicular to both the view line and the barrel; u is perpendicular to the barrel
    // within the plane of the two. With v = (0, 0, 1) and f = (1, 0, 0), s is (0, 1, 0) and u is
    // (0, 0, 1), so a width of 1 gives cross = (0, 0.5, 0.5). With the camera on the barrel's line
    // both products are zero and have no direction.
    mlVector3D s = mlVectorCross(v, f);
    mlVector3D u = mlVectorCross(f, s);
    s.NormaliseSafe();
    u.NormaliseSafe();
    const float w = m_width / 2.0f;
    const mlVector3D cross = (s + u) * w;
    const mlVector3D a = p + f * m_frontLength;
    const mlVector3D b = p - f * m_backLength;
    // As a strip the four points make two triangles that share the edge from the centre to the
    // tip. The backward strip reuses the centre and both side points, so the two halves join
    // without a gap.
    forward[0] = ovPrimitiveVertex(p - cross, c, c_out, c_in);
    forward[1] = ovPrimitiveVertex(p, c, c_out, c_out);
    forward[2] = ovPrimitiveVertex(a, c, c_in, 0.6f);
    forward[3] = ovPrimitiveVertex(p + cross, c, c_out, c_in);
    backward[0] = forward[0];
    backward[1] = forward[1];
    backward[2] = ovPrimitiveVertex(b, c, c_in, 0.6f);
    backward[3] = forward[3];
}

void ovMuzzleEffectKite::BuildFlare(const mlVector3D& cameraLeft, const mlVector3D& cameraUp,
                                    spPrimitiveVertex* vertices) const
{
    const uint32_t c = FrameColour();
    const mlVector3D& p = m_position;
    // The full width goes to each side, so the flare is a square of side 2 * width, whereas the
    // kite takes half the width to each side.
    const mlVector3D r = cameraLeft * m_width;
    const mlVector3D u = cameraUp * m_width;
    // The rim in strip order, each after a return to the centre.
    struct Rim
    {
        mlVector3D m_point;
        float m_u;
        float m_v;
    };
    // The first corner is repeated at the end to close the ring. Returning to the centre makes
    // every second triangle of the strip degenerate, so the 18 vertices leave 8 visible triangles,
    // each showing one diagonal half of the texture.
    const Rim rim[9] = {{p + r + u, c_in, c_in}, {p + u, c_out, c_in},     {p - r + u, c_in, c_in},
                        {p - r, c_in, c_out},    {p - r - u, c_in, c_in},   {p - u, c_in, c_out},
                        {p + r - u, c_in, c_in}, {p + r, c_out, c_in},      {p + r + u, c_in, c_in}};
    for (int32_t i = 0; i < 9; ++i)
    {
        vertices[2 * i] = ovPrimitiveVertex(p, c, c_out, c_out);
        vertices[2 * i + 1] = ovPrimitiveVertex(rim[i].m_point, c, rim[i].m_u, rim[i].m_v);
    }
}

void ovMuzzleEffectKite::RenderKite()
{
    const ovRenderingInfo* info = ovRenderingInfo::GetInstance();
    spPrimitiveVertex forward[c_kiteVertexCount];
    spPrimitiveVertex backward[c_kiteVertexCount];
    BuildKite(info->GetCameraPosition(), forward, backward);
    {
        ovPrimitiveRenderer renderer(m_stateBlock);
        renderer(spRenderPrimitive_TriangleStrip, forward, c_kiteVertexCount);
        renderer(spRenderPrimitive_TriangleStrip, backward, c_kiteVertexCount);
    }
    // The renderer's scope has ended by now, so the option is reset after its destructor has run.
    ResetDepthWrite();
}

void ovMuzzleEffectKite::RenderFlare()
{
    const ovRenderingInfo* info = ovRenderingInfo::GetInstance();
    spPrimitiveVertex vertices[c_flareVertexCount];
    BuildFlare(info->GetCameraLeft(), info->GetCameraUp(), vertices);
    {
        ovPrimitiveRenderer renderer(m_stateBlock);
        renderer(spRenderPrimitive_TriangleStrip, vertices, c_flareVertexCount);
    }
    ResetDepthWrite();
}
