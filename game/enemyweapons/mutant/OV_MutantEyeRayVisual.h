#pragma once
// The beam of the Mutant's eye ray: four coloured cylinders from the eye to the end point that swell
// at the start of a shot, 128 small particles rushing along the beam, three glow sprites at the end
// point and a disc laid on the struck surface. The ray feeds it the end point, the surface normal and
// the beam's length every step and calls its Update; the projectile machinery draws it.

#include "game/weapons/OV_WeaponVisualBase.h"

#include "support/ML_Vector.h"

#include <cstdint>
#include <memory>

class ovGenericInterfaceReduced_RenderStateBlock;

class ovMutantEyeRayVisual : public ovWeaponVisualBase
{
public:
    static constexpr int32_t c_particleCount = 128;
    static constexpr int32_t c_maximumRebirths = 20;
    static constexpr float c_fullLength = 30.0f;
    static constexpr int32_t c_discSegments = 14;
    static constexpr float c_discRadius = 0.8f;
    static constexpr float c_discLift = 0.01f;
    static constexpr uint32_t c_particleNativeColour = 0x267F7F7Fu;
    static constexpr float c_particleSize = 0.025f;
    static constexpr float c_particleSpread = 0.2f;

    struct Particle
    {
        float m_x;
        float m_y;
        float m_birthTime;
        float m_speed;
    };

    // Its three blocks built; every particle dead.
    ovMutantEyeRayVisual();
    ~ovMutantEyeRayVisual() override;

    // State, time and fade time 0; every particle dead; beam widths 1, terminator alphas 0.3.
    void Reset();
    // One step of the game's step time: particles past the beam's end or dead are born again (none
    // while the length is 0), then the per-step width and alpha factors are drawn.
    void Update();
    // The beam from start to the end point; the orientation is not used.
    void Render(const mlVector3D& start, const mlQuaternion& orientation) const override;
    ovWeaponVisualStaticData* GetStaticStruct() override { return nullptr; }
    ovWeaponVisualTraitsBase* GetTraitStruct() override { return nullptr; }
    // Offset zero, radius 0.1: the ray places its own collision box.
    void CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius) override;

    // The width factor of the cylinders at time t: 5 falling to 1 between 0.1 s and 0.6 s, else 1.
    static float Pulse(float t);
    // The disc's rim point for the ring offset w: where the line through start + w and end + w
    // crosses the plane of the normal through the end point, or end + w when it does not cross inside
    // (a line parallel to the plane included).
    static mlVector3D RimPoint(const mlVector3D& start, const mlVector3D& end, const mlVector3D& normal,
                               const mlVector3D& w);

    void SetEndPoint(const mlVector3D& point) { m_endPoint = point; }
    void SetEndNormal(const mlVector3D& normal) { m_endNormal = normal; }
    void SetLength(float length) { m_length = length; }
    const mlVector3D& GetEndPoint() const { return m_endPoint; }
    const mlVector3D& GetEndNormal() const { return m_endNormal; }
    float GetLength() const { return m_length; }
    float GetTime() const { return m_time; }
    const Particle& GetParticle(int32_t i) const { return m_particles[i]; }
    float GetBeamWidth(int32_t i) const { return m_beamWidths[i]; }
    float GetTerminatorAlpha(int32_t i) const { return m_terminatorAlphas[i]; }
    // The particles reborn in the last Update.
    int32_t GetRebirthCount() const { return m_rebirths; }

private:
    void RenderParticles(const mlVector3D& start) const;
    void RenderTerminator(float pulse) const;
    void RenderDisc(const mlVector3D& start) const;

    mlVector3D m_endPoint{0.0f, 0.0f, 0.0f};
    mlVector3D m_endNormal{0.0f, 0.0f, 0.0f};
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_beamBlock;
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_particleBlock;
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_terminatorBlock;
    float m_time = 0.0f;
    float m_length = 0.0f;
    float m_fadeTime = 0.0f;
    int32_t m_state = 0;
    float m_beamWidths[4];
    float m_terminatorAlphas[3];
    Particle m_particles[c_particleCount];
    int32_t m_rebirths = 0;
};
