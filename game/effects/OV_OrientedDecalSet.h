#pragma once
// Oriented decal sets: one long-lived scheduled object per kind of mark (laser, ray and plasma
// burns, slime splats, gloopy footprints) holding a fixed array of flat square decals on surfaces.
// The material attachment archive makes one set of each kind when a level starts. Here the sets as
// far as their settings and Begin.

#include "game/particles/OV_ScheduledObjectArchive.h"

#include "support/ML_Vector.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;

class ovOrientedDecalSet : public ovScheduledObject
{
public:
    // One mark: a centre, two half-extent axes in world space, its birth on the set's clock and a
    // 0xAARRGGBB colour.
    struct Decal
    {
        mlVector3D m_centre;
        mlVector3D m_axisA;
        mlVector3D m_axisB;
        float m_birthTime;
        uint32_t m_color;
    };

    // Room for capacity decals, made once (zero vectors, birth 0, white); alpha scale 1, every new
    // decal kept when full, two-slot steps, lifetime 10 s, no state block.
    explicit ovOrientedDecalSet(int capacity);
    ~ovOrientedDecalSet() override;

    // Active, with every decal forgotten and the clock at 0.
    void Begin();

    float GetTime() const { return m_clock; }
    float GetDecalLifeTime() const { return m_decalLifeTime; }
    void SetDecalLifeTime(float lifeTime) { m_decalLifeTime = lifeTime; }
    void SetStateBlock(ovGenericInterfaceReduced_RenderStateBlock* block) { m_stateBlock = block; }

    int GetCapacity() const { return m_capacity; }
    int GetUsedCount() const { return m_usedCount; }
    float GetAlphaScale() const { return m_alphaScale; }
    float GetKeepWhenFullChance() const { return m_keepWhenFullChance; }
    float GetSingleStepChance() const { return m_singleStepChance; }

protected:
    void SetFillRules(float alphaScale, float keepWhenFullChance, float singleStepChance)
    {
        m_alphaScale = alphaScale;
        m_keepWhenFullChance = keepWhenFullChance;
        m_singleStepChance = singleStepChance;
    }

private:
    Decal* m_decals;
    int32_t m_usedCount = 0;
    int32_t m_lastIndex = 0;
    float m_alphaScale = 1.0f;
    float m_keepWhenFullChance = 1.0f;
    float m_singleStepChance = 0.0f;
    int32_t m_capacity;
    float m_clock = 0.0f;
    float m_decalLifeTime = 10.0f;
    ovGenericInterfaceReduced_RenderStateBlock* m_stateBlock = nullptr;
};

// Laser scorch marks: 100 decals, half of the new ones kept when full.
class ovParticleEmitterBehaviour_LaserBurnSet : public ovOrientedDecalSet
{
public:
    ovParticleEmitterBehaviour_LaserBurnSet() : ovParticleEmitterBehaviour_LaserBurnSet(100) {}
    ~ovParticleEmitterBehaviour_LaserBurnSet() override = default;

    // A new set, added to the scheduled-object archive as a floating object and begun.
    static ovScheduledObject* CreateMaterialAttachment();
    // Lays one burn mark at the position facing the normal, of the half size; nothing yet.
    virtual void Burn(const mlVector3D& position, const mlVector3D& normal, float size);

protected:
    explicit ovParticleEmitterBehaviour_LaserBurnSet(int capacity);
};

// The mutant boss's eye-ray scorch marks: a laser burn set of 1,000 decals.
class ovParticleEmitterBehaviour_MutantBossRayBurnSet : public ovParticleEmitterBehaviour_LaserBurnSet
{
public:
    ovParticleEmitterBehaviour_MutantBossRayBurnSet() : ovParticleEmitterBehaviour_LaserBurnSet(1000) {}
    ~ovParticleEmitterBehaviour_MutantBossRayBurnSet() override = default;

    static ovScheduledObject* CreateMaterialAttachment();
};

// Plasma burns: 100 additive decals at half alpha.
class ovParticleEmitterBehaviour_PlasmaBurnSet : public ovOrientedDecalSet
{
public:
    ovParticleEmitterBehaviour_PlasmaBurnSet();
    ~ovParticleEmitterBehaviour_PlasmaBurnSet() override = default;

    static ovScheduledObject* CreateMaterialAttachment();
};

// Slime splats: 200 decals at half alpha.
class ovParticleEmitterBehaviour_SlimeSplatterSet : public ovOrientedDecalSet
{
public:
    ovParticleEmitterBehaviour_SlimeSplatterSet();
    ~ovParticleEmitterBehaviour_SlimeSplatterSet() override = default;

    static ovScheduledObject* CreateMaterialAttachment();
};

// Footprints laid along the foot, each a square of twice the half size.
class ovFootstepAttachment : public ovOrientedDecalSet
{
public:
    ovFootstepAttachment(int capacity, float footprintHalfSize);
    ~ovFootstepAttachment() override = default;

    float GetFootprintHalfSize() const { return m_footprintHalfSize; }

private:
    float m_footprintHalfSize;
};

// Gloopy footprints: 30 decals of half size 0.14 that fade in 3 s.
class ovGloopFootstepAttachment : public ovFootstepAttachment
{
public:
    ovGloopFootstepAttachment();
    ~ovGloopFootstepAttachment() override = default;

    static ovScheduledObject* CreateMaterialAttachment();
};
