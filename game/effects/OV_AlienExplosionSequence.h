#pragma once
// A creature's gore burst, a pooled scheduled object. It draws nothing yet: its work is done as soon
// as it is released.

#include "game/effects/OV_CharacterGibSet.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/particles/OV_SurfaceParticleTestManager.h"

#include "support/ML_Transform.h"
#include "support/SP_Color.h"

#include <cstdint>

class ovCharacterSurfacePropertiesAnimation;
class spSceneNode;

// Kinds of burst; 28 means none.
enum ovAlienExplosionType : int32_t
{
    ovAlienExplosionType_None = 28,
};

class ovAlienExplosionSequence : public ovScheduledObject
{
public:
    ovAlienExplosionSequence() = default;
    ~ovAlienExplosionSequence() override = default;

    // A new sequence for the archive's pool.
    static ovScheduledObject* CreationMethod();

    // The colour of a creature's burst unless its body names another.
    static const spColor s_defaultBaseColor;

    // Starts the burst on the node (active until it ends).
    virtual void Begin(ovAlienExplosionType type, spSceneNode* node, const mlTransform& transform,
                       ovSurfaceParticleTestManager::SurfaceParticleObject surfaceObject,
                       ovCharacterGibSetType gibSet, ovCharacterSurfacePropertiesAnimation* surfaceAnimation,
                       const spColor& color);
    // Without force: ends it and returns true once its work is done, false while it still runs.
    // With force: it ends by itself when done (true).
    virtual bool Release(bool force);

private:
    ovAlienExplosionType m_type = ovAlienExplosionType_None;
    spColor m_color = s_defaultBaseColor;
};
