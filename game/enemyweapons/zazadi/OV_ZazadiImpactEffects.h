#pragma once
// The Zazadi family's pooled impact effects: the boss's bolt hitting a character (a pulsing crown, a
// star of streaks and a red flare) or the world (four tilted scrolling rings), the little Zazadi's
// blow (a tilted shockwave ring; sixteen points orbiting on fading sprite trails), and an animated
// electric strip through twelve points. Each is begun and forgotten; it ends itself.

#include "game/effects/OV_ConcentricRings.h"
#include "game/effects/OV_SphericalTrailParticles.h"
#include "game/particles/OV_ScheduledObjectArchive.h"

#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>
#include <memory>

class ovGenericInterfaceReduced_RenderStateBlock;

// The effects' sprite block on the named texture: additive, bilinear, modulated, depth write off.
std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> ovZazadiSpriteBlock(const char* texture);

class ovZazadiBoltCreatureImpact : public ovScheduledObject
{
public:
    static constexpr int c_sprites = 32;
    static constexpr float c_lifetime = 3.0f;
    static constexpr float c_crownTime = 0.75f;
    static constexpr float c_streakTime = 0.4f;
    static constexpr float c_flareTime = 0.5f;

    // Blocks on "zazadiglowring", "zazadiareaeffectstreak" and "lensflare".
    ovZazadiBoltCreatureImpact();
    ~ovZazadiBoltCreatureImpact() override;

    static ovScheduledObject* CreationMethod();

    // At the position; the orientation is not used.
    void Begin(const mlVector3D& position, const mlQuaternion& orientation);
    // Ages; ends past three seconds.
    void Update() override;
    // The crown for 0.75 s, the streak star for 0.4 s (fatal without a rendering info) and the flare
    // for 0.5 s; the same sprites and streaks every frame.
    void Render() override;

    float GetTime() const { return m_time; }
    const mlVector3D& GetPosition() const { return m_position; }

private:
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_glowRingBlock;
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_streakBlock;
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_flareBlock;
    float m_time = 0.0f;
    mlVector3D m_position{0.0f, 0.0f, 0.0f};
};

class ovZazadiBoltImpactRings : public ovConcentricRings
{
public:
    static constexpr int c_rings = 4;
    static constexpr float c_duration = 0.5f;

    // Four rings of radius 0.4 and 12 segments on "zazadiboltimpactrings".
    ovZazadiBoltImpactRings();
    ~ovZazadiBoltImpactRings() override;

    static ovScheduledObject* CreationMethod();

    // At the position in the plane of the surface normal; the texture repeats five times round.
    void Begin(const mlVector3D& position, const mlVector3D& normal);
    // Bands growing as the fourth root of the time, alpha falling from 63; ends past half a second.
    void Update() override;
    // The rings point-sampled; the default filter mode afterwards.
    void Render() override;

    float GetTime() const { return m_time; }

private:
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_ownBlock;
    float m_time = 0.0f;
};

class ovLilZazadiExplosionShockwaveRing : public ovConcentricRings
{
public:
    // One ring of 20 segments on "shockblast".
    ovLilZazadiExplosionShockwaveRing();
    ~ovLilZazadiExplosionShockwaveRing() override;

    static ovScheduledObject* CreationMethod();

    // At the position, slightly tilted at random, growing to a random radius of 2.5 to 3.0 in 0.75 s.
    void Begin(const mlVector3D& position);
    // Widens, turning from white to red, alpha peaking at 76 half way; ends past its duration.
    void Update() override;

    float GetTime() const { return m_time; }
    float GetDuration() const { return m_duration; }
    float GetMaximumRadius() const { return m_maximumRadius; }

private:
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_ownBlock;
    float m_time = 0.0f;
    float m_duration = 0.0f;
    float m_maximumRadius = 0.0f;
};

class ovLilZazadiExplosion2SphericalTrailParticles : public ovSphericalTrailParticles
{
public:
    static constexpr int c_particles = 16;
    static constexpr int c_nodes = 8;

    // Sixteen particles on "haloparticle".
    ovLilZazadiExplosion2SphericalTrailParticles();
    ~ovLilZazadiExplosion2SphericalTrailParticles() override;

    static ovScheduledObject* CreationMethod();

    // Sixteen points on random orbits 0.45 to 0.6 from the position, for 1.5 s.
    void Begin(const mlVector3D& position);
    // Ages; ends past the duration.
    void Update() override;
    // A sprite at each of eight trail nodes of every active particle, shrinking to nothing at the end.
    void Render() override;

    float GetDuration() const { return m_duration; }
    float GetNodeOffset(int j) const { return m_nodeOffsets[j]; }
    float GetNodeSize(int j) const { return m_nodeSizes[j]; }

private:
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_ownBlock;
    float m_nodeOffsets[c_nodes] = {};
    float m_nodeSizes[c_nodes] = {};
    float m_duration = 0.0f;
};

// Nothing in the game starts one: a starter fills its points, colours, half width and duration, then
// calls the base Begin.
class ovZazadiSimpleIndependentLightingStreamSegment : public ovScheduledObject
{
public:
    static constexpr int c_points = 12;

    struct StreamPoint
    {
        mlVector3D m_start;
        mlVector3D m_end;
        mlVector3D m_axis;
    };

    // Blocks on "ZazadiElectricity02" (A) and "ZazadiElectricity01" (B); black, no width, 1 s.
    ovZazadiSimpleIndependentLightingStreamSegment();
    ~ovZazadiSimpleIndependentLightingStreamSegment() override;

    static ovScheduledObject* CreationMethod();

    // Ages; ends past the duration.
    void Update() override;
    // One strip through the twelve points moved from start to end over the duration, a quarter row of
    // the texture a frame at 30 frames a second, block B for the last three of every eight frames
    // (fatal without a rendering info). Leaves the texture wrapping.
    void Render() override;

    // The texture row of a frame (-1 to 3) and whether it takes block B.
    static int32_t TextureRow(int32_t frame);
    static bool UsesBlockB(int32_t frame);

    StreamPoint m_points[c_points] = {};
    spColor m_baseColour{0.0f, 0.0f, 0.0f, 0.0f};
    spColor m_colourSlope{0.0f, 0.0f, 0.0f, 0.0f};
    spColor m_colourCurve{0.0f, 0.0f, 0.0f, 0.0f};
    float m_halfWidth = 0.0f;
    float m_duration = 1.0f;
    float m_time = 0.0f;

    const ovGenericInterfaceReduced_RenderStateBlock* GetBlockA() const { return m_blockA.get(); }
    const ovGenericInterfaceReduced_RenderStateBlock* GetBlockB() const { return m_blockB.get(); }

private:
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_blockA;
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_blockB;
};
