#pragma once
// Turning a biped's head (and optionally a second bone, such as the neck) towards an interest point:
// a damped spring of unit mass follows the yaw and another the pitch, each held within a turn limit,
// and procedural controllers on the actor give the bones the springs' angles.

#include "game/actors/animation/OV_ActorInterestPoint.h"

#include "animation/BK_AnimationSourceSet.h"

#include "support/ML_Euler.h"

class bkAnimationActor;
class bkAnimationControllerProcedural;
class ovCreatureBase;
class spSceneNode;

// A one-dimensional damped spring of unit mass following a target value.
class ovSpringInfo2
{
public:
    static constexpr float c_minKs = 1.0f;
    static constexpr float c_maxKs = 1000.0f;
    // The longest integration step.
    static constexpr float c_maxStep = 1.0f / 60.0f;

    ovSpringInfo2() = default;
    virtual ~ovSpringInfo2() = default;

    // Follows the target, clamped to the maximum stretch, in equal sub-steps of at most 1/60 s.
    virtual void Update(float elapsed, float target);
    // Within 0.001 of the stretch limit on the side of the position.
    virtual bool IsAtMaxStretch();

    void SetZero()
    {
        m_position = 0.0f;
        m_velocity = 0.0f;
    }
    void SetMaxStretch(float stretch)
    {
        m_maxStretch = stretch;
        m_maxStretchSquared = stretch * stretch;
    }
    // Ignored below 0; the damping constant follows.
    void SetDampingRatio(float ratio);
    // Clamped to [1, 1000]; the damping constant follows.
    void SetKs(float ks);

    float GetPosition() const { return m_position; }
    float GetVelocity() const { return m_velocity; }
    float GetKs() const { return m_ks; }
    float GetKd() const { return m_kd; }
    float GetDampingRatio() const { return m_dampingRatio; }
    float GetMaxStretch() const { return m_maxStretch; }

    // The count of sub-steps for the elapsed time, and their length: equal steps covering it.
    static int SubSteps(float elapsed, float& step);

private:
    float m_position = 0.0f;
    float m_velocity = 0.0f;
    float m_ks = 400.0f;
    float m_kd = 44.0f;
    float m_dampingRatio = 1.1f;
    float m_maxStretch = -1.0f;
    float m_maxStretchSquared = 1.0f;
};

// Constant record named by a biped's static data.
struct ovActorHeadTrackingInfo
{
    const char* m_headNodeName;
    // May be null: no second bone.
    const char* m_secondNodeName;
    float m_yawLimit;
    float m_pitchLimit;
    // The second bone's part of the turn (0-1); the head takes the rest.
    float m_secondShare;
    float m_springConstant;
    float m_dampingRatio;
};

class ovActorHeadTrackingControl
{
public:
    // The interest is seen from this height above the actor's node.
    static constexpr float c_eyeHeight = 1.68f;
    // The smallest tolerance of the at-target tests (0.01 degree).
    static constexpr float c_minTolerance = 0.00017453292f;
    static constexpr float c_weight = 0.75f;

    // Procedural sources for the head bone and the second bone, registered with the actor. A head
    // bone (or named second bone) missing from the actor is fatal, naming it and the prototype.
    ovActorHeadTrackingControl(bkAnimationActor* actor, const ovActorHeadTrackingInfo* info);
    virtual ~ovActorHeadTrackingControl() = default;
    ovActorHeadTrackingControl(const ovActorHeadTrackingControl&) = delete;
    ovActorHeadTrackingControl& operator=(const ovActorHeadTrackingControl&) = delete;

    // Controllers at rest, weighted and playing; the springs from the record.
    virtual void Initialise();
    // Once per actor update.
    virtual void Update(float elapsed);
    // The interest (orientations and angles relative to the origin), then both springs' constant
    // speed times the record's.
    virtual void SetInterest(const mlVector3D& position, float speed);
    virtual void SetInterest(const mlQuaternion& orientation, float speed);
    virtual void SetInterest(const mlEulerAngles& angles, float speed);
    virtual void SetInterest(const spSceneNode* node, float speed);
    virtual void SetInterest(const ovCreatureBase* creature, float speed);
    virtual bool IsHeadAtTarget_Yaw(float tolerance);
    virtual bool IsHeadAtTarget_Pitch(float tolerance);
    virtual bool IsHeadAtLimit_Yaw();
    virtual bool IsHeadAtLimit_Pitch();

    ovActorInterestPointInfo2& GetInterest() { return m_interest; }
    bkAnimationActor* GetActor() const { return m_actor; }
    spSceneNode* GetHeadNode() const { return m_headNode; }
    spSceneNode* GetSecondNode() const { return m_secondNode; }
    bkAnimationControllerProcedural* GetHeadController() const { return m_headController; }
    bkAnimationControllerProcedural* GetSecondController() const { return m_secondController; }
    const ovSpringInfo2& GetYawSpring() const { return m_yawSpring; }
    const ovSpringInfo2& GetPitchSpring() const { return m_pitchSpring; }
    const mlEulerAngles& GetCurrent() const { return m_current; }
    const mlEulerAngles& GetError() const { return m_error; }

private:
    void SetSpeed(float speed);

    bkAnimationActor* m_actor;
    spSceneNode* m_headNode = nullptr;
    spSceneNode* m_secondNode = nullptr;
    const ovActorHeadTrackingInfo* m_info;
    ovActorInterestPointInfo2 m_interest;
    bkAnimationSourceSet m_sources;
    bkAnimationControllerProcedural* m_headController = nullptr;
    bkAnimationControllerProcedural* m_secondController = nullptr;
    ovSpringInfo2 m_yawSpring;
    ovSpringInfo2 m_pitchSpring;
    mlEulerAngles m_target = mlEulerAnglesZero;
    mlEulerAngles m_current = mlEulerAnglesZero;
    mlEulerAngles m_error = mlEulerAnglesZero;
};
