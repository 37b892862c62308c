#pragma once
// The hit reactions: the flinch a creature plays when a shot hurts it without killing it. The simple
// reaction plays one animation and a pain sound and is busy while either plays; the Vovudedo's plays
// two animations in a row and can turn the body on the spot towards a point between them.
//
// The actor owns each record and keeps it as long as the command.

#include "game/actors/commands/OV_CommandBase.h"
#include "game/sound/OV_SoundList.h"

#include "support/KSW_String.h"
#include "support/ML_Vector.h"

#include <cstdint>

class bkAnimationController;

class ovHitReactSimpleAnimStaticData
{
public:
    ovActorBase* m_actor = nullptr;
    const kswString* m_animationName = nullptr; // null: no animation
    ovSoundList::soundIDlist m_sound = ovSoundList::None;
    float m_playbackSpeed = 1.0f;
};

class ovHitReactSimpleAnim : public ovHitReactBase
{
public:
    // Fatal: "ovHitReactSimpleAnim::ovHitReactSimpleAnim no static data\n", "... no actorBase\n",
    // "... could not find a controller\n" (a named animation the body lacks).
    explicit ovHitReactSimpleAnim(const ovHitReactSimpleAnimStaticData* data);

    // The animation once from its start and the pain sound at the body. False, doing nothing, while
    // active.
    bool Start() override;
    void Stop() override {}
    void Update(float) override {}
    // The animation rewound and stopped, the sound stopped; only while active.
    void SnapStop() override;
    // While the animation plays, or else while the pain sound plays.
    bool IsActive() override;
    bool IsMoving() override { return false; }

    uint32_t GetVoice() const { return m_voice; }

private:
    const ovHitReactSimpleAnimStaticData* m_data;
    bkAnimationController* m_controller = nullptr;
    uint32_t m_voice = 0;
};

class ovHitReactVovudedoAnimStaticData
{
public:
    ovActorBase* m_actor = nullptr;
    const kswString* m_firstAnimationName = nullptr;
    const kswString* m_secondAnimationName = nullptr;
    ovSoundList::soundIDlist m_sound = ovSoundList::None;
    float m_playbackSpeed = 1.0f;
};

class ovHitReactVovudedoAnim : public ovHitReactBase
{
public:
    // Fatal: "ovHitReactVovudedoAnim::ovHitReactVovudedoAnim no static data\n", "... no actorBase\n",
    // "... could not find a controller\n" (for either animation).
    explicit ovHitReactVovudedoAnim(const ovHitReactVovudedoAnimStaticData* data);

    // The first animation and the sound; false while active.
    bool Start() override;
    // As Start when not active; in any case the body turns to the point after the first animation.
    // True.
    bool Start(const mlVector3D& target);
    // Inactive at once; the animations play on.
    void Stop() override { m_mode = &ovHitReactVovudedoAnim::NullMode; }
    void Update(float dt) override { (this->*m_mode)(dt); }
    // Both animations rewound and stopped; only while active.
    void SnapStop() override;
    bool IsActive() override { return m_mode != &ovHitReactVovudedoAnim::NullMode; }
    bool IsMoving() override { return false; }

    bool IsTurnWanted() const { return m_turnWanted; }
    bool IsWaitingForTurn() const { return m_mode == &ovHitReactVovudedoAnim::WaitForTurnMode; }

private:
    using Mode = void (ovHitReactVovudedoAnim::*)(float);

    void NullMode(float) {}
    void WaitAnimOneMode(float);
    void WaitForTurnMode(float);
    void WaitAnimTwoMode(float);
    void StartSecond();

    Mode m_mode = &ovHitReactVovudedoAnim::NullMode;
    const ovHitReactVovudedoAnimStaticData* m_data;
    bkAnimationController* m_first = nullptr;
    bkAnimationController* m_second = nullptr;
    mlVector3D m_turnTarget{0.0f, 0.0f, 0.0f};
    bool m_turnWanted = false;
};
