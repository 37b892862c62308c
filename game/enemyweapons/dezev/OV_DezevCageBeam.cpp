/*
 * Draws a laser beam in layers from a scene node that the beam refers to but does not own. Begin
 * ties it to the node and resets its clock, Update advances the time and draws new flicker values,
 * and Render derives the scrolling, weaving and brightness from them without changing state. Kill
 * ends the beam and clears the node, after which Render has nothing to draw.
 */
#include "game/enemyweapons/dezev/OV_DezevCageBeam.h"

#include "game/core/OV_Game.h"
#include "game/enemyweapons/zazadi/OV_ZazadiEffectSupport.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_ProceduralTextureArchive.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/materials/OV_SimplePrimitives.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "render/device/SP_RenderDevice.h"
#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneUtil.h"
#include "support/KSW_Fatal.h"
#include "support/ML_Scalar.h"
#include "support/ML_Transform.h"
#include "support/UT_Noise.h"

#include <algorithm>
#include <cmath>

namespace
{

// Truncates and then wraps instead of clamping, so inputs should stay within 0 to 1: 0.7 gives
// 178, but 1.1 gives 280, which wraps to 24.
uint32_t CageByte(float value)
{
    return static_cast<uint32_t>(static_cast<int32_t>(255.0f * value)) & 0xFFu;
}

// Packs the bytes with alpha on top, then red, green and blue. Render relies on this order when it
// masks the alpha away.
uint32_t CageColour(float r, float g, float b, float a)
{
    return CageByte(a) << 24 | CageByte(r) << 16 | CageByte(g) << 8 | CageByte(b);
}

// The unit vector along v; none for a zero vector.
mlVector3D CageNormalised(const mlVector3D& v)
{
    const float length = std::sqrt(v * v);
    return length > 0.0f ? v * (1.0f / length) : mlVector3D(0.0f, 0.0f, 0.0f);
}

// Fan and star coordinates are offsets from (-7, -7).
spPrimitiveVertex CageVertex(const mlVector3D& position, uint32_t colour, float u, float v)
{
    return ovPrimitiveVertex(position, colour, u - 7.0f, v - 7.0f);
}

} // namespace

// The fan block is given no texture name because Render switches between smoke, stars and no
// texture while that one block is in use.
ovDezevCageBeam::ovDezevCageBeam()
    : m_fanBlock(ovZazadiEffectBlock(nullptr, spPixelBlendMode_AddAlpha, true)),
      m_minorBlock(ovZazadiEffectBlock("jarraminorbeam", spPixelBlendMode_AddAlpha, true)),
      m_flareBlock(ovZazadiEffectBlock("lensflare", spPixelBlendMode_AddAlpha, true)),
      m_starsTexture(ovEffectTexture("jarrabeamstars"))
{
}

ovDezevCageBeam::~ovDezevCageBeam() = default;

void ovDezevCageBeam::Begin(spSceneNode* node)
{
    ovScheduledObject::Begin();
    m_node = node;
    m_time = 0.0f;
    m_smokeTexture = ovProceduralTextureArchive_FindTexture<ovProceduralTexture_SmokeCloud>();
    m_flickerA = 1.0f;
    m_flickerB = 1.0f;
}

void ovDezevCageBeam::Kill()
{
    End();
    m_node = nullptr;
}

void ovDezevCageBeam::Update()
{
    m_time += ovGame::GetStepTime();
    m_flickerA = 0.75f + 0.25f * ovZazadiRandomUnit();
    // This value is thrown away. Removing the call would change which random number the second
    // flicker receives.
    ovZazadiRandomUnit();
    m_flickerB = 0.75f + 0.25f * ovZazadiRandomUnit();
}

// The beams are a third of a turn apart: at time 0 the offsets are 1, -0.5 and -0.5. Their sum
// stays 0, so they weave evenly about the centre line.
float ovDezevCageBeam::MinorBeamPhase(float time, int j)
{
    return std::cos(2.0f * time + c_mlTwoPi * static_cast<float>(j) / 3.0f);
}

float ovDezevCageBeam::FlareSize(const mlVector3D& direction, const mlVector3D& fromCamera)
{
    // The odd power keeps the sign, so q rises above 0 just when the beam points back towards the
    // camera. A dot product of -1 gives the full size 0.5, -0.9 gives about 0.166, and 0 or more
    // gives 0.125.
    const float q = std::max(0.0f, -std::pow(direction * fromCamera, 21.0f));
    return 0.125f + 0.375f * q;
}

void ovDezevCageBeam::Render()
{
    if (m_node == nullptr || m_node->GetScene() == nullptr)
        return;
    const ovRenderingInfo* info = ovRenderingInfo::GetInstance();
    if (info == nullptr)
        KSW_FATAL("ovRenderingInfo::GetInstance() -- no instance of ovRenderingInfo currently available");
    mlTransform toScene;
    spSceneUtil::BuildTransform(toScene, m_node, m_node->GetScene());
    // Dropping the node's scale, and normalising the direction below, keeps the beam 14 units long
    // however the node is scaled.
    toScene.SetScale(1.0f);
    const mlVector3D o = toScene.GetTranslation();
    const mlVector3D d = CageNormalised(toScene.TransformVector(mlVector3D(1.0f, 0.0f, 0.0f)));
    const mlVector3D f = o + d * c_length;
    const mlVector3D z(0.0f, 0.0f, 1.0f);

    const float g = utNoise::GetNoiseInternalPS2({std::fabs(20.0f * m_time), 0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f, 2.0f},
                                                 {3.0f, 3.0f, 3.0f, 3.0f});
    // Noise makes the near end shimmer: g = 1 gives an alpha of 178 and g = 0 gives 133. The far
    // colour has alpha 0, so the beam fades out along its length.
    const float k = 0.75f + 0.25f * g;
    const uint32_t near = CageColour(0.2f, 0.7f, 1.0f, 0.7f * k);
    // Same colour with alpha 0, used on the outer corners so that the fringes fade out sideways.
    const uint32_t nearEdge = near & 0x00FFFFFFu;
    const uint32_t far = CageColour(0.1f, 0.2f, 1.0f, 0.0f);
    const mlVector3D n = z * c_nearSpread;
    const mlVector3D w = z * c_farSpread;
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    {
        ovPrimitiveRenderer renderer(m_fanBlock.get());
        if (device != nullptr)
        {
            device->SetTexture(0, m_smokeTexture);
            device->SetRenderState(spRenderState_TextureClampMode, 0);
        }
        // The first two quads cover the same area, the second with its texture coordinates at 0.6
        // of the first, so the smoke overlaps itself at two scales. The other two are fringes
        // above and below. They use the second quad's mapping of 1.2 per unit across (0.0625 gives
        // 0.075, 0.2125 gives 0.255), so the texture runs on without a seam.
        const spPrimitiveVertex fan[4][4] = {
            {CageVertex(o + n, near, 0.125f, 0.0f), CageVertex(o - n, near, -0.125f, 0.0f),
             CageVertex(f + w, far, 1.6f, 14.0f), CageVertex(f - w, far, -1.6f, 14.0f)},
            {CageVertex(o + n, near, 0.075f, 0.0f), CageVertex(o - n, near, -0.075f, 0.0f),
             CageVertex(f + w, far, 0.96f, 8.4f), CageVertex(f - w, far, -0.96f, 8.4f)},
            {CageVertex(o + n, near, 0.075f, 0.0f), CageVertex(o + z * 0.2125f, nearEdge, 0.255f, 0.0f),
             CageVertex(f + w, far, 0.96f, 8.4f), CageVertex(f + z * 1.8f, far, 2.16f, 8.4f)},
            {CageVertex(o - n, near, -0.075f, 0.0f), CageVertex(o - z * 0.2125f, nearEdge, -0.255f, 0.0f),
             CageVertex(f - w, far, -0.96f, 8.4f), CageVertex(f - z * 1.8f, far, -2.16f, 8.4f)},
        };
        for (const auto& quad : fan)
            renderer(spRenderPrimitive_TriangleStrip, quad, 4);

        const float s = -4.0f * m_time;
        // Keeps the fraction, so the coordinates do not grow with the beam's age: at 0.1 s, -0.4 -
        // (-1) = 0.6. Both ends get the same shift, which slides the stars without stretching
        // them.
        const float scroll = s - std::floor(s);
        if (device != nullptr)
            device->SetTexture(0, m_starsTexture);
        const spPrimitiveVertex stars[4] = {
            CageVertex(o + n, near, 0.09375f, scroll), CageVertex(o - n, near, -0.09375f, scroll),
            CageVertex(f + w, far, 1.2f, 21.0f + scroll), CageVertex(f - w, far, -1.2f, 21.0f + scroll)};
        renderer(spRenderPrimitive_TriangleStrip, stars, 4);

        if (device != nullptr)
            device->SetTexture(0, nullptr);
        // The white core follows the fan's edges for a fifth of the way, 2.8 of the 14 units, and
        // fades to alpha 0 there.
        const mlVector3D upper = o + n + (f + w - (o + n)) * 0.2f;
        const mlVector3D lower = o - n + (f - w - (o - n)) * 0.2f;
        const spPrimitiveVertex core[4] = {ovPrimitiveVertex(o + n, 0x7FFFFFFFu), ovPrimitiveVertex(o - n, 0x7FFFFFFFu),
                                           ovPrimitiveVertex(upper, 0x00FFFFFFu),
                                           ovPrimitiveVertex(lower, 0x00FFFFFFu)};
        renderer(spRenderPrimitive_TriangleStrip, core, 4);
    }
    {
        ovPrimitiveRenderer renderer(m_minorBlock.get());
        const mlVector3D camera = info->GetCameraPosition();
        const float along = -m_time - std::floor(-m_time);
        for (int j = 0; j < 3; ++j)
        {
            const float c = MinorBeamPhase(m_time, j);
            // One phase is scaled by the spread at each end, so a thin beam stays inside the fan:
            // up to 0.0625 from the axis at the muzzle and 0.8 at the far end.
            const mlVector3D a = o + n * c;
            const mlVector3D b = f + w * c;
            // Seen along its line the beam has no side: it is drawn with no width.
            const mlVector3D side = CageNormalised(mlVectorCross(a - camera, b - a)) * c_minorHalfWidth;
            const spPrimitiveVertex minor[4] = {
                ovPrimitiveVertex(a + side, 0xFFFFFFFFu, along, 0.0f),
                ovPrimitiveVertex(b + side, 0x00FFFFFFu, 10.0f + along, 0.0f),
                ovPrimitiveVertex(a - side, 0xFFFFFFFFu, along, 1.0f),
                ovPrimitiveVertex(b - side, 0x00FFFFFFu, 10.0f + along, 1.0f)};
            renderer(spRenderPrimitive_TriangleStrip, minor, 4);
        }
    }
    if (m_flareBlock != nullptr)
        m_flareBlock->Apply();
    const mlVector3D fromCamera = CageNormalised(o - info->GetCameraPosition());
    // From its own origin the camera sees no flare.
    if (fromCamera * fromCamera == 0.0f)
        return;
    const mlVector3D at = o + d * 0.4f;
    const uint32_t rgb = 223u << 16 | 223u << 8 | 255u;
    ovSimplePrimitives::DrawLargeSprite(at, FlareSize(d, fromCamera),
                                        static_cast<uint32_t>(std::floor(255.0f * m_flickerA)) << 24 | rgb);
    // The wide glow uses a twentieth of the brightness: flicker 1 gives an alpha of 12 and flicker
    // 0.75 gives 9. Flickers must not exceed 1, or the first sprite's alpha would overflow its
    // byte.
    ovSimplePrimitives::DrawLargeSprite(
        at, 4.0f, static_cast<uint32_t>(std::floor(255.0f * 0.05f * m_flickerB)) << 24 | rgb);
}
