#pragma once
// Record builders shared by the biped enemy bodies: the two walks, the side leaps and steps, the
// goop death with its usual timing and the idle sets. Each returns a new record the body owns; the
// time lists and names must outlive it.

#include "game/sound/OV_SoundList.h"

#include "support/KSW_String.h"
#include "support/SP_Color.h"

#include <cstdint>

class ovActorBase;
class ovActorSimple;
class ovAlertSimpleStaticData;
class ovAmbushSimpleStaticData;
class ovDeathDelayedGoopStaticData;
class ovIdleAnimsStaticData;
class ovMoveBipedStaticData;

namespace ovEnemyRecords
{

// A walk of two footsteps, turning at pi radians a second.
ovMoveBipedStaticData* BipedMove(ovActorBase* actor, const char* walk, const char* turn, float speed,
                                 float speedFactor, ovSoundList::soundIDlist footstep, const float* times);

// A slide along the body's y axis between two animation times, with its sounds.
ovAmbushSimpleStaticData* SideSlide(const kswString* animation, float start, float stop, float speed,
                                    ovSoundList::soundIDlist startSound, ovSoundList::soundIDlist footstep,
                                    int32_t count, const float* times);

// The surprised turn: the animation with its sound (0: none), turning between two animation times.
ovAlertSimpleStaticData* Alert(ovActorBase* actor, const kswString* animation, int32_t sound, float startTurn,
                               float stopTurn);

// The goop death of the Riduri family: "DIE", slide 5 per second to 0.35 s, turn to 0.2 s, a third
// of bodies bursting at once, a shake before the burst.
ovDeathDelayedGoopStaticData* GoopDeath(ovActorSimple* actor, ovSoundList::soundIDlist sound, int32_t explosionType,
                                        int32_t surfaceObject, const spColor& colour);

// An idle set: the alert idles (an animation each, then a sound-only entry when the sound is not
// None), the relaxed idles likewise, the held pose and the transition.
ovIdleAnimsStaticData* Idles(ovActorBase* actor, const kswString* const* alert, int32_t alertCount,
                             const kswString* const* relaxed, int32_t relaxedCount, ovSoundList::soundIDlist sound,
                             const kswString* heldPose, const kswString* transition);

} // namespace ovEnemyRecords
