/*
 * Allocates and fills the data records for the biped enemies' walk, alert, side slide, goop death
 * and idle commands. Each builder works alone: it creates one record, copies its arguments and
 * some fixed values in, and returns it. Fields a builder does not write keep what the record's
 * constructor gave them.
 */
#include "game/enemies/OV_EnemyBodyRecords.h"

#include "game/actors/OV_ActorSimple.h"
#include "game/actors/commands/OV_AmbushAlert.h"
#include "game/actors/commands/OV_DeathDelayedGoop.h"
#include "game/actors/commands/OV_IdleAnims.h"
#include "game/actors/commands/OV_MoveBiped.h"
#include "game/creatures/OV_CreatureDB.h"

#include "support/ML_Scalar.h"

namespace ovEnemyRecords
{

ovMoveBipedStaticData* BipedMove(ovActorBase* actor, const char* walk, const char* turn, float speed,
                                 float speedFactor, ovSoundList::soundIDlist footstep, const float* times)
{
    auto* record = new ovMoveBipedStaticData;
    record->m_actor = actor;
    record->m_walkControllerName = walk;
    record->m_turnControllerName = turn;
    record->m_walkSpeed = speed;
    // At pi radians a second a half turn takes one second.
    record->m_turnRate = c_mlPi;
    record->m_animationSpeedFactor = speedFactor;
    record->m_footstepSound = footstep;
    // The count is fixed and the times come as a bare pointer, so the caller's list needs at least
    // two entries.
    record->m_footstepCount = 2;
    record->m_footstepTimes = times;
    return record;
}

ovAlertSimpleStaticData* Alert(ovActorBase* actor, const kswString* animation, int32_t sound, float startTurn,
                               float stopTurn)
{
    auto* record = new ovAlertSimpleStaticData;
    record->m_actor = actor;
    record->m_controllerName = animation;
    record->m_sound = sound;
    record->m_startRotationTime = startTurn;
    record->m_stopRotationTime = stopTurn;
    return record;
}

ovAmbushSimpleStaticData* SideSlide(const kswString* animation, float start, float stop, float speed,
                                    ovSoundList::soundIDlist startSound, ovSoundList::soundIDlist footstep,
                                    int32_t count, const float* times)
{
    auto* record = new ovAmbushSimpleStaticData;
    record->m_controllerName = animation;
    record->m_startTranslationTime = start;
    record->m_stopTranslationTime = stop;
    record->m_sidewaysSpeed = speed;
    record->m_startSound = startSound;
    record->m_triggerSound = footstep;
    // The count and the list are stored unchecked, so the count must not exceed the entries in
    // times.
    record->m_triggerCount = count;
    record->m_triggerTimes = times;
    return record;
}

ovDeathDelayedGoopStaticData* GoopDeath(ovActorSimple* actor, ovSoundList::soundIDlist sound, int32_t explosionType,
                                        int32_t surfaceObject, const spColor& colour)
{
    auto* record = new ovDeathDelayedGoopStaticData;
    record->m_actor = actor;
    record->m_animationName = &ovCreatureDB::c_animName_DIE;
    record->m_firstSound = sound;
    // At 5 per second over the 0.35 s window the slide covers up to 1.75 units; the turn ends 0.15
    // s before it.
    record->m_slideSpeed = 5.0f;
    record->m_startSlideTime = 0.0f;
    record->m_stopSlideTime = 0.35f;
    record->m_startTurnTime = 0.0f;
    record->m_stopTurnTime = 0.2f;
    record->m_spare = 5.0f;
    record->m_immediateBurstChance = 33.0f;
    record->m_shakeBeforeBurst = true;
    record->m_shakeAmplitude = 0.08f;
    record->m_shakeDamping = 0.05f;
    // With no change of period, the duration holds four shakes: 0.333333 / 0.0833333.
    record->m_shakePeriod = 0.0833333f;
    record->m_shakeDuration = 0.333333f;
    record->m_shakePeriodChange = 0.0f;
    // Both numbers are cast without a range check, so the caller must pass values that exist in
    // these enums.
    record->m_explosionType = static_cast<ovAlienExplosionType>(explosionType);
    record->m_surfaceObject = static_cast<ovSurfaceParticleTestManager::SurfaceParticleObject>(surfaceObject);
    record->m_gibSetType = ovCharacterGibSetType_Default;
    // Read from the actor now, not at death, so the actor must be non-null and already hold its
    // surface animation.
    record->m_surfaceAnimation = actor->GetSurfacePropertiesAnimation();
    record->m_color = colour;
    return record;
}

namespace
{

// Builds one idle array and reports its length through size, which is written even when null is
// returned. The array comes from new[], so it must be released with delete[].
ovIdleAnimStaticData* IdleList(const kswString* const* names, int32_t count, ovSoundList::soundIDlist sound,
                               int32_t& size)
{
    // Three names with a sound make four entries, the sound alone in the last; no names and no
    // sound make none.
    size = count + (sound != ovSoundList::None ? 1 : 0);
    if (size == 0)
        return nullptr;
    auto* list = new ovIdleAnimStaticData[size];
    // Only the string pointers are copied, so the names array itself may be temporary, but the
    // strings may not.
    for (int32_t i = 0; i < count; ++i)
        list[i].m_controllerName = names[i];
    if (sound != ovSoundList::None)
        list[count].m_sound = sound;
    return list;
}

} // namespace

ovIdleAnimsStaticData* Idles(ovActorBase* actor, const kswString* const* alert, int32_t alertCount,
                             const kswString* const* relaxed, int32_t relaxedCount, ovSoundList::soundIDlist sound,
                             const kswString* heldPose, const kswString* transition)
{
    auto* record = new ovIdleAnimsStaticData;
    record->m_actor = actor;
    // Without alert animations the sound is held back, so the alert list stays null instead of
    // holding a lone sound. The relaxed list has no such condition: with no alert names, two
    // relaxed names and a sound, the counts become 0 and 3.
    record->m_alertIdles = IdleList(alert, alertCount, alertCount > 0 ? sound : ovSoundList::None, record->m_alertCount);
    record->m_relaxedIdles = IdleList(relaxed, relaxedCount, sound, record->m_relaxedCount);
    record->m_heldPoseName = heldPose;
    record->m_transitionName = transition;
    return record;
}

} // namespace ovEnemyRecords
