#pragma once
// The two effects of a figure arriving through the teleporter, pooled in the scheduled-object archive:
// three translucent bands of scrolling clouds standing round the arrival point for 1.5 s, and sparks
// streaming in onto points of the arriving model's surface for 1.5 s, then glowing there while they
// fade for 0.6 s more. The sparks' points come from an iterator lent by the surface-particle test
// manager for the effect's life.

#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/particles/OV_SurfaceParticleTestManager.h"

#include "render/device/SP_RenderDevice.h"

#include "support/ML_Vector.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;
class ovSurfaceParticleIterator;
class spSceneNode;

class ovPortalTeleportInBase : public ovScheduledObject
{
public:
    static constexpr int c_bandCount = 3;
    static constexpr int c_bandSegments = 32;
    static constexpr int c_bandVertexCount = 2 * c_bandSegments + 2;

    // Builds the block for the texture "explicitclouds".
    ovPortalTeleportInBase();
    ~ovPortalTeleportInBase() override;

    static ovScheduledObject* CreationMethod();

    // Starts the bands round the point, for 1.5 s.
    void Begin(const mlVector3D& position);
    // Ends on the first step past the duration.
    void Update() override;
    // The three bands, each one triangle strip.
    void Render() override;

    // A band's 66 vertices as drawn now (band 0 to 2): bottom and top in turns, the first pair again
    // at the end with its u one repeat further.
    void BuildBand(int band, spPrimitiveVertex* vertices) const;
    // A band's bottom colour now, packed (alpha in the top byte, then red, green, blue).
    uint32_t BandColour(int band) const;

    const mlVector3D& GetPosition() const { return m_position; }
    float GetTime() const { return m_time; }
    float GetDuration() const { return m_duration; }
    const ovGenericInterfaceReduced_RenderStateBlock* GetStateBlock() const { return m_stateBlock; }

private:
    ovGenericInterfaceReduced_RenderStateBlock* m_stateBlock = nullptr;
    mlVector3D m_position{0.0f, 0.0f, 0.0f};
    float m_time = 0.0f;
    float m_duration = 0.0f;
};

class ovPortalTeleportIn : public ovScheduledObject
{
public:
    static constexpr int32_t c_maxParticles = 300;
    static constexpr int32_t c_releasePerUpdate = 20;

    // One spark in cylindrical coordinates round the vertical axis through the centre: where it lands
    // (height, angle from +x towards +y in 0 to 2 pi, radius), how fast each coordinate runs towards
    // it, and when it was released and lands.
    struct PortalParticle
    {
        float height;
        float angle;
        float radius;
        float heightSpeed;
        float angularSpeed;
        float radialSpeed;
        float birthTime;
        float deathTime;
    };

    // Builds the block for the texture "portalteleportin".
    ovPortalTeleportIn();
    // Gives back an iterator still held.
    ~ovPortalTeleportIn() override;

    static ovScheduledObject* CreationMethod();

    // Starts on the model of the node, its points from the object's set; ends at once when no
    // iterator can be captured.
    void Begin(ovSurfaceParticleTestManager::SurfaceParticleObject object, spSceneNode* node);
    // Releases up to 20 sparks a step (300 at most) and replaces landed ones while the release
    // phase lasts; ends on the first step past the duration.
    void Update() override;
    // Sparks in flight, or glowing on their points while fading.
    void Render() override;
    // Ends and gives the iterator back.
    void End() override;

    // A new spark towards a random point of the surface, slower the later in the release phase.
    PortalParticle ReleaseParticle();

    // Where a spark is drawn now: on its way in the release phase, on its point afterwards.
    mlVector3D ParticlePosition(const PortalParticle& particle) const;
    // The alpha byte of the fading glow now.
    uint32_t FadingAlpha() const;

    const mlVector3D& GetCentre() const { return m_centre; }
    float GetTime() const { return m_time; }
    float GetReleaseDuration() const { return m_releaseDuration; }
    float GetDuration() const { return m_duration; }
    float GetFlicker() const { return m_flicker; }
    uint32_t GetRenderSeed() const { return m_renderSeed; }
    int32_t GetParticleCount() const { return m_particleCount; }
    const PortalParticle& GetParticle(int32_t index) const { return m_particles[index]; }
    const ovSurfaceParticleIterator* GetIterator() const { return m_iterator; }
    const ovGenericInterfaceReduced_RenderStateBlock* GetStateBlock() const { return m_stateBlock; }

private:
    bool InReleasePhase() const { return m_time < m_releaseDuration; }

    ovGenericInterfaceReduced_RenderStateBlock* m_stateBlock = nullptr;
    float m_time = 0.0f;
    mlVector3D m_centre{0.0f, 0.0f, 0.0f};
    PortalParticle m_particles[c_maxParticles] = {};
    int32_t m_particleCount = 0;
    float m_releaseDuration = 0.0f;
    float m_duration = 0.0f;
    float m_flicker = 1.0f;
    uint32_t m_renderSeed = 0;
    ovSurfaceParticleIterator* m_iterator = nullptr; // lent by the test manager
};
