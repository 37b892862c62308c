#pragma once
// The camera scripts that place the camera relative to the player: first person, a spring-damped
// third person, the third person used in play (four offset modes switched by named events), a static
// watcher and the boss fight's camera, which keeps the player and the boss in view. Each writes
// absolute values; a script without a player target contributes nothing new.

#include "game/core/OV_Camera.h"
#include "game/core/OV_CameraClipping.h"
#include "game/core/OV_Event.h"

class ovCreatureBase;
class ovPlayerCreature;

// The base of the player-following scripts: the target, a player creature or null.
class ovPlayerCameraScript : public ovCameraScript
{
public:
    // Keeps the creature when it is a player creature, else null.
    virtual void SetTarget(ovCreatureBase* creature);
    ovPlayerCreature* GetTarget() const { return m_target; }
    // The clipping scripts keep their smoothed distance here; a view gives all of its scripts one.
    void ShareClipDistance(ovCameraClipDistance* distance)
    {
        m_clip = distance != nullptr ? distance : &m_ownClip;
    }

protected:
    // The wanted position clipped against the world when clipping is on.
    mlVector3D Clip(const mlVector3D& wanted);

    ovPlayerCreature* m_target = nullptr;
    ovCameraClipDistance m_ownClip;
    ovCameraClipDistance* m_clip = &m_ownClip;
};

// The view's unused focus slot: only a target.
class ovFocusCameraScript : public ovPlayerCameraScript
{
};

class ovFirstPersonCameraScript : public ovPlayerCameraScript
{
public:
    explicit ovFirstPersonCameraScript(ovCreatureBase* target);
    void Update(float dt, const mlVector3D& position, const mlQuaternion& orientation, float fov) override;

private:
    mlVector3D m_eyeOffset{0.2f, 0.0f, 1.6f};
};

// A spring at a fixed step of 1/60 s.
struct ovCameraSpring
{
    // One step towards goal.
    void Step(const mlVector3D& goal, float stiffness, float damping);

    mlVector3D m_position = mlVector3DZero;
    mlVector3D m_velocity = mlVector3DZero;
};

class ovThirdPersonCameraScript : public ovPlayerCameraScript
{
public:
    explicit ovThirdPersonCameraScript(ovCreatureBase* target);
    void Update(float dt, const mlVector3D& position, const mlQuaternion& orientation, float fov) override;

private:
    mlVector3D m_offset{-3.0f, 0.0f, 2.0f};
    ovCameraSpring m_offsetSpring;
    ovCameraSpring m_lookSpring;
};

class ovThirdPersonTestCameraScript : public ovPlayerCameraScript
{
public:
    enum OffsetMode : int
    {
        OffsetMode_Normal = 0,
        OffsetMode_Close = 1,
        OffsetMode_Far = 2,
        OffsetMode_CloseLeft = 3,
        OffsetMode_Count = 4,
    };

    // Waits on the four mode-switch events while the event system runs.
    ovThirdPersonTestCameraScript();
    ~ovThirdPersonTestCameraScript() override;
    void Update(float dt, const mlVector3D& position, const mlQuaternion& orientation, float fov) override;
    // Another value leaves the offsets as they are.
    void SetOffsetMode(const int& mode);

    const mlVector3D& GetCameraOffset() const { return m_cameraOffset; }
    const mlVector3D& GetLookOffset() const { return m_lookOffset; }
    const mlVector3D& GetSmoothedCameraOffset() const { return m_smoothedCameraOffset; }

private:
    void NormalCallBack(const char* eventName, void* data);
    void CloseLeftCallBack(const char* eventName, void* data);
    void CloseCallBack(const char* eventName, void* data);
    void FarCallBack(const char* eventName, void* data);

    float m_smoothedHeading = 0.0f;
    mlVector3D m_cameraOffset;
    mlVector3D m_lookOffset;
    mlVector3D m_smoothedCameraOffset;
    mlVector3D m_smoothedLookOffset{0.0f, 0.0f, 1.7f};
    ovEventCallBack<ovThirdPersonTestCameraScript> m_callbacks[OffsetMode_Count];
};

class ovStaticCameraScript : public ovPlayerCameraScript
{
public:
    ovStaticCameraScript();
    void Update(float dt, const mlVector3D& position, const mlQuaternion& orientation, float fov) override;
};

class ovBossCameraScript : public ovPlayerCameraScript
{
public:
    ovBossCameraScript();
    // Also places the camera behind the player at once.
    void SetTarget(ovCreatureBase* creature) override;
    // Fatal in a sub-level without a boss class.
    void Update(float dt, const mlVector3D& position, const mlQuaternion& orientation, float fov) override;

    const mlVector3D& GetOffset() const { return m_offset; }

private:
    ovCreatureBase* FindBoss();

    ovCreatureBase* m_boss = nullptr;
    mlVector3D m_offset{-3.0f, 0.0f, 2.5f};
    ovCameraSpring m_offsetSpring;
};
