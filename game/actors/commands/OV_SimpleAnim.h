#pragma once
// Commands that each play one animation of the body, with an optional one-shot sound, and are active
// while it plays: a one-off action (a reload), the Rottermite's drop from a ceiling, a jump that also
// carries the body forwards, standing up, and squatting (a stand-up played backwards, then the crouch
// held frozen). The actor owns each record and keeps it as long as the command.

#include "game/actors/commands/OV_CommandBase.h"

#include "support/KSW_String.h"
#include "support/ML_Vector.h"

#include <cstdint>

class bkAnimationController;

class ovSimpleAnimStaticData
{
public:
    ovActorBase* m_actor = nullptr;
    const kswString* m_controllerName = nullptr;
    int32_t m_sound = 0; // 0: none
};

class ovRottermiteDropStaticData
{
public:
    ovActorBase* m_actor = nullptr;
    kswString m_controllerName;
};

class ovJumpSimpleStaticData
{
public:
    ovActorBase* m_actor = nullptr;
    kswString m_controllerName;
    float m_forwardSpeed = 0.0f; // distance per second at playback speed 1
    int32_t m_sound = 0;
};

class ovStandupSimpleStaticData
{
public:
    const kswString* m_controllerName = nullptr;
    int32_t m_sound = 0;
};

class ovSquatSimpleStaticData
{
public:
    const kswString* m_controllerName = nullptr;
    int32_t m_sound = 0;
};

class ovSimpleAnim : public ovCommandBase
{
public:
    // Fatal: "ovSimpleAnim::ovSimpleAnim no static data\n", "... no actorBase\n", "... could not find
    // a controller\n".
    explicit ovSimpleAnim(const ovSimpleAnimStaticData* data);

    // Plays the animation once at the owner's global speed scale, with the sound at the owner. False,
    // changing nothing, while it plays.
    bool Start();
    void Update(float) override {}
    // Rewinds and stops a playing animation.
    void SnapStop() override;
    bool IsActive() override;
    bool IsMoving() override { return false; }

private:
    const ovSimpleAnimStaticData* m_data;
    bkAnimationController* m_controller;
};

class ovRottermiteDrop : public ovCommandBase
{
public:
    // Fatal: "ovRottermiteDrop::ovRottermiteDrop no static data\n", "... no actorBase\n", "... could
    // not find a controller\n".
    explicit ovRottermiteDrop(const ovRottermiteDropStaticData* data);

    // Plays the drop once; false while it plays.
    bool Start();
    void Stop() {}
    void Update(float) override {}
    void SnapStop() override;
    bool IsActive() override;
    bool IsMoving() override { return false; }
    const ovRottermiteDropStaticData* GetStaticData() const { return m_data; }

private:
    const ovRottermiteDropStaticData* m_data;
    bkAnimationController* m_controller;
};

class ovJumpSimple : public ovJumpBase
{
public:
    // Fatal: "ovJumpSimple::ovJumpSimple no static data\n", "... no actor\n", "... could not find
    // animation\n".
    explicit ovJumpSimple(const ovJumpSimpleStaticData* data);

    // Plays the jump once at the speed, with the sound at the owner; false while it plays.
    bool Start(float speed) override;
    void Stop() override {}
    // While the jump plays, carries the body forwards in its own frame.
    void Update(float dt) override;
    void SnapStop() override;
    bool IsActive() override;
    bool IsMoving() override { return IsActive(); }

    // Where the body lands, in its own frame, for a jump at the playback speed.
    mlVector3D GetLandingDisplacementLocal(float speed) const;

private:
    const ovJumpSimpleStaticData* m_data;
    bkAnimationController* m_controller;
    float m_speed = 1.0f;
};

class ovStandupSimple : public ovStandupBase
{
public:
    // A missing controller is no error; such a command refuses to start.
    ovStandupSimple(bkAnimationActor* actor, const ovStandupSimpleStaticData* data);

    // Plays the stand-up once and held from its start at the speed, with the sound at the body.
    // False without a controller.
    bool Start(float speed) override;
    // Starts the stand-up again at normal speed.
    void Stop() override { Start(1.0f); }
    void Update(float dt) override { (this->*m_mode)(dt); }
    void SnapStop() override;
    bool IsActive() override { return m_mode != &ovStandupSimple::NullMode; }
    bool IsMoving() override { return IsActive(); }

private:
    using Mode = void (ovStandupSimple::*)(float);
    void NullMode(float) {}
    void WaitUntilStandingMode(float);

    Mode m_mode = &ovStandupSimple::NullMode;
    const ovStandupSimpleStaticData* m_data;
    bkAnimationController* m_controller;
};

class ovSquatSimple : public ovSquatBase
{
public:
    // A missing controller is no error; such a command refuses to start.
    ovSquatSimple(bkAnimationActor* actor, const ovSquatSimpleStaticData* data);

    // Plays the stand-up backwards from its end at the speed, with the sound at the body; once down
    // the crouch is held and the command inactive. False without a controller.
    bool Start(float speed) override;
    // Stands back up: the animation forwards from where it is.
    void Stop() override;
    void Update(float dt) override { (this->*m_mode)(dt); }
    void SnapStop() override;
    // The crouched end, frozen; inactive.
    void SnapToSquat() override;
    bool IsActive() override { return m_mode != &ovSquatSimple::NullMode; }
    bool IsMoving() override { return IsActive(); }

private:
    using Mode = void (ovSquatSimple::*)(float);
    void NullMode(float) {}
    void WaitUntilSquattingMode(float);
    void WaitUntilStandingMode(float);

    Mode m_mode = &ovSquatSimple::NullMode;
    const ovSquatSimpleStaticData* m_data;
    bkAnimationController* m_controller;
};
