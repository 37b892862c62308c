#pragma once
// A level's sound zones: oriented boxes that may carry reverb (a wet and dry mix and a return level
// for the one digital effect) and occlusion (sounds inside are muffled when heard from outside, with
// a soft band inside the walls). The zone manager loads them with the level, finds the listener's
// zone every frame, ramps the reverb's return level towards that zone's, re-balances every running
// looping sound and sets the volume and mix of each sound as it starts.
//
// A point's zone is the smallest used zone that holds it; boxes linked in the level share one id and
// count as one zone.

#include "game/sound/OV_SoundManager.h"

#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

#include <cstdint>

class dkDatabase;
class ovSoundNode;
class ovStream;

class ovSoundZone
{
public:
    enum : uint32_t
    {
        c_typeReverb = 1,   // its mix and return level apply
        c_typeOccluding = 2 // its occlusion multiplier and threshold band apply
    };
    // A zone this large is never a point's zone.
    static constexpr float c_largestVolume = 3.4028235e37f;

    struct Plane
    {
        mlVector3D normal;
        float distance;
    };

    // The empty zone: unused, dry, no reverb.
    void Clear();
    void Initialise(const mlVector3D& position, const mlVector3D& halfExtents,
                    const mlQuaternion& orientation, int id, float occlusionMultiplier,
                    float thresholdThickness, uint32_t zoneType, float wetLevel, float dryLevel,
                    float returnLevel);

    bool IsUsed() const { return m_zoneType != 0; }
    bool Contains(const mlVector3D& p) const;
    // 1 on a face's wall, falling to 0 one threshold thickness inside; -1 outside every band (the -z
    // face has none) or for a zone without a band.
    float HowFarInThreshold(const mlVector3D& p) const;
    // e x (t < 0 ? o : max(1 - (1 - t)^2, o)): the occluded volume of a sound inside at depth t.
    float Occlude(float emitterVolume, float t) const;

    bool Has(uint32_t type) const { return (m_zoneType & type) != 0; }
    int GetID() const { return m_zoneID; }
    float GetVolume() const { return m_volume; }
    float GetOcclusion() const { return m_occlusionMultiplier; }
    float GetWetLevel() const { return m_wetLevel; }
    float GetDryLevel() const { return m_dryLevel; }
    float GetReturnLevel() const { return m_returnLevel; }
    const mlVector3D& GetPosition() const { return m_position; }
    const Plane& GetPlane(int face) const { return m_planes[face]; }

private:
    float m_radius = 0.0f;
    mlVector3D m_halfExtents{0.0f, 0.0f, 0.0f};
    float m_volume = 0.0f;
    mlVector3D m_position{0.0f, 0.0f, 0.0f};
    float m_thresholdThickness = 0.0f;
    float m_occlusionMultiplier = 1.0f;
    int32_t m_zoneID = -1;
    // +x, +y, +z, -x, -y, -z of the box's own axes; inside is dot(p, normal) <= distance.
    Plane m_planes[6] = {};
    uint32_t m_zoneType = 0;
    float m_wetLevel = 0.0f;
    float m_dryLevel = 1.0f;
    float m_returnLevel = -1.0f;
};

class ovSoundZoneManager : public ovSoundManager
{
public:
    static constexpr int c_zoneCount = 50;
    // Return-level ramp per frame.
    static constexpr float c_rampStep = 0.01f;

    // Makes the manager with 50 empty zones, unless it exists.
    static void Startup();
    // Destroys the reverb effect and the manager; nothing when not started.
    static void Shutdown();
    static ovSoundZoneManager* Instance() { return s_soundZoneManagerInstance; }
    // The manager; fatal when not started.
    static ovSoundZoneManager& Get();

    // The level's "Box" zones (the first 50) and its "EffectsParams" reverb.
    void LoadZoneInformation(dkDatabase* database);

    // Finds the listener's zone, ramps the return level and re-balances the looping sounds.
    void Update(float dt) override;

    // Sets a starting sound's listener volume and mix from its zone and the listener's, then plays
    // it.
    void CalculateEffectAndPlay(ovSoundNode& node, bool useNodePosition, const mlVector3D& position);
    void CalculateEffectAndPlay(ovStream& stream);
    // Starts a node placed at its position: directly at full listener volume (sounds heard at the
    // listener), else through the zones.
    static void Start(ovSoundNode& node, bool direct);

    // The id of the point's zone, -1 for none; inThreshold: the point lies in its band.
    int GetZoneIDFromPosition(const mlVector3D& p, bool& inThreshold) const;
    // The zone id of the point and, when it lies in its zone's band, its depth there (the depth is
    // left alone otherwise).
    void ZonePosition(const mlVector3D& p, int32_t& zoneID, float& depth) const;
    // The first zone of the id, or the table's first zone when none has it.
    const ovSoundZone& FindZoneFromID(int id) const;
    // The index of the point's zone, or -1.
    int FindZone(const mlVector3D& p) const;

    void RampReturnLevel();
    void StopUpdating(bool stop) { m_stopUpdating = stop; }
    void UsePlayerPositionAsMicrophone(bool use) { m_usePlayerPositionAsMicrophone = use; }
    bool IsPlayerPositionUsedAsMicrophone() const { return m_usePlayerPositionAsMicrophone; }
    // The listening position: the first player's target point while the player's position is used
    // (in game only, unless anyContext), else microphone 0's position, which is also the answer
    // when there is no player.
    mlVector3D ListenerPosition(bool anyContext = true) const;

    const ovSoundZone& GetZone(int index) const { return m_zones[index]; }
    int GetCurrentZone() const { return m_currentZone; }
    float GetTargetReturnLevel() const { return m_targetReturnLevel; }
    float GetCurrentReturnLevel() const { return m_currentReturnLevel; }
    float GetDefaultReturnLevel() const { return m_defaultReturnLevel; }
    bool IsUpdatingStopped() const { return m_stopUpdating; }

private:
    ovSoundZoneManager();
    ~ovSoundZoneManager() override;

    // Sets the listener volume and mix of one running looping slot.
    void Balance(int slot, int listenerZone, float listenerFactor);

    ovSoundZone m_zones[c_zoneCount];
    int32_t m_currentZone = -1;
    bool m_usePlayerPositionAsMicrophone = true;
    bool m_stopUpdating = false;
    float m_targetReturnLevel = 0.0f;
    float m_currentReturnLevel = 0.0f;
    // Without a reverb record, zones ramp to silence rather than below it.
    float m_defaultReturnLevel = 0.0f;

    static ovSoundZoneManager* s_soundZoneManagerInstance;
};
