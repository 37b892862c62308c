#pragma once
// Bursts along a fixed set of pseudo-random directions, derived from a seed through 3D noise: pieces
// fly out from the sparkle's centre (or fall in) over its life while they fade. The line kind draws a
// line per piece, the stretch kinds a streak, the sprite kind a small camera-facing sprite at the tip;
// the hemisphere kind keeps every direction on the local +z side. All draw in the sparkle's local
// frame. The user sets the seed, the count and the other fields after requesting one; a new sparkle
// has seed 0 and count 0 and draws nothing.

#include "game/effects/OV_SparkleBase.h"

#include "support/ML_Vector.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;

// The direction of piece index: the noise at seed + index³, seed + index² and seed + index (unsigned
// arithmetic) against w, as z, y and x, normalised; on the hemisphere z is taken positive.
mlVector3D ovSphereBurstDirection(uint32_t seed, int32_t index, float w, bool hemisphere);

class ovSphereLineSparkle : public ovSparkleBase
{
    SP_DECLARE_TYPE(ovSphereLineSparkle)

public:
    explicit ovSphereLineSparkle(ovSparkleManager* manager);
    ~ovSphereLineSparkle() override = default;

    void UpdateSparkle(float dt) override;
    void Render() override;

    float m_duration = 0.5f;
    float m_radius = 1.0f;
    ovGenericInterfaceReduced_RenderStateBlock* m_stateBlock = nullptr;
    uint32_t m_colour = 0xFFFFFFFFu;
    uint32_t m_seed = 0;
    int32_t m_count = 0;
    bool m_inward = false;
};

class ovSphereStretchSpriteSparkle : public ovSparkleBase
{
    SP_DECLARE_TYPE(ovSphereStretchSpriteSparkle)

public:
    // Length: shrinking (1), else growing (2), else full. Alpha: fading out (4), else in (8), else
    // opaque. Directions wander with the clock (16).
    static constexpr int32_t c_flagShrink = 1;
    static constexpr int32_t c_flagGrow = 2;
    static constexpr int32_t c_flagFadeOut = 4;
    static constexpr int32_t c_flagFadeIn = 8;
    static constexpr int32_t c_flagWander = 16;

    explicit ovSphereStretchSpriteSparkle(ovSparkleManager* manager);
    ~ovSphereStretchSpriteSparkle() override = default;

    void UpdateSparkle(float dt) override;
    void Render() override;

    ovGenericInterfaceReduced_RenderStateBlock* m_stateBlock = nullptr;
    float m_duration = 0.5f;
    float m_radius = 1.0f;
    uint32_t m_seed = 0;
    int32_t m_count = 0;
    int32_t m_flags = 0;
};

class ovSphereSpriteSparkle : public ovSparkleBase
{
    SP_DECLARE_TYPE(ovSphereSpriteSparkle)

public:
    static constexpr float c_spriteSize = 0.1f;

    explicit ovSphereSpriteSparkle(ovSparkleManager* manager);
    ~ovSphereSpriteSparkle() override = default;

    void UpdateSparkle(float dt) override;
    void Render() override;

    ovGenericInterfaceReduced_RenderStateBlock* m_stateBlock = nullptr;
    float m_duration = 0.5f;
    float m_radius = 1.0f;
    uint32_t m_seed = 0;
    int32_t m_count = 0;
    bool m_inward = false;
};

class ovHemiSphereStretchSpriteSparkle : public ovSparkleBase
{
    SP_DECLARE_TYPE(ovHemiSphereStretchSpriteSparkle)

public:
    explicit ovHemiSphereStretchSpriteSparkle(ovSparkleManager* manager);
    ~ovHemiSphereStretchSpriteSparkle() override = default;

    void UpdateSparkle(float dt) override;
    void Render() override;

    ovGenericInterfaceReduced_RenderStateBlock* m_stateBlock = nullptr;
    float m_duration = 0.5f;
    float m_radius = 1.0f;
    uint32_t m_seed = 0;
    int32_t m_count = 0;
    bool m_inward = false;
};
