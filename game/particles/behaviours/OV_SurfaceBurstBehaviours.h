#pragma once
// Bursts from the points of a creature's surface-particle set, every particle released at once in
// Begin and launched from its point: the gloop geyser of a death explosion (graphics events 60, 61),
// the body turning to dust (63, 64) and the mutant boss's dripping gloop (107). The walk over the set
// is shared with the gloop surface explosions.

#include "game/particles/OV_GenericBehaviours.h"
#include "game/particles/OV_ParticleEmitterStem.h"
#include "game/particles/OV_SurfaceParticleTestManager.h"

#include "support/ML_Transform.h"
#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

class ovAttachedSurfaceParticles;
class spSceneNode;
class spTexture;

// An iterator of the kind on the node from the test manager; null without a manager or a free one.
ovSurfaceParticleIterator* ovCaptureSurfaceIterator(int32_t kind, spSceneNode* node);
// Gives the iterator back to the test manager (nothing for null) and clears the pointer.
void ovReleaseSurfaceIterator(ovSurfaceParticleIterator*& iterator);

// The stem's "Color" with the alpha changed.
void ovSetStemAlpha(ovParticleEmitterStem& stem, float alpha);

// The point read by a surface walk, in world space; the velocity only for walks that ask for it.
struct ovSurfacePoint
{
    mlVector3D m_position;
    uint32_t m_word = 0;
    mlVector3D m_normal;
    mlVector3D m_velocity;
};

// Releases one particle on the stem per visited point of a begun iterator, from its current point:
// launch (point, age) gives the velocity and may change the word and the age. After each release the
// walk stops once the count plus one reaches the stem's enabled count, else steps `step` points on
// (stopping early at the end; 0 or less stays). A transform, when given, moves position and normal.
// Returns the particles released.
template <typename Launch>
int32_t ovReleaseOnSurfacePoints(ovParticleEmitterStem& stem, ovSurfaceParticleIterator& iterator, int32_t step,
                                 const mlTransform* transform, bool withVelocity, Launch&& launch)
{
    int32_t count = 0;
    const int32_t enabled = stem.GetEnabledParticleCount();
    while (!iterator.IsEnd())
    {
        ovSurfacePoint point;
        if (withVelocity)
            iterator.GetDataInWorldSpaceWithVelocity(point.m_position, point.m_word, point.m_normal, point.m_velocity);
        else
            iterator.GetDataInWorldSpace(point.m_position, point.m_word, point.m_normal);
        if (transform != nullptr)
        {
            point.m_position = transform->TransformPoint(point.m_position);
            point.m_normal = transform->TransformVector(point.m_normal);
        }
        float age = 0.0f;
        const mlVector3D velocity = launch(point, age);
        stem.ReleaseParticle(point.m_position, velocity, static_cast<int32_t>(point.m_word), age);
        ++count;
        if (count + 1 >= enabled)
            break;
        for (int32_t i = 0; i < step; ++i)
            if (!iterator.Next())
                break;
    }
    return count;
}

// Graphics event 60: the first phase of a gloop geyser, strands thrown up from every fourth point.
class ovParticleEmitterBehaviour_GeyserGloopExplosionPhaseOne : public ovParticleEmitterBehaviour_SurfaceNormal
{
public:
    // The texture "gloopstrand".
    ovParticleEmitterBehaviour_GeyserGloopExplosionPhaseOne();

    // 250 particles (at least 250) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {250, 250, ovParticleEmitterType_Standard}; }
    // Gravity of 4.9 downwards.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;
    // Along the normal at m_minNormalSpeed to m_maxNormalSpeed plus m_baseVelocity; the word one of the
    // four pad colours.
    mlVector3D InitialVelocityForParticle(const mlVector3D& position, uint32_t& user, const mlVector3D& normal,
                                          float& age) override;

    // The burst on the kind's set on the node in the colour's four shades; gib set type 9 hides no
    // sub-set, another hides its gibs' sub-sets.
    void Begin(ovParticleEmitterStem& stem, ovSurfaceParticleTestManager::SurfaceParticleObject object,
               spSceneNode& node, const spColor& colour, const mlVector3D& velocity, int32_t gibSetType);

    spTexture* m_texture = nullptr;
    uint32_t m_padColors[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    int32_t m_pointStep = 4;
    float m_minNormalSpeed = 0.25f;
    float m_maxNormalSpeed = 0.9f;
    float m_upSpeed = 2.0f;
    float m_carryFactor = 1.0f;
    mlVector3D m_baseVelocity{0.0f, 0.0f, 0.0f};
};

// Graphics event 61: a sparser, faster geyser (its pool builder sets the constants).
class ovParticleEmitterBehaviour_GeyserGloopExplosionPhaseOne2 : public ovParticleEmitterBehaviour_GeyserGloopExplosionPhaseOne
{
public:
    // Every tenth point, 1.75 to 2.5 along the normal, none of the given velocity.
    ovParticleEmitterBehaviour_GeyserGloopExplosionPhaseOne2();

    // 100 particles (at least 100) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {100, 100, ovParticleEmitterType_Standard}; }
};

// Graphics event 63: the body falling apart into dust drifting out and sinking, faster and faster.
class ovParticleEmitterBehaviour_TurnToDustPhaseThree : public ovParticleEmitterBehaviour_SurfaceNormal
{
public:
    // The texture "dottyparticle2".
    ovParticleEmitterBehaviour_TurnToDustPhaseThree();

    // 1000 particles (at least 1000) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {1000, 1000, ovParticleEmitterType_Standard}; }
    // Counts the time.
    void Update() override;
    // Straight along the velocity, sped up by 1 + elapsed / 0.3.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;
    // (0.8 nx, 0.8 ny, 0.5 nz - 0.75); the point's own colour.
    mlVector3D InitialVelocityForParticle(const mlVector3D& position, uint32_t& user, const mlVector3D& normal,
                                          float& age) override;

    // The dust on every pointStep-th point of the kind's set on the node, the gibs' sub-sets hidden
    // unless the type is 9.
    void Begin(ovParticleEmitterStem& stem, ovSurfaceParticleTestManager::SurfaceParticleObject object,
               spSceneNode& node, int32_t gibSetType, int32_t pointStep);

    spTexture* m_texture = nullptr;
    float m_normalScale[3] = {0.8f, 0.8f, 0.5f};
    float m_elapsed = 0.0f;
};

// Graphics event 64: the dust with the emitter's alpha fading out over the particles' life.
class ovParticleEmitterBehaviour_TurnToDustPhaseThreeConstantColor : public ovParticleEmitterBehaviour_TurnToDustPhaseThree
{
public:
    // 250 particles (at least 250) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {250, 250, ovParticleEmitterType_Standard}; }
    // The time, then the emitter alpha m_alpha (1 - elapsed / 0.8).
    void Update() override;

    float m_alpha = 1.0f;
};

// Graphics event 107: gloop thrown off the mutant boss's moving body.
class ovParticleEmitterBehaviour_MutantBossDrippingGloop : public ovParticleEmitterBehaviour_SurfaceVelocityAndNormal
{
public:
    // The texture "mutantdrippinggloop".
    ovParticleEmitterBehaviour_MutantBossDrippingGloop();

    // 1000 particles (at least 1000) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {1000, 1000, ovParticleEmitterType_Standard}; }
    // Gravity of 9.8 downwards.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;
    // Back along x, out along the normal, down, plus a share of the surface's own motion (its length
    // capped first); the word the drip colour in a random shade.
    mlVector3D InitialVelocityForParticle(const mlVector3D& position, uint32_t& user, const mlVector3D& normal,
                                          const mlVector3D& velocity, float& age) override;

    // The drips from every point of the kind's set on the node. The body's transforms, when given
    // (count of each, current and previous), replace the iterator's so the points' motion is the
    // body's.
    void Begin(ovParticleEmitterStem& stem, ovSurfaceParticleTestManager::SurfaceParticleObject object,
               spSceneNode& node, const mlTransform* transforms, const mlTransform* previousTransforms,
               int32_t transformCount, const spColor& colour);
    // The same, the body's transforms those the attached surface particles follow (none when null).
    void Begin(ovParticleEmitterStem& stem, ovSurfaceParticleTestManager::SurfaceParticleObject object,
               spSceneNode& node, const ovAttachedSurfaceParticles* carrier, const spColor& colour);

    spTexture* m_texture = nullptr;
    float m_scaledColor[4] = {255.0f, 255.0f, 255.0f, 255.0f}; // alpha, red, green, blue
    float m_sideSpeed = 3.0f;
    float m_normalSpeed = 3.0f;
    float m_dropSpeed = 1.0f;
    float m_surfaceVelocityFactor = 0.15f;
    float m_surfaceSpeedLimit = 60.0f;

private:
    // The drips, setTransforms(iterator) placing the body's transforms before the walk.
    template <typename SetTransforms>
    void BeginDrips(ovParticleEmitterStem& stem, ovSurfaceParticleTestManager::SurfaceParticleObject object,
                    spSceneNode& node, const spColor& colour, SetTransforms setTransforms);
};
