#pragma once
// The entrance effect of a body that teleports into the level, a pooled scheduled object. Of the
// kinds only the portal starts its effects yet (its sparks and bands run on their own); a begun
// sequence is over at its first update.

#include "game/effects/OV_CharacterGibSet.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/particles/OV_SurfaceParticleTestManager.h"

#include "support/ML_Transform.h"

#include <cstdint>

class ovCharacterSurfacePropertiesAnimation;
class spSceneNode;

// 0 to 7 the kinds of entrance; 8 none (the body comes in at once).
enum ovTeleportInType : int32_t
{
    ovTeleportInType_Default = 0,
    ovTeleportInType_Portal = 3,
    ovTeleportInType_None = 8,
};

class ovTeleportInSequence : public ovScheduledObject
{
public:
    ovTeleportInSequence() = default;
    ~ovTeleportInSequence() override = default;

    // A new sequence for the archive's pool.
    static ovScheduledObject* CreationMethod();
    // Whether the body may animate while the kind of entrance runs (kinds 0 and 6).
    static bool WorksWhileAnimating(ovTeleportInType type);

    // Starts the entrance on the body (active until it is over).
    virtual void Begin(ovTeleportInType type, spSceneNode* body, const mlTransform& transform,
                       ovSurfaceParticleTestManager::SurfaceParticleObject surfaceObject,
                       ovCharacterGibSetType gibSet, ovCharacterSurfacePropertiesAnimation* surfaceAnimation);

    // Nothing to show: over at once.
    void Update() override { End(); }

    ovTeleportInType GetType() const { return m_type; }

private:
    // The portal's sparks over the body's surface points (not for kind 23) and its bands at the
    // body's position, each when its pool has a free one.
    void BeginPortal(spSceneNode* body, ovSurfaceParticleTestManager::SurfaceParticleObject surfaceObject);

    ovTeleportInType m_type = ovTeleportInType_None;
};
