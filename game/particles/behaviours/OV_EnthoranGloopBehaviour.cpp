/*
 * Throws a short burst of gloop off a surface and lets it fall. Begin sets up the stem and turns
 * the hit normal into three axes, which Release then combines with random speeds for each
 * particle. Update ends the release after two counts while Tick keeps pulling down what is already
 * in the air. PreRender and PostRender bracket the drawing, since the device state they change is
 * shared with whatever is drawn next.
 */
#include "game/particles/behaviours/OV_EnthoranGloopBehaviour.h"

#include "game/materials/OV_RenderStateManager.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/OV_ParticleTickFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "files/HR_Directory.h"
#include "render/device/SP_RenderDevice.h"
#include "support/UT_Geometry.h"

ovParticleEmitterBehaviour_EnthoranImpactGloopOne::ovParticleEmitterBehaviour_EnthoranImpactGloopOne()
{
    // The folder is pushed only for the texture lookup. Each Push needs its Pop, or later lookups
    // would start from the wrong directory.
    hrDirectory::Push("/weapons/EnthoranGun");
    m_texture = ovArchiveTexture("Enthoran_gloop");
    hrDirectory::Pop();
}

void ovParticleEmitterBehaviour_EnthoranImpactGloopOne::Update()
{
    ovCountDownRelease(*m_stem, m_framesLeft);
}

void ovParticleEmitterBehaviour_EnthoranImpactGloopOne::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                               int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    // Separate statements fix the order of the three draws; within one expression C++ would leave
    // it open. With all draws at 0.5 the sideways parts cancel and the particle leaves at 3.75
    // along the normal.
    const float a = -5.0f + 10.0f * ovBehaviourDraw();
    const float b = -5.0f + 10.0f * ovBehaviourDraw();
    const float c = 2.5f + 2.5f * ovBehaviourDraw();
    particle.m_velocity = mlVector3DPacked(m_normal * c + m_axisU * b + m_axisV * a);
}

void ovParticleEmitterBehaviour_EnthoranImpactGloopOne::Tick(float dt, int first, int last, float lifeRate,
                                                            ParticleBase* particles)
{
    ovParticleTickFunction_ConstantAcceleration(mlVector3D(0.0f, 0.0f, -14.7f), dt, first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_EnthoranImpactGloopOne::PreRender()
{
    if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
    {
        // With depth writes off, overlapping translucent particles do not cut holes in each other.
        device->SetRenderOption(spRenderOption_DepthWrite, false);
        device->SetRenderOption(spRenderOption_VertexColor32, true);
        device->SetRenderState(spRenderState_DitherMatrixType, 1);
    }
}

void ovParticleEmitterBehaviour_EnthoranImpactGloopOne::PostRender()
{
    if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
    {
        device->SetRenderOption(spRenderOption_VertexColor32, ovRenderStateDefault::PS2_32BitVertexColour);
        device->SetRenderOption(spRenderOption_DepthWrite, true);
        device->SetRenderState(spRenderState_DitherMatrixType, ovRenderStateDefault::DitherMatrixType);
    }
}

void ovParticleEmitterBehaviour_EnthoranImpactGloopOne::Begin(ovParticleEmitterStem& stem, const mlVector3D& position,
                                                             const mlVector3D& normal)
{
    ovParticleEmitterBehaviour::Begin(stem);
    // At 60 updates a second this is 50 particles an update, so the two updates of release use
    // exactly the 100 that Request asks for. Change rate, countdown and request together.
    stem.SetReleaseRate(3000.0f);
    stem.SetParticleLife(0.8f);
    stem.SetReleaseVelocity(mlVector3D(0.0f, 0.0f, 0.0f));
    stem.SetRadius(0.25f);
    stem.SetRadiusDelta(0.15f);
    stem.EnableRelease(true);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetColor(spColor(1.0f, 1.0f, 1.0f, 0.5f));
    stem.SetPixelBlend(10);
    stem.SetTexture(m_texture);
    stem.SetColorFunction(ovParticleColorFunction_FadeAlpha);
    stem.SetPosition(position);
    stem.Backdate(0.0f);
    stem.SetDisabled(false);
    // A zero normal would leave no surface to throw from: the splash faces up instead.
    m_normal = normal;
    if (!m_normal.NormaliseSafe())
        m_normal = mlVector3D(0.0f, 0.0f, 1.0f);
    // Has to follow the normalising and its fallback: the axes are built from the final normal,
    // and Release multiplies all three directly by speeds.
    utCalculateBasisAxesOnPlane(m_normal, m_axisU, m_axisV);
    m_framesLeft = 2;
}
