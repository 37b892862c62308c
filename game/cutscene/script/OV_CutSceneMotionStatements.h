#pragma once
// The statements that move and animate: along a curve of the script ("move"), to a named keyframe
// ("keyframe"), the camera turning towards a node of an actor ("cameraInterest") and an animation of
// an actor ("playAnim"). They act on the script's named actors by kind, and on the cut-scene camera
// script the cut-scene system hands the statement base. A statement naming an actor, curve or
// keyframe the script lacks is dropped at load.

#include "game/cutscene/script/OV_CutSceneStatementBase.h"

#include "support/ML_Quaternion.h"

class bkAnimationActor;
class ovCutSceneNamedActor;
class ovCutSceneNamedKeyframe;
class ovPlayerAnimationHandler;
class spSceneNode;
class utHermiteCurveNormalised;

// "move" actor curve seconds: the actor's node (or the camera's values, or the player) along the
// curve; a time of 0 ends at once at the curve's end.
class ovStatementMove : public ovCutSceneStatementBase
{
public:
    ovStatementMove() : ovCutSceneStatementBase(StatementType_Move) {}

    float Update(float dt) override;
    void Serialise(hrSerialiser& s) override;
    bool LoadSource(const ovCutSceneWords& words) override;
    void SaveSource(hrSerialiser& s) override;
    void Reset() override;
    void CorrectTime() override;
    bkAnimationController* GetController() override { return m_controller; }
    float GetTotalTime() override { return m_totalTime; }
    void SetTotalTime(float time) override { m_totalTime = time; }

private:
    // The actor and curve of the names; false (logged) when the script lacks either.
    bool Resolve(const ovCutSceneWords* words);
    void Start();
    void StopController();

    kswString m_actorName;
    kswString m_curveName;
    utHermiteCurveNormalised* m_curve = nullptr;
    ovCutSceneNamedActor* m_actor = nullptr;
    float m_totalTime = 0.0f;
    float m_elapsed = 0.0f;
    int32_t m_actorKind = 7;
    bkAnimationController* m_controller = nullptr;
    ovPlayerAnimationHandler* m_handler = nullptr;
};

// "keyframe" actor keyframe ["timeToTake" seconds]: from where the actor is to the keyframe's pose;
// the camera runs the keyframe mode of its script.
class ovStatementKeyframe : public ovCutSceneStatementBase
{
public:
    ovStatementKeyframe() : ovCutSceneStatementBase(StatementType_Keyframe) {}

    float Update(float dt) override;
    void Serialise(hrSerialiser& s) override;
    bool LoadSource(const ovCutSceneWords& words) override;
    void SaveSource(hrSerialiser& s) override;
    void Reset() override;
    float GetTotalTime() override { return m_totalTime; }
    void SetTotalTime(float time) override { m_totalTime = time; }

private:
    bool Resolve(const ovCutSceneWords* words);
    // The first update's set-up; true when the statement completed in it.
    bool Start();

    kswString m_actorName;
    kswString m_keyframeName;
    ovCutSceneNamedKeyframe* m_keyframe = nullptr;
    ovCutSceneNamedActor* m_actor = nullptr;
    float m_totalTime = 0.0f;
    float m_elapsed = 0.0f;
    int32_t m_actorKind = 7;
    spSceneNode* m_node = nullptr;
    mlVector3D m_startPosition = mlVector3DZero;
    mlQuaternion m_startOrientation = mlQuaternionIdentity;
    mlVector3D m_targetPosition = mlVector3DZero;
    mlQuaternion m_targetOrientation = mlQuaternionIdentity;
    float m_targetFov = 90.0f;
};

// "cameraInterest" camera target node ["timeToTake" seconds]: the camera turns towards the target's
// node and the statement holds its thread; naming the camera as its own target releases the camera.
class ovStatementCameraInterest : public ovCutSceneStatementBase
{
public:
    ovStatementCameraInterest() : ovCutSceneStatementBase(StatementType_CameraInterest) {}

    float Update(float dt) override;
    void Serialise(hrSerialiser& s) override;
    bool LoadSource(const ovCutSceneWords& words) override;
    void SaveSource(hrSerialiser& s) override;
    void Reset() override;
    float GetTotalTime() override { return m_timeToTake; }

private:
    bool Resolve(const ovCutSceneWords* words);

    kswString m_cameraName;
    kswString m_targetName;
    kswString m_nodeName;
    float m_timeToTake = 0.0f;
    spSceneNode* m_targetNode = nullptr;
};

// "playAnim" actor animation mode [seconds [speed]]: the actor's controller of the animation plays
// in the mode ("onceAndHold", "loop", "pingPong", anything else once); once-modes stretch the
// animation over the time.
class ovStatementPlayAnim : public ovCutSceneStatementBase
{
public:
    ovStatementPlayAnim() : ovCutSceneStatementBase(StatementType_PlayAnim) {}
    // A started, unfinished animation is stopped.
    ~ovStatementPlayAnim() override;

    float Update(float dt) override;
    void Serialise(hrSerialiser& s) override;
    bool LoadSource(const ovCutSceneWords& words) override;
    void SaveSource(hrSerialiser& s) override;
    void Reset() override;
    void CorrectTime() override;
    bkAnimationController* GetController() override { return m_controller; }
    float GetTotalTime() override;
    // Rescales the speed to the new total (nothing to rescale from a total of 0).
    void SetTotalTime(float time) override;

    // The mode of a mode word.
    static int32_t ModeOf(const kswString& word);
    const kswString& GetActorName() const { return m_actorName; }
    const kswString& GetAnimationName() const { return m_animationName; }

private:
    bool Resolve(const ovCutSceneWords* words);
    void Start();
    void Stop();
    // The controller, looked up without starting when not started yet; null when none.
    bkAnimationController* FindController();

    kswString m_actorName;
    kswString m_animationName;
    kswString m_modeWord;
    ovCutSceneNamedActor* m_actor = nullptr;
    float m_totalTime = -1.0f;
    float m_speed = 1.0f;
    float m_elapsed = 0.0f;
    bkAnimationActor* m_animationActor = nullptr;
    bkAnimationController* m_controller = nullptr;
    int32_t m_mode = 0;
};
