#pragma once
// Oriented decal sets: one long-lived scheduled object per kind of mark (laser, ray and plasma
// burns, slime splats, gloopy footprints) holding a fixed array of flat square decals on surfaces.
// The material attachment archive makes one set of each kind when a level starts; each set is
// updated and drawn every frame, its decals fading out over the set's decal lifetime. When the array
// is full, a new decal overwrites an old one in a randomised order.

#include "game/particles/OV_ScheduledObjectArchive.h"

#include "render/device/SP_RenderDevice.h"

#include "support/ML_Vector.h"

#include <cstdint>
#include <memory>

class ovGenericInterfaceReduced_RenderStateBlock;
class spColor;
class spTexture;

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
    // Advances the clock by the game's step.
    void Update() override;
    // The live decals as one batch of quads with the set's block, depth write off; alpha
    // 255 x alpha scale x (1 - t^2) at t = age / lifetime. Faded decals at the end of the array are
    // given up.
    void Render() override;
    // Stores a copy: the next unused entry, or when full (and kept by the keep-when-full chance) the
    // entry one or two past the last written, wrapping.
    void AddDecal(const Decal& decal);

    float GetTime() const { return m_clock; }
    float GetDecalLifeTime() const { return m_decalLifeTime; }
    void SetDecalLifeTime(float lifeTime) { m_decalLifeTime = lifeTime; }
    void SetStateBlock(ovGenericInterfaceReduced_RenderStateBlock* block) { m_stateBlock = block; }

    int GetCapacity() const { return m_capacity; }
    int GetUsedCount() const { return m_usedCount; }
    int GetLastIndex() const { return m_lastIndex; }
    const Decal& GetDecal(int index) const { return m_decals[index]; }
    ovGenericInterfaceReduced_RenderStateBlock* GetStateBlock() const { return m_stateBlock; }
    float GetAlphaScale() const { return m_alphaScale; }
    float GetKeepWhenFullChance() const { return m_keepWhenFullChance; }
    float GetSingleStepChance() const { return m_singleStepChance; }

protected:
    // Render's drawing; with flicker each decal's alpha is also scaled by 0.5 + 0.5 r every frame.
    void RenderDecals(bool flicker);
    Decal& DecalAt(int index) { return m_decals[index]; }
    // The decals' centre x, entry by entry, padded to whole groups of four, which searches by x read at
    // a time. Entries from the used count on hold stale values.
    const float* CentreXs() const { return m_centreXs.get(); }
    // The set's own block: the texture, the blend mode, bilinear filtering, modulate, depth test on
    // and depth write off; kept and handed to SetStateBlock.
    void BuildStateBlock(spTexture* texture, spPixelBlendMode pixelBlendMode);

    void SetFillRules(float alphaScale, float keepWhenFullChance, float singleStepChance)
    {
        m_alphaScale = alphaScale;
        m_keepWhenFullChance = keepWhenFullChance;
        m_singleStepChance = singleStepChance;
    }

private:
    Decal* m_decals;
    std::unique_ptr<float[]> m_centreXs;
    int32_t m_usedCount = 0;
    int32_t m_lastIndex = 0;
    float m_alphaScale = 1.0f;
    float m_keepWhenFullChance = 1.0f;
    float m_singleStepChance = 0.0f;
    int32_t m_capacity;
    float m_clock = 0.0f;
    float m_decalLifeTime = 10.0f;
    ovGenericInterfaceReduced_RenderStateBlock* m_stateBlock = nullptr;
    // Built by the kinds of set, which draw with it.
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_ownStateBlock;
};

// Laser scorch marks: 100 decals, half of the new ones kept when full.
class ovParticleEmitterBehaviour_LaserBurnSet : public ovOrientedDecalSet
{
public:
    ovParticleEmitterBehaviour_LaserBurnSet() : ovParticleEmitterBehaviour_LaserBurnSet(100) {}
    ~ovParticleEmitterBehaviour_LaserBurnSet() override = default;

    // A new set, added to the scheduled-object archive as a floating object and begun.
    static ovScheduledObject* CreateMaterialAttachment();
    // Lays one white burn mark at the position, flat on the plane of the normal, of the half size,
    // turned by a random angle.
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
    // The base drawing, every decal's alpha flickering by 0.5 + 0.5 r each frame.
    void Render() override;
};

// Slime splats: 200 decals at half alpha.
class ovParticleEmitterBehaviour_SlimeSplatterSet : public ovOrientedDecalSet
{
public:
    ovParticleEmitterBehaviour_SlimeSplatterSet();
    ~ovParticleEmitterBehaviour_SlimeSplatterSet() override = default;

    static ovScheduledObject* CreateMaterialAttachment();
    // Throws a splat of radius 0.3 x size flat on the plane of the normal (the splat sound at times).
    // With merge, a splat within reach of the nearest entry grows that entry (to a radius of at most
    // 1.25), halves its age and averages its colour; otherwise a new decal with alpha byte 0. A size of
    // 0 or less throws nothing.
    void Splatter(const mlVector3D& position, const mlVector3D& normal, const spColor& colour, float size,
                  bool merge);
    // 1 with the colour word of the first live splat under the position (within 0.25 in height and
    // inside its disc), else 0 with the colour unchanged.
    float AmountOfSplatterUnderfoot(const mlVector3D& position, uint32_t& colour) const;

private:
    // The entry a merging splat at the position falls to: the first of the nearest among entry 0 and
    // the entries whose centres lie within reach of it in x; its squared distance in distanceSquared.
    int NearestWithinReachInX(const mlVector3D& position, float reach, float& distanceSquared) const;
};

// Footprints laid along the foot, each a square of twice the half size.
class ovFootstepAttachment : public ovOrientedDecalSet
{
public:
    ovFootstepAttachment(int capacity, float footprintHalfSize);
    ~ovFootstepAttachment() override = default;

    float GetFootprintHalfSize() const { return m_footprintHalfSize; }
    // One footprint at the position, its length along the foot's forward direction, in the colour's
    // red, green and blue.
    void AddFootstep(const mlVector3D& position, const mlVector3D& forward, const mlVector3D& up,
                     uint32_t colour);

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
