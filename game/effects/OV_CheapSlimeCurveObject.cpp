/*
 * Simulates and draws one cheap strand of slime as two falling end masses with a straight chord
 * between them. Begin fills in both ends, the lifetime and the ground plane, and must run first
 * because Update and Render read only that stored state. Update ages the piece, moves the ends and
 * corrects them against the plane, or ends the piece. Render keeps no state of its own and
 * rebuilds the sprites from the current end positions on each call.
 */
#include "game/effects/OV_CheapSlimeCurveObject.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_CurveSegmentVisual.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateBlockArchive.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"

#include "shell/UT_ExecutionProfiler.h"
#include "support/ML_Scalar.h"

#include <algorithm>

OV_DEFINE_ARCHIVE_STATE_BLOCK(ovCheapSlimeCurveObject, s_stateBlock,
                              ovRenderStateBlockArchive::GetCommonTexture(ovTexture_GloopStrand),
                              spPixelBlendMode_Alpha, true, false, static_cast<spTextureBlendMode>(0))

namespace
{

constexpr float c_gravity = 9.8f;
constexpr float c_spriteSize = 0.35f;
// Under the plane at Begin: fall freely down to here.
const mlVector4D c_floorFarBelow(0.0f, 0.0f, 1.0f, -300.0f);
const mlVector3D c_sag(0.5f, 0.5f, 0.0f);

// Signed height over the plane, positive on the normal's side. plane.w is subtracted, so (0, 0, 1,
// -300) gives z + 300, which is zero at z = -300.
float Height(const mlVector4D& plane, const mlVector3D& p)
{
    return plane.x * p.x + plane.y * p.y + plane.z * p.z - plane.w;
}

} // namespace

ovScheduledObject* ovCheapSlimeCurveObject::CreationMethod()
{
    return new ovCheapSlimeCurveObject;
}

void ovCheapSlimeCurveObject::Begin(const mlVector3D& positionA, const mlVector3D& positionB,
                                    const mlVector3D& velocityA, const mlVector3D& velocityB,
                                    const mlVector4D& plane, float radiusScale, ovSlimeCurveSimulationTraits traits)
{
    ovScheduledObject::Begin();
    m_endA.Initialise();
    m_endA.SetPosition(positionA);
    m_endA.SetVelocity(velocityA);
    m_endB.Initialise();
    m_endB.SetPosition(positionB);
    m_endB.SetVelocity(velocityB);
    m_plane = plane;
    m_age = 0.0f;
    m_radiusScale = radiusScale;
    m_lifetime = traits.m_lifetimeMinimum + 0.5f * (traits.m_lifetimeMaximum - traits.m_lifetimeMinimum);
    m_traits = traits;
    if (Height(m_plane, positionA) < 0.0f || Height(m_plane, positionB) < 0.0f)
        m_plane = c_floorFarBelow;
}

void ovCheapSlimeCurveObject::Update()
{
    const float dt = ovGame::GetStepTime();
    m_age += dt;
    if (m_age > m_lifetime)
    {
        End();
        return;
    }
    const mlVector3D gravity(0.0f, 0.0f, -c_gravity * m_traits.m_gravityScale);
    // The coefficients are negative to oppose the motion, so the minimum picks the stronger drag:
    // -0.1 becomes -0.25 sideways, while -0.6 stays -0.6.
    const float vertical = m_traits.m_drag;
    // The ends slide to rest sooner than they slow in the air.
    const float sideways = std::min(vertical, -0.25f);
    for (plPhysicsKinematicParticle* end : {&m_endA, &m_endB})
    {
        const mlVector3D v = end->GetVelocity();
        end->ApplyForce(gravity);
        end->ApplyForce(mlVector3D(sideways * v.x, sideways * v.y, vertical * v.z));
        end->Tick(dt);
    }
    const float dA = Height(m_plane, m_endA.GetPosition());
    const float dB = Height(m_plane, m_endB.GetPosition());
    if (dA < 0.0f && dB < 0.0f)
    {
        End();
        return;
    }
    // Exactly one end is under, so dA and dB differ and the division below cannot be by zero. With
    // dA = -1 and dB = 3 the fraction is -1 / -4 = 0.25, a quarter of the way from A to B.
    if ((dA < 0.0f) != (dB < 0.0f))
    {
        const mlVector3D a = m_endA.GetPosition();
        const mlVector3D contact = a + (m_endB.GetPosition() - a) * (dA / (dA - dB));
        (dA <= 0.0f ? m_endA : m_endB).SetPosition(contact);
    }
}

void ovCheapSlimeCurveObject::Render()
{
    utRunTimed(utExecution_SlimeCurveRender,
               [this]
               {
                   const float size = c_spriteSize * m_radiusScale;
                   const uint32_t colour = ovGloopSpriteColour(m_traits.m_colour, 1.0f);
                   const uint32_t deviceColour = ovNativeColour(colour);
                   const mlVector3D a = m_endA.GetPosition();
                   const mlVector3D step = (m_endB.GetPosition() - a) * 0.1f;
                   {
                       // The inner scope destroys the stream before the depth write is reset
                       // below.
                       ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld stream(s_stateBlock, 1.0f, 0.0f);
                       for (int i = 0; i < c_spriteCount; ++i)
                       {
                           const float s = 0.1f * static_cast<float>(i);
                           // The last sprite has s = 0.9, so it stands nine tenths along the
                           // chord, shifted by 0.405 in x and y; end B itself gets none.
                           const mlVector3D position = a + step * static_cast<float>(i) + c_sag * (s * s);
                           // The angle depends on the index alone, so a sprite's size does not
                           // flicker between frames. The factor below stays between 0.5 and 1.
                           const float wobble = mlCosFast(mlAngleNormalise(10.0f * static_cast<float>(i)));
                           stream.AddNativeColor(position, size * (0.75f + 0.25f * wobble), deviceColour, colour);
                       }
                   }
                   ovResetDepthWrite();
                   g_ovTotalGloopSpritesDrawn += c_spriteCount;
               });
}
