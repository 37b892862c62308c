#pragma once
// The glow of a queen tentacle charging up: edge glows over each of its meshes that brighten with the
// progress and fade after it, a character glow over the whole tentacle, energy sucks drawn into every
// mesh, and a blue light added to the scene through the lighting's illumination geometry of domain 32,
// shared by every tentacle (the brightest of them wins each frame).

#include "game/materials/OV_DynamicLightingControl.h"

#include "support/SP_Color.h"

#include <vector>

class ovEnergySuckCharacterGlow;
class ovGeometricEnergySuck;
class spSceneNode;

class ovTentaclePowerupIlluminationGeometryBehaviour : public ovDynamicLightAmbienceBehaviour
{
public:
    static constexpr int c_domain = 32;

    ovTentaclePowerupIlluminationGeometryBehaviour();
    ~ovTentaclePowerupIlluminationGeometryBehaviour() override;

    // A new frame: the next colour applied replaces the old one.
    void Update() override { m_fresh = true; }
    const spColor& GetColor() const override { return m_colour; }
    float GetFactor() const override { return 1.0f; }

    // The first colour of a frame is taken whole; later ones raise red, green and blue to the larger.
    void ApplyColour(const spColor& colour);
    bool IsFresh() const { return m_fresh; }

    // The behaviour of domain 32 when it is of this class, else null.
    static ovTentaclePowerupIlluminationGeometryBehaviour* Find();

private:
    spColor m_colour{0.0f, 0.0f, 0.0f, 0.0f};
    bool m_fresh = true;

    // The one made (the lighting owns it); the tag by which a behaviour of domain 32 is known as one.
    static ovTentaclePowerupIlluminationGeometryBehaviour* s_made;
};

class ovTentaclePowerupSequence
{
public:
    static constexpr float c_peak = 0.8f;
    static constexpr float c_fadeLength = 0.15f;

    // Glows on the meshes under the tentacle's "T6_geo" node, a free character glow begun on the
    // tentacle (none when the pool has none), and the shared illumination behaviour.
    explicit ovTentaclePowerupSequence(spSceneNode& tentacle);
    // Ends the character glow and deletes every energy-suck glow of the tentacle's tree.
    virtual ~ovTentaclePowerupSequence();
    ovTentaclePowerupSequence(const ovTentaclePowerupSequence&) = delete;
    ovTentaclePowerupSequence& operator=(const ovTentaclePowerupSequence&) = delete;

    // (Re)starts a run of the duration and starts an energy suck (graphics event 57) into every mesh of
    // the tentacle's tree while behaviours and stems last.
    void StartPowerup(float duration);
    // Brightens to the duration, fades over 0.15 of it after; nothing while idle.
    virtual void Update();

    bool IsActive() const { return m_active; }
    bool PeakedThisUpdate() const { return m_peakedThisUpdate; }
    bool HasPeaked() const { return m_peaked; }
    float GetElapsed() const { return m_elapsed; }
    const std::vector<ovGeometricEnergySuck*>& GetGlows() const { return m_glows; }
    float GetGlowOpacity() const { return m_glowOpacity; }
    ovEnergySuckCharacterGlow* GetCharacterGlow() const { return m_characterGlow; }

private:
    void Apply(float level, float opacity, float intensity);

    bool m_active = false;
    bool m_peakedThisUpdate = false;
    bool m_peaked = false;
    float m_duration = 0.0f;
    float m_elapsed = 0.0f;
    std::vector<ovGeometricEnergySuck*> m_glows;
    ovEnergySuckCharacterGlow* m_characterGlow = nullptr;
    spSceneNode* m_root = nullptr;
    float m_glowOpacity = 0.0f;
};
