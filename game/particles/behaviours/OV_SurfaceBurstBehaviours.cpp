/*
 * Bursts of particles that leave the points of a creature's surface set all at once and are then
 * moved by their behaviour's Tick. A Begin stores whatever its launch function will read, captures
 * an iterator for the node, walks it with InitialVelocityForParticle as the launch, hands the
 * iterator back and lastly sets the stem's looks. When no iterator can be had the walk is skipped,
 * but the stem is still set up. The gloop bursts put a shade in each particle's word, while life,
 * radius, texture and colour function belong to the whole stem. The capture, release and alpha
 * helpers at the top have external linkage and serve other behaviours too.
 */
#include "game/particles/behaviours/OV_SurfaceBurstBehaviours.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_AttachedSurfaceParticles.h"
#include "game/effects/OV_CharacterGibSet.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/OV_ParticleTickFunctions.h"
#include "game/particles/OV_TyreFireColours.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "shell/SH_Random.h"

#include <cmath>

namespace
{

// A channel of a packed colour: the whole part of 255 x the value, kept to 8 bits.
uint32_t PackChannel(float value)
{
    // The fraction is cut off, not rounded: 0.5 gives 127.5 and so 127. Going through int32_t
    // keeps a negative value defined, which a direct float to unsigned cast would not. Nothing
    // clamps, so inputs belong in 0 to 1; 1.01 would give 257 and keep only 1.
    return static_cast<uint32_t>(static_cast<int32_t>(value * 255.0f)) & 0xFFu;
}

uint32_t Pack(float alpha, float red, float green, float blue)
{
    // Alpha sits in the top byte and blue in the lowest, so (1, 0.5, 0, 0) packs to 0xFF7F0000.
    return (PackChannel(alpha) << 24) | (PackChannel(red) << 16) | (PackChannel(green) << 8) | PackChannel(blue);
}

// Hides the sub-sets named by the gib set's pieces; type 9 hides none.
void HideGibSubSets(ovSurfaceParticleIterator& iterator, int32_t gibSetType)
{
    // The default type leaves before any gib lookup, so the whole body takes part in the burst.
    if (gibSetType == ovCharacterGibSetType_Default)
        return;
    const int32_t count = ovCharacterGibSet::GibCount(gibSetType);
    for (int32_t i = 0; i < count; ++i)
        iterator.HideIteratorsByName(ovCharacterGibSet::GibName(gibSetType, i));
}

// The stem's settings after a surface burst: release off, still, balls, blend 2, shown.
void SetUpBurstStem(ovParticleEmitterStem& stem, float life, float radius, float radiusDelta, const spColor& colour,
                    spTexture* texture, spxParticleEmitterBase::ColorFunction function)
{
    // The walk has already released the burst's particles, so the stem must not add any of its
    // own.
    stem.EnableRelease(false);
    stem.SetParticleLife(life);
    // Zero does not still the burst: each particle was handed its own velocity when the walk
    // released it.
    stem.SetReleaseVelocity(mlVector3DZero);
    stem.SetRadius(radius);
    stem.SetRadiusDelta(radiusDelta);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetColor(colour);
    stem.SetTexture(texture);
    stem.SetPixelBlend(2);
    stem.SetColorFunction(function);
    stem.SetDisabled(false);
}

// The dust colour: packed (alpha 38; 112, 61, 56) unpacked.
const spColor c_dustColour(112.0f / 255.0f, 61.0f / 255.0f, 56.0f / 255.0f, 38.0f / 255.0f);

} // namespace

ovSurfaceParticleIterator* ovCaptureSurfaceIterator(int32_t kind, spSceneNode* node)
{
    // The manager may not exist, so callers must be ready for null and still finish setting up
    // their stem.
    ovSurfaceParticleTestManager* manager = ovSurfaceParticleTestManager::GetInstance();
    return manager != nullptr ? manager->CaptureIterator(kind, node) : nullptr;
}

void ovSetStemAlpha(ovParticleEmitterStem& stem, float alpha)
{
    // The colour is read back first so that red, green and blue stay as the starter set them.
    spColor colour = stem.GetColor();
    colour.a = alpha;
    stem.SetColor(colour);
}

void ovReleaseSurfaceIterator(ovSurfaceParticleIterator*& iterator)
{
    // The pointer is taken by reference and cleared below, so a second call for the same member
    // does nothing and an iterator cannot be given back twice.
    if (iterator == nullptr)
        return;
    if (ovSurfaceParticleTestManager* manager = ovSurfaceParticleTestManager::GetInstance())
        manager->ReleaseIterator(iterator);
    iterator = nullptr;
}

// GeyserGloopExplosionPhaseOne

ovParticleEmitterBehaviour_GeyserGloopExplosionPhaseOne::ovParticleEmitterBehaviour_GeyserGloopExplosionPhaseOne()
    : m_texture(ovEffectTexture("gloopstrand"))
{
}

void ovParticleEmitterBehaviour_GeyserGloopExplosionPhaseOne::Tick(float dt, int first, int last, float lifeRate,
                                                                  ParticleBase* particles)
{
    // The position takes the exact constant-acceleration step, v dt + g dt² / 2, from the velocity
    // held before this step; only then does the velocity gain g dt. Over 0.1 s from rest a
    // particle falls 0.0245 and reaches a speed of 0.49.
    const mlVector3D g(0.0f, 0.0f, -4.9f);
    for (int i = first; i <= last; ++i)
    {
        ParticleBase& p = particles[i];
        p.m_age += lifeRate * dt;
        const mlVector3D v(p.m_velocity);
        p.m_position = mlVector3DPacked(mlVector3D(p.m_position) + v * dt + g * (0.5f * dt * dt));
        p.m_velocity = mlVector3DPacked(v + g * dt);
    }
}

mlVector3D ovParticleEmitterBehaviour_GeyserGloopExplosionPhaseOne::InitialVelocityForParticle(
    const mlVector3D&, uint32_t& user, const mlVector3D& normal, float&)
{
    // A draw of 0.5 with the default limits gives 0.25 + 0.65 x 0.5 = 0.575 along the normal.
    // Begin must have filled m_padColors and m_baseVelocity before this runs, as it reads both.
    const float speed = m_minNormalSpeed + (m_maxNormalSpeed - m_minNormalSpeed) * ovBehaviourDraw();
    shRandom* random = shRandom::GetInstance();
    // Without a random generator the index is 0, the darkest of the four shades.
    const uint32_t pad = random != nullptr ? random->GetIntegerBelow(4) : 0u;
    user = m_padColors[pad];
    return normal * speed + m_baseVelocity;
}

void ovParticleEmitterBehaviour_GeyserGloopExplosionPhaseOne::Begin(
    ovParticleEmitterStem& stem, ovSurfaceParticleTestManager::SurfaceParticleObject object, spSceneNode& node,
    const spColor& colour, const mlVector3D& velocity, int32_t gibSetType)
{
    // Only the colour channels are darkened; the alpha is the same in all four. A red of 1.0
    // becomes 127, 168, 211 and 255.
    const float shades[4] = {0.5f, 0.66f, 0.83f, 1.0f};
    for (int i = 0; i < 4; ++i)
        m_padColors[i] = Pack(colour.a, colour.r * shades[i], colour.g * shades[i], colour.b * shades[i]);
    // Upward speed plus a share of the given velocity, worked out once since it is the same for
    // every particle of the burst. It has to be set before the walk, whose launches add it.
    m_baseVelocity = mlVector3D(0.0f, 0.0f, 1.0f) * m_upSpeed + velocity * m_carryFactor;
    ovParticleEmitterBehaviour::Begin(stem);
    if (ovSurfaceParticleIterator* iterator = ovCaptureSurfaceIterator(object, &node))
    {
        // The sub-sets are hidden before the walk starts, so that it does not launch particles
        // from them.
        HideGibSubSets(*iterator, gibSetType);
        iterator->Begin();
        iterator->BuildLocalToWorldTransform(false);
        // A step of 4 launches from one point, then moves four on. The walk also stops one short
        // of the stem's enabled count, so 250 enabled particles allow at most 249 launches.
        ovReleaseOnSurfacePoints(stem, *iterator, m_pointStep, nullptr, false,
                                 [this](ovSurfacePoint& point, float& age) {
                                     return InitialVelocityForParticle(point.m_position, point.m_word,
                                                                       point.m_normal, age);
                                 });
        ovReleaseSurfaceIterator(iterator);
    }
    // White with the given alpha: the tint was already stored in each particle's word as it was
    // released.
    SetUpBurstStem(stem, 1.2f, 0.18f, 0.1f, spColor(1.0f, 1.0f, 1.0f, colour.a), m_texture,
                   ovParticleColorFunction_UsePadFadeAlpha);
}

// GeyserGloopExplosionPhaseOne2

ovParticleEmitterBehaviour_GeyserGloopExplosionPhaseOne2::ovParticleEmitterBehaviour_GeyserGloopExplosionPhaseOne2()
{
    // Set in the body because the base class gives these members their defaults first. The
    // inherited Begin and launch read them, so neither needs an override. With a carry factor of 0
    // the velocity passed to Begin has no effect.
    m_pointStep = 10;
    m_minNormalSpeed = 1.75f;
    m_maxNormalSpeed = 2.5f;
    m_upSpeed = 2.0f;
    m_carryFactor = 0.0f;
}

// TurnToDustPhaseThree

ovParticleEmitterBehaviour_TurnToDustPhaseThree::ovParticleEmitterBehaviour_TurnToDustPhaseThree()
    : m_texture(ovEffectTexture("dottyparticle2"))
{
}

void ovParticleEmitterBehaviour_TurnToDustPhaseThree::Update()
{
    // Tick takes its speed-up from this count, so without Update the dust would drift at its
    // launch speed.
    m_elapsed += ovGame::GetStepTime();
}

void ovParticleEmitterBehaviour_TurnToDustPhaseThree::Tick(float dt, int first, int last, float lifeRate,
                                                          ParticleBase* particles)
{
    // The factor is 1 at the start, 2 after 0.3 s and 3 after 0.6 s. It stretches the displacement
    // only and leaves m_velocity alone; storing it back would compound the speed-up on each tick.
    const float k = 1.0f + m_elapsed / 0.3f;
    for (int i = first; i <= last; ++i)
    {
        ParticleBase& p = particles[i];
        p.m_age += lifeRate * dt;
        p.m_position = mlVector3DPacked(mlVector3D(p.m_position) + mlVector3D(p.m_velocity) * (dt * k));
    }
}

mlVector3D ovParticleEmitterBehaviour_TurnToDustPhaseThree::InitialVelocityForParticle(const mlVector3D&, uint32_t&,
                                                                                     const mlVector3D& normal, float&)
{
    // The 0.75 taken from z outweighs the 0.5 scale, so even dust from a point facing straight up
    // sinks: 0.5 - 0.75 = -0.25. A point facing straight down gives -1.25.
    return mlVector3D(m_normalScale[0] * normal.x, m_normalScale[1] * normal.y, m_normalScale[2] * normal.z - 0.75f);
}

void ovParticleEmitterBehaviour_TurnToDustPhaseThree::Begin(ovParticleEmitterStem& stem,
                                                           ovSurfaceParticleTestManager::SurfaceParticleObject object,
                                                           spSceneNode& node, int32_t gibSetType, int32_t pointStep)
{
    ovParticleEmitterBehaviour::Begin(stem);
    if (ovSurfaceParticleIterator* iterator = ovCaptureSurfaceIterator(object, &node))
    {
        HideGibSubSets(*iterator, gibSetType);
        iterator->Begin();
        iterator->BuildLocalToWorldTransform(false);
        ovReleaseOnSurfacePoints(stem, *iterator, pointStep, nullptr, false,
                                 [this](ovSurfacePoint& point, float& age) {
                                     return InitialVelocityForParticle(point.m_position, point.m_word,
                                                                       point.m_normal, age);
                                 });
        ovReleaseSurfaceIterator(iterator);
    }
    SetUpBurstStem(stem, 0.8f, 0.1f, 0.1f, c_dustColour, m_texture, ovParticleColorFunction_TurnToDustPhaseThree);
    // The speed-up starts afresh, so a behaviour begun again does not carry on at the last burst's
    // pace.
    m_elapsed = 0.0f;
}

// TurnToDustPhaseThreeConstantColor

void ovParticleEmitterBehaviour_TurnToDustPhaseThreeConstantColor::Update()
{
    // The base Update comes first so that the alpha uses this step's time. The 0.8 is the particle
    // life set in Begin and must change with it: after 0.4 s the stem is at half of m_alpha.
    ovParticleEmitterBehaviour_TurnToDustPhaseThree::Update();
    ovSetStemAlpha(*m_stem, m_alpha * (1.0f - m_elapsed / 0.8f));
}

// MutantBossDrippingGloop

ovParticleEmitterBehaviour_MutantBossDrippingGloop::ovParticleEmitterBehaviour_MutantBossDrippingGloop()
    : m_texture(ovEffectTexture("mutantdrippinggloop"))
{
}

void ovParticleEmitterBehaviour_MutantBossDrippingGloop::Tick(float dt, int first, int last, float lifeRate,
                                                             ParticleBase* particles)
{
    ovParticleTickFunction_ConstantAcceleration(mlVector3D(0.0f, 0.0f, -9.8f), dt, first, last, lifeRate, particles);
}

mlVector3D ovParticleEmitterBehaviour_MutantBossDrippingGloop::InitialVelocityForParticle(
    const mlVector3D&, uint32_t& user, const mlVector3D& normal, const mlVector3D& velocity, float&)
{
    // The squared lengths are compared so that a square root is needed only above the limit, where
    // the length cannot be zero. A surface speed of 100 carries 100 x 0.15 x 60 / 100 = 9, the
    // same as a speed of 60 does.
    const float lengthSquared = velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z;
    mlVector3D carried = velocity * m_surfaceVelocityFactor;
    if (lengthSquared > m_surfaceSpeedLimit * m_surfaceSpeedLimit)
        carried = carried * (m_surfaceSpeedLimit / std::sqrt(lengthSquared));
    // One factor for all three colours keeps the hue and changes the brightness alone; the alpha
    // is left out of it. A draw of 0.5 gives 0.625, turning a red of 255 into 159.
    const float f = 0.25f + 0.75f * ovBehaviourDraw();
    // Unlike PackChannel this does not multiply by 255, since BeginDrips has already scaled
    // m_scaledColor.
    const auto channel = [](float value) { return static_cast<uint32_t>(static_cast<int32_t>(value)) & 0xFFu; };
    user = (channel(m_scaledColor[0]) << 24) | (channel(m_scaledColor[1] * f) << 16) |
           (channel(m_scaledColor[2] * f) << 8) | channel(m_scaledColor[3] * f);
    // On a still surface a point facing along +x cancels the sideways speed and simply drops at 1,
    // while one facing along -x leaves at 6.
    return mlVector3D(-m_sideSpeed, 0.0f, 0.0f) + normal * m_normalSpeed + mlVector3D(0.0f, 0.0f, -m_dropSpeed) +
           carried;
}

template <typename SetTransforms>
void ovParticleEmitterBehaviour_MutantBossDrippingGloop::BeginDrips(
    ovParticleEmitterStem& stem, ovSurfaceParticleTestManager::SurfaceParticleObject object,
    spSceneNode& node, const spColor& colour, SetTransforms setTransforms)
{
    // Filled before the walk because each launch builds its word from these. The 0.4 thins the
    // drips: a full alpha is stored as 102.
    m_scaledColor[0] = 0.4f * colour.a * 255.0f;
    m_scaledColor[1] = colour.r * 255.0f;
    m_scaledColor[2] = colour.g * 255.0f;
    m_scaledColor[3] = colour.b * 255.0f;
    ovParticleEmitterBehaviour::Begin(stem);
    if (ovSurfaceParticleIterator* iterator = ovCaptureSurfaceIterator(object, &node))
    {
        // The transforms go in before the walk, as the point velocities it reads depend on the
        // current and previous pair.
        setTransforms(*iterator);
        iterator->Begin();
        iterator->BuildLocalToWorldTransform(false);
        // The walk's velocity is the movement in one simulation step, so it is scaled to a second
        // before the launch compares it with the speed limit. At 60 steps a second, 0.1 a step
        // becomes 6.
        const float stepsPerSecond = ovSimulationStepsPerSecond();
        ovReleaseOnSurfacePoints(stem, *iterator, 1, nullptr, true, [&](ovSurfacePoint& point, float& age) {
            return InitialVelocityForParticle(point.m_position, point.m_word, point.m_normal,
                                              point.m_velocity * stepsPerSecond, age);
        });
        ovReleaseSurfaceIterator(iterator);
    }
    SetUpBurstStem(stem, 1.0f, 0.4f, 0.5f, spColor(colour.r, colour.g, colour.b, 0.4f * colour.a), m_texture,
                   ovParticleColorFunction_UsePadFadeAlpha2);
}

void ovParticleEmitterBehaviour_MutantBossDrippingGloop::Begin(
    ovParticleEmitterStem& stem, ovSurfaceParticleTestManager::SurfaceParticleObject object,
    spSceneNode& node, const mlTransform* transforms, const mlTransform* previousTransforms,
    int32_t transformCount, const spColor& colour)
{
    BeginDrips(stem, object, node, colour,
               [&](ovSurfaceParticleIterator& iterator)
               {
                   // Both arrays are needed, each with transformCount entries; if either is null
                   // the iterator keeps its own transforms.
                   if (transforms != nullptr && previousTransforms != nullptr)
                       for (int32_t i = 0; i < transformCount; ++i)
                       {
                           iterator.SetLocalToWorld(transforms[i], i);
                           iterator.SetPreviousLocalToWorld(previousTransforms[i], i);
                       }
               });
}

void ovParticleEmitterBehaviour_MutantBossDrippingGloop::Begin(
    ovParticleEmitterStem& stem, ovSurfaceParticleTestManager::SurfaceParticleObject object,
    spSceneNode& node, const ovAttachedSurfaceParticles* carrier, const spColor& colour)
{
    BeginDrips(stem, object, node, colour,
               [carrier](ovSurfaceParticleIterator& iterator)
               {
                   // Without a carrier the iterator keeps its own transforms and the drips are
                   // still released.
                   if (carrier == nullptr)
                       return;
                   for (int i = 0; i < carrier->GetTransformCount(); ++i)
                   {
                       iterator.SetLocalToWorld(carrier->GetCurrentTransform(i), i);
                       iterator.SetPreviousLocalToWorld(carrier->GetPreviousTransform(i), i);
                   }
               });
}
