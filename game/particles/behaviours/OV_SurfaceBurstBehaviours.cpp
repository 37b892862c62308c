#include "game/particles/behaviours/OV_SurfaceBurstBehaviours.h"

#include "game/core/OV_Game.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/OV_TyreFireColours.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

ovParticleEmitterBehaviour_TurnToDustPhaseThree::ovParticleEmitterBehaviour_TurnToDustPhaseThree()
    : m_texture(ovEffectTexture("dottyparticle2"))
{
}

void ovParticleEmitterBehaviour_TurnToDustPhaseThree::Update()
{
    m_elapsed += ovGame::GetStepTime();
}

void ovParticleEmitterBehaviour_TurnToDustPhaseThree::Tick(float dt, int first, int last, float lifeRate,
                                                           ParticleBase* particles)
{
    const float k = 1.0f + m_elapsed / 0.3f;
    for (int i = first; i <= last; ++i)
    {
        ParticleBase& particle = particles[i];
        particle.m_age += lifeRate * dt;
        particle.m_position =
            mlVector3DPacked(mlVector3D(particle.m_position) + mlVector3D(particle.m_velocity) * (dt * k));
    }
}

mlVector3D ovParticleEmitterBehaviour_TurnToDustPhaseThree::InitialVelocityForParticle(const mlVector3D&, uint32_t&,
                                                                                       const mlVector3D& normal,
                                                                                       float&)
{
    return mlVector3D(m_normalScale[0] * normal.x, m_normalScale[1] * normal.y,
                      m_normalScale[2] * normal.z - 0.75f);
}

void ovParticleEmitterBehaviour_TurnToDustPhaseThree::Begin(ovParticleEmitterStem& stem,
                                                            ovSurfaceParticleTestManager::SurfaceParticleObject object,
                                                            spSceneNode& node, ovCharacterGibSetType gibSet,
                                                            int skip)
{
    ovParticleEmitterBehaviour::Begin(stem);
    ovSurfaceParticleTestManager* manager = ovSurfaceParticleTestManager::GetInstance();
    ovSurfaceParticleIterator* iterator = manager != nullptr ? manager->CaptureIterator(object, &node) : nullptr;
    if (iterator != nullptr)
    {
        if (gibSet != ovCharacterGibSetType_Default)
            for (int32_t i = 0; i < ovCharacterGibSet::GibCount(gibSet); ++i)
                iterator->HideIteratorsByName(ovCharacterGibSet::GibName(gibSet, i));
        iterator->Begin();
        iterator->BuildLocalToWorldTransform(false);
        const int32_t enabled = stem.GetEnabledParticleCount();
        int32_t released = 0;
        while (!iterator->IsEnd())
        {
            mlVector3D position;
            uint32_t colour = 0;
            mlVector3D normal;
            iterator->GetDataInWorldSpace(position, colour, normal);
            float age = 0.0f;
            const mlVector3D velocity = InitialVelocityForParticle(position, colour, normal, age);
            stem.ReleaseParticle(position, velocity, static_cast<int32_t>(colour), age);
            ++released;
            if (released + 1 >= enabled)
                break;
            for (int step = 0; step < skip; ++step)
                if (!iterator->Next())
                    break;
        }
        manager->ReleaseIterator(iterator);
    }
    stem.EnableRelease(false);
    stem.SetParticleLife(0.8f);
    stem.SetReleaseVelocity(mlVector3DZero);
    stem.SetRadius(0.1f);
    stem.SetRadiusDelta(0.1f);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetColor(spColorFromBytes(112, 61, 56, 38));
    stem.SetTexture(m_texture);
    stem.SetColorFunction(ovParticleColorFunction_TurnToDustPhaseThree);
    stem.SetPixelBlend(2);
    stem.SetDisabled(false);
    m_elapsed = 0.0f;
}
