#pragma once
// The Zivuvod brothers' run: carries the body along a Bezier run curve at its running speed, placing
// the animation node on the curve each step, with a looping run clip that fades in (the body moves by
// the square of its weight) and footsteps at set clip times. A run ends at the curve's end, with a
// skid that slides the body on while the skid clip plays, or smoothly. Starting again while running
// keeps the run clip and only takes the new curve, so runs chain curve after curve.
//
// The clips are looked up by name and may be missing: without the run clip a run goes at full weight
// and sounds no footsteps; without the skid clip a skid stop ends the run at once.

#include "game/actors/animation/OV_AnimationTimeTrigger.h"
#include "game/actors/commands/OV_CommandBase.h"
#include "game/sound/OV_SoundList.h"

#include "support/KSW_String.h"

#include <vector>

class bkAnimationActor;
class bkAnimationController;
class ovBezierCurve;

// Filled by the actor, which keeps it as long as the command.
struct ovMoveZivuvodStaticData
{
    ovActorBase* m_actor = nullptr;
    kswString m_runAnimation;
    // Stopped with the others; never started here.
    kswString m_secondAnimation;
    kswString m_skidAnimation;
    // Units per second.
    float m_speed = 0.0f;
    // The share of a second of running that a skid covers, and the skid clip's time the slide ends.
    float m_skidFactor = 0.0f;
    // None: no footsteps.
    ovSoundList::soundIDlist m_footstepSound = ovSoundList::None;
    // Run-clip times of the footsteps.
    std::vector<float> m_footstepTimes;
};

class ovMoveZivuvod : public ovCommandBase
{
public:
    // The curve's parameter step of the orientation and of the length.
    static constexpr float c_orientationStep = 0.025f;
    static constexpr float c_lengthStep = 0.05f;
    // Half the band about the skid's ideal start in which a skid stop may be asked for.
    static constexpr float c_skidWindow = 0.15f;
    static constexpr float c_runTween = 0.4f;
    static constexpr float c_stopTween = 0.15f;
    // Of the speed times the skid factor: the distance a skid covers.
    static constexpr float c_skidDistanceShare = 0.75f;

    explicit ovMoveZivuvod(const ovMoveZivuvodStaticData* staticData);
    ~ovMoveZivuvod() override = default;

    void Update(float elapsed) override { (this->*m_mode)(elapsed); }
    // Every clip stops, every flag clears, the mode idles.
    void SnapStop() override;
    bool IsActive() override { return m_running; }
    bool IsMoving() override { return m_running; }
    // Runs the curve (not owned; it must outlive the run) at the record's speed times the scale and
    // the actor's global speed scale. A first start starts the run clip; a running command keeps it.
    // Always true.
    virtual bool Start(ovBezierCurve* curve, float speedScale);

    void Stop() { SnapStop(); }
    // The run clip fades out (playing on); every flag clears, the mode idles.
    void SmoothStop();
    // The skid clip plays once while the run clip fades; the body slides on, from full to half
    // speed, until the skid factor's time of the clip, then stands until the clip ends.
    void SkidStop();
    // The run clip again from its start, fading in; the mode is kept.
    void Resume();
    // The squared ground distance from the animation node to the curve's end; 0 before any curve.
    float HowCloseAreWeToOurMovePositionSquared();

    // One more step of the same length would pass the curve's end.
    bool IsNextStepEnding() const { return m_nextStepEnds; }
    // What is left of the curve past a skid's distance is within c_skidWindow of 0.
    bool IsInSkidWindow() const { return m_inSkidWindow; }
    bool IsSkidding() const { return m_mode == &ovMoveZivuvod::SkidMode; }
    const ovBezierCurve* GetCurve() const { return m_curve; }
    float GetCurveLength() const { return m_curveLength; }
    float GetCurveTime() const { return m_curveTime; }
    float GetDistance() const { return m_distance; }
    float GetSpeed() const { return m_speed; }
    float GetSkidDistance() const { return m_skidDistance; }
    bkAnimationController* GetRunController() const { return m_runController; }
    bkAnimationController* GetSkidController() const { return m_skidController; }
    const std::vector<ovAnimationTimeTrigger>& GetFootsteps() const { return m_footsteps; }
    const ovMoveZivuvodStaticData* GetStaticData() const { return m_staticData; }

private:
    using Mode = void (ovMoveZivuvod::*)(float);

    void NullMode(float) {}
    void MovingMode(float elapsed);
    void SkidMode(float elapsed);
    void ClearFlags();

    bool m_running = false;
    bool m_nextStepEnds = false;
    bool m_inSkidWindow = false;
    ovBezierCurve* m_curve = nullptr;
    float m_curveLength = 0.0f;
    float m_curveTime = 0.0f;
    float m_distance = 0.0f;
    float m_speed = 0.0f;
    float m_skidDistance = 0.0f;
    bkAnimationController* m_runController = nullptr;
    bkAnimationController* m_secondController = nullptr;
    bkAnimationController* m_skidController = nullptr;
    bkAnimationActor* m_animationActor = nullptr;
    std::vector<ovAnimationTimeTrigger> m_footsteps;
    const ovMoveZivuvodStaticData* m_staticData;
    Mode m_mode = &ovMoveZivuvod::NullMode;
};
