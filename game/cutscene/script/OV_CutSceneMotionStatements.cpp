/*
 * Runs the four cut-scene statements that move or animate something, turning script words or
 * stored data into poses, camera values and animation playback. Loading first stores the names and
 * then resolves them through the parent script, so the parent script must be set before LoadSource
 * or an input Serialise. The set-up that touches the scene waits for the first Update, which marks
 * the statement as started; later updates advance it until m_complete is set. Reset clears that
 * mark, so the next Update sets everything up again. Move, keyframe and camera interest share the
 * one static m_cameraScript, which may be null and is checked before use.
 */
#include "game/cutscene/script/OV_CutSceneMotionStatements.h"

#include "game/core/OV_FreeCameraScripts.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_View.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/cutscene/system/OV_CutSceneSystem.h"
#include "game/cutscene/script/OV_CutSceneNamedActor.h"
#include "game/cutscene/script/OV_CutSceneNamedKeyframe.h"
#include "game/cutscene/script/OV_CutSceneScript.h"
#include "game/cutscene/script/OV_CutSceneToken.h"
#include "game/player/OV_PlayerAnimationHandler.h"
#include "game/player/OV_PlayerCreature.h"
#include "game/sound/OV_SoundSystem3.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "files/HR_Serialiser.h"
#include "files/UT_HermiteCurve.h"
#include "render/scene/SP_SceneNode.h"
#include "support/KSW_Fatal.h"

namespace
{

// Saved text carries this word before the optional seconds, but loading only counts words and
// never compares the one in this position.
constexpr const char* c_tokenTimeToTake = "timeToTake";
constexpr const char* c_modeOnceAndHold = "onceAndHold";
constexpr const char* c_modeLoop = "loop";
constexpr const char* c_modePingPong = "pingPong";
// The camera's cut below this time moves the listener without a Doppler jump.
constexpr float c_teleportTime = 0.01f;

ovView* FirstView()
{
    // Null with no game or no views, so callers must check the result.
    const ovGame* game = ovGame::s_instance;
    return game != nullptr && game->GetViewCount() > 0 ? game->GetView(0) : nullptr;
}

// The cut-scene camera script in behaviour b: directly when it runs, else the first view starts it
// from its camera.
void SwitchCamera(ovCutSceneCameraScript::BehaviourType behaviour)
{
    ovCutSceneCameraScript* camera = ovCutSceneStatementBase::m_cameraScript;
    if (camera != nullptr && camera->m_active)
        camera->SetBehaviourType(behaviour);
    else if (ovView* view = FirstView())
        view->SetCutSceneCamera(behaviour);
}

// Looked up afresh on each call and null without a player. ovStatementMove keeps the result from
// its start, while ovStatementKeyframe asks again when it needs it.
ovPlayerAnimationHandler* PlayerHandler()
{
    ovPlayerCreature* player = ovScriptRoutines::GetPlayer();
    return player != nullptr ? player->GetAnimationHandler() : nullptr;
}

void PlacePlayer(const mlVector3D& position)
{
    if (ovPlayerCreature* player = ovScriptRoutines::GetPlayer())
        player->SetPosition(position);
}

// A null node is ignored, so callers can pass an actor's node on without checking it.
void Place(spSceneNode* node, const mlVector3D& position, const mlQuaternion& orientation)
{
    if (node == nullptr)
        return;
    node->SetPosition(position);
    node->SetOrientation(orientation);
}

// Kinds whose own node the motion statements move.
bool MovesNode(int32_t kind)
{
    // The player and the main camera are left out because they are driven through the animation
    // handler and the camera script. Only the keyframe statement asks this; ovStatementMove treats
    // every kind other than those two as a node.
    return kind == ovCutSceneNamedActor::Kind_Actor || kind == ovCutSceneNamedActor::Kind_SecondaryCamera ||
           kind == ovCutSceneNamedActor::Kind_Creature || kind == ovCutSceneNamedActor::Kind_Particle;
}

// Stopped, unpaused and at time 0.
void Rewind(bkAnimationController* controller)
{
    // Null is accepted because a statement that never started has no controller yet.
    if (controller == nullptr)
        return;
    controller->SetPlaying(false);
    controller->SetPaused(false);
    controller->SetTime(0.0f);
}

// Posed at the time: held paused while before the end.
void Pose(bkAnimationController* controller, float time, bool beforeEnd, bool stopAtEnd)
{
    if (beforeEnd)
    {
        // Playing and paused together keep the controller active at a fixed time, so it does not
        // run on by itself.
        controller->SetPlaying(true);
        controller->SetPaused(true);
        controller->SetTime(time);
        return;
    }
    // At the end the paused flag is left as it was, and playback stops only if the caller asks,
    // which lets a holding mode keep its last pose.
    controller->SetTime(time);
    if (stopAtEnd)
        controller->SetPlaying(false);
}

} // namespace

// ovStatementMove

bool ovStatementMove::Resolve(const ovCutSceneWords* words)
{
    // Both lookups run before either is judged, so after a failure one pointer may be set and the
    // other null. Update tests both and does nothing while either is missing.
    m_actor = m_parentScript != nullptr ? m_parentScript->GetNamedActor(m_actorName.c_str()) : nullptr;
    m_curve = m_parentScript != nullptr ? m_parentScript->GetNamedCurve(m_curveName.c_str()) : nullptr;
    if (m_actor == nullptr)
        return Reject(words, "Unknown actor", m_actorName);
    if (m_curve == nullptr)
        return Reject(words, "Unknown curve", m_curveName);
    return true;
}

// Word 0 is the keyword, so the seconds are word 3 and four words are needed, as in "move" actor
// curve 2.5.
bool ovStatementMove::LoadSource(const ovCutSceneWords& words)
{
    if (!HasWords(words, 4))
        return false;
    m_actorName = *words[1];
    m_curveName = *words[2];
    ovCutSceneRoutines::SetFloat(words[3]->c_str(), m_totalTime);
    return Resolve(&words);
}

void ovStatementMove::Serialise(hrSerialiser& s)
{
    // One sequence serves both reading and writing, so changing the order of these fields changes
    // the stored format.
    ovCutSceneRoutines::SerialiseWord(s, m_actorName, nullptr);
    ovCutSceneRoutines::SerialiseWord(s, m_curveName, nullptr);
    ovCutSceneRoutines::SerialiseFloat(s, m_totalTime, nullptr);
    // Names are resolved only after a good read. Null stands for the source words, which do not
    // exist when loading from stored data.
    if (s.Input() && s.Good())
        Resolve(nullptr);
}

void ovStatementMove::SaveSource(hrSerialiser& s)
{
    SourceKeyword(s, ovCutSceneToken::c_tokenMove);
    SourceWord(s, m_actorName);
    SourceWord(s, m_curveName);
    SourceFloat(s, m_totalTime);
    s.TextNewLine();
}

// Puts the actor at the start of the curve. Storing the kind is also what marks the move as
// started, so this runs once until Reset. Update has already checked that actor and curve are set.
void ovStatementMove::Start()
{
    m_actorKind = m_actor->GetType();
    const mlVector3D start = m_curve->CalculatePoint(0.0f);
    const mlQuaternion startOrientation = m_curve->CalculateOrientation(0.0f);
    if (m_actorKind == ovCutSceneNamedActor::Kind_Camera)
    {
        SwitchCamera(ovCutSceneCameraScript::BehaviourType_Hold);
        spSceneNode* node = m_actor->GetSceneNode();
        Place(node, start, startOrientation);
        // Read after the switch, so a script pointer that changes during the switch is picked up
        // here.
        if (ovCutSceneCameraScript* camera = m_cameraScript)
        {
            camera->SetPosition(start);
            // The orientation is read back from the node just placed, or is the identity without a
            // node. Unless the move ends in this same update, Update then replaces it with the
            // orientation from the curve.
            camera->SetOrientation(node != nullptr ? node->GetOrientation() : mlQuaternionIdentity);
            camera->SetFieldOfView(m_curve->CalculateFOV(0.0f));
        }
    }
    else if (m_actorKind == ovCutSceneNamedActor::Kind_Player)
    {
        m_handler = PlayerHandler();
        if (m_handler != nullptr)
        {
            m_handler->UnsetTargetPos();
            m_handler->SetPosition(m_curve->GetStartPoint());
            m_handler->SetOrientation(startOrientation);
        }
    }
    else
        Place(m_actor->GetSceneNode(), start, startOrientation);
}

float ovStatementMove::Update(float dt)
{
    // A completed or unresolved move uses none of the time and hands all of dt back.
    if (m_complete || m_actor == nullptr || m_curve == nullptr)
        return dt;
    if (m_actorKind == ovCutSceneNamedActor::Kind_Undecided)
        Start();
    m_elapsed += dt;
    // Tested before any division by the total: with a total of 0 and a dt of 0 or more the move
    // has already ended, so the divisions below never see a zero total.
    const bool ended = m_elapsed >= m_totalTime;
    // The curve parameter runs from 0 to the point count less one. With 5 points, 1 second into a
    // 4 second move gives 1 / 4 * 4 = 1.0. Once ended it is unused and simply 0.
    const float t = ended ? 0.0f
                          : m_elapsed / m_totalTime * static_cast<float>(m_curve->GetPointCount() - 1);
    if (m_actorKind == ovCutSceneNamedActor::Kind_Player)
    {
        if (ended)
        {
            if (m_handler != nullptr)
                m_handler->SetSpeed(0.0f);
            m_complete = true;
            return dt;
        }
        // Constant speed along the curve's length.
        const mlVector3D target =
            m_curve->CalculatePositionOnPolyline(m_elapsed / m_totalTime * m_curve->GetPolylinePhysicalLength());
        if (m_handler != nullptr)
        {
            // The velocity is the one that covers the step to the target in dt, taken before the
            // player is placed there. It is set only if another step of the same length still
            // fits. With a total of 1.0 and dt of 0.25 it is kept at 0.75 elapsed, but at 0.8 the
            // sum is 1.05 and the speed is zeroed. The dt test also prevents a division by zero.
            if (dt > 0.0f && m_elapsed + dt <= m_totalTime)
                m_handler->SetVelocity((target - m_handler->GetPosition()) * (1.0f / dt));
            else
                m_handler->SetSpeed(0.0f);
        }
        PlacePlayer(target);
    }
    else if (m_actorKind == ovCutSceneNamedActor::Kind_Camera)
    {
        ovCutSceneCameraScript* camera = m_cameraScript;
        if (ended)
        {
            if (camera != nullptr)
            {
                camera->SetPosition(m_curve->GetEndPoint());
                const int last = m_curve->GetPointCount() - 1;
                // A curve without points gives -1 here, and then the field of view stays as it is.
                if (last >= 0)
                    camera->SetFieldOfView(m_curve->GetPoint(last)->m_fov);
            }
            m_complete = true;
        }
        else if (camera != nullptr)
        {
            camera->SetPosition(m_curve->CalculatePoint(t));
            camera->SetOrientation(m_curve->CalculateOrientation(t));
            camera->SetFieldOfView(m_curve->CalculateFOV(t));
        }
    }
    else
    {
        // Scene-node actors move as models do.
        spSceneNode* node = m_actor->GetSceneNode();
        if (ended)
        {
            if (node != nullptr)
                node->SetPosition(m_curve->GetEndPoint());
            if (m_controller != nullptr)
                m_controller->SetPlaying(false);
            m_complete = true;
        }
        else
            Place(node, m_curve->CalculatePoint(t), m_curve->CalculateOrientation(t));
    }
    return dt;
}

void ovStatementMove::StopController()
{
    Rewind(m_controller);
    m_controller = nullptr;
}

// Returns the move to its unstarted state. Names, pointers and total time stay, so it can run
// again without being resolved again.
void ovStatementMove::Reset()
{
    m_complete = false;
    m_actorKind = ovCutSceneNamedActor::Kind_Undecided;
    m_handler = nullptr;
    m_elapsed = 0.0f;
    StopController();
}

void ovStatementMove::CorrectTime()
{
    if (m_elapsed <= 0.0f || m_controller == nullptr)
        return;
    const bool before = m_elapsed < m_totalTime;
    Pose(m_controller, before ? m_elapsed : m_totalTime, before, true);
}

// ovStatementKeyframe

bool ovStatementKeyframe::Resolve(const ovCutSceneWords* words)
{
    m_actor = m_parentScript != nullptr ? m_parentScript->GetNamedActor(m_actorName.c_str()) : nullptr;
    m_keyframe = m_parentScript != nullptr ? m_parentScript->GetNamedKeyframe(m_keyframeName.c_str()) : nullptr;
    if (m_actor == nullptr)
        return Reject(words, "Unknown actor", m_actorName);
    if (m_keyframe == nullptr)
        return Reject(words, "Unknown keyframe", m_keyframeName);
    return true;
}

bool ovStatementKeyframe::LoadSource(const ovCutSceneWords& words)
{
    if (!HasWords(words, 3))
        return false;
    m_actorName = *words[1];
    m_keyframeName = *words[2];
    // Cleared first, so loading a line without a time does not keep an earlier one. The time is
    // word 4, after the "timeToTake" word, so a line ending on that word alone still takes no
    // time.
    m_totalTime = 0.0f;
    if (words.size() >= 5)
        ovCutSceneRoutines::SetFloat(words[4]->c_str(), m_totalTime);
    return Resolve(&words);
}

void ovStatementKeyframe::Serialise(hrSerialiser& s)
{
    ovCutSceneRoutines::SerialiseWord(s, m_actorName, "Param actor name");
    ovCutSceneRoutines::SerialiseWord(s, m_keyframeName, "Param keyframe name");
    ovCutSceneRoutines::SerialiseFloat(s, m_totalTime, "Param time");
    if (s.Input() && s.Good())
        Resolve(nullptr);
}

void ovStatementKeyframe::SaveSource(hrSerialiser& s)
{
    SourceKeyword(s, ovCutSceneToken::c_tokenKeyframe);
    SourceWord(s, m_actorName);
    SourceWord(s, m_keyframeName);
    // The optional pair is left out for a time of 0 or less, which loads back as 0, and both mean
    // an instant keyframe.
    if (m_totalTime > 0.0f)
    {
        SourceWord(s, c_tokenTimeToTake);
        SourceFloat(s, m_totalTime);
    }
    s.TextNewLine();
}

// Copies the keyframe's pose and records where the actor stands now, so the blend starts from its
// pose at the first update and not at load. Node actors and the player finish here when no time is
// given. The camera returns false even then and is completed by Update in the same call.
bool ovStatementKeyframe::Start()
{
    m_actorKind = m_actor->GetType();
    m_targetPosition = m_keyframe->GetPosition();
    m_targetOrientation = m_keyframe->GetOrientation();
    m_targetFov = m_keyframe->GetFov();
    // A time not above 0 takes no time.
    const bool instant = !(m_totalTime > 0.0f);
    if (MovesNode(m_actorKind))
    {
        m_node = m_actor->GetSceneNode();
        if (instant)
        {
            Place(m_node, m_targetPosition, m_targetOrientation);
            return true;
        }
        if (m_node != nullptr)
        {
            // Without a node the start pose keeps its earlier values, which does no harm because
            // Place ignores a null node.
            m_startPosition = m_node->GetPosition();
            m_startOrientation = m_node->GetOrientation();
        }
    }
    else if (m_actorKind == ovCutSceneNamedActor::Kind_Player)
    {
        ovPlayerAnimationHandler* handler = PlayerHandler();
        if (instant)
        {
            if (handler != nullptr)
                handler->TeleportPlayer(m_targetPosition, m_targetOrientation);
            return true;
        }
        // The blend starts from the handler's node, although each step then moves the player
        // through the player creature and the handler.
        if (spSceneNode* node = handler != nullptr ? handler->GetNode() : nullptr)
        {
            m_startPosition = node->GetPosition();
            m_startOrientation = node->GetOrientation();
        }
    }
    else if (m_actorKind == ovCutSceneNamedActor::Kind_Camera)
    {
        ovView* view = FirstView();
        if (view != nullptr)
            view->SetCutSceneCamera(ovCutSceneCameraScript::BehaviourType_Keyframe);
        // The camera script is given the target and the time and does the blending itself, so
        // Update only counts the time for this kind.
        if (m_cameraScript != nullptr)
            m_cameraScript->StartKeyframeMode(m_targetPosition, m_targetOrientation, m_targetFov, m_totalTime);
        // A zero-length update lets the camera scripts act on the new mode now, ahead of the
        // microphone teleport below, without advancing time.
        if (view != nullptr && view->GetCamera() != nullptr)
            view->GetCamera()->UpdateScripts(0.0f);
        // Times strictly within 0.01 seconds of 0 count as a cut: 0.005 teleports the microphone,
        // 0.02 does not.
        if (m_totalTime > -c_teleportTime && m_totalTime < c_teleportTime)
            ovSoundSystem3::TeleportMicrophone(0);
    }
    return false;
}

float ovStatementKeyframe::Update(float dt)
{
    if (m_complete || m_actor == nullptr || m_keyframe == nullptr)
        return dt;
    // The kind test comes first, so Start runs only while the statement is unstarted.
    if (m_actorKind == ovCutSceneNamedActor::Kind_Undecided && Start())
    {
        m_complete = true;
        return dt;
    }
    // The fraction is taken before dt is added, so the first update shows the start pose and
    // completion comes one update after the time is reached. With a total of 1.0 and dt of 0.5 the
    // fractions are 0, 0.5 and 1.0, and the third update completes. A time of 0 gives 1 at once,
    // which also avoids the division.
    const float f = m_totalTime > 0.0f ? m_elapsed / m_totalTime : 1.0f;
    m_elapsed += dt;
    if (f < 1.0f)
    {
        // A linear blend: from x = 0 to x = 10 with f = 0.25 gives 0 * 0.75 + 10 * 0.25 = 2.5.
        const mlVector3D position = m_startPosition * (1.0f - f) + m_targetPosition * f;
        const mlQuaternion orientation = mlQuaternionInterpolate(f, m_startOrientation, m_targetOrientation, 0);
        if (MovesNode(m_actorKind))
            Place(m_node, position, orientation);
        else if (m_actorKind == ovCutSceneNamedActor::Kind_Player)
        {
            PlacePlayer(position);
            if (ovPlayerAnimationHandler* handler = PlayerHandler())
                handler->SetOrientation(orientation);
        }
        return dt;
    }
    m_complete = true;
    if (m_actorKind == ovCutSceneNamedActor::Kind_Actor || m_actorKind == ovCutSceneNamedActor::Kind_Creature)
        Place(m_node, m_targetPosition, m_targetOrientation);
    return dt;
}

// The start pose need not be cleared, because Start records it again when there is a node to read
// it from.
void ovStatementKeyframe::Reset()
{
    m_complete = false;
    m_actorKind = ovCutSceneNamedActor::Kind_Undecided;
    m_elapsed = 0.0f;
    m_node = nullptr;
}

// ovStatementCameraInterest

bool ovStatementCameraInterest::Resolve(const ovCutSceneWords* words)
{
    // Only checks that both names are known. The target actor itself is looked up in Update, when
    // its node is needed.
    if (m_parentScript == nullptr || !m_parentScript->IsActorName(m_cameraName.c_str()))
        return Reject(words, "Unknown actor", m_cameraName);
    if (!m_parentScript->IsActorName(m_targetName.c_str()))
        return Reject(words, "Unknown actor", m_targetName);
    return true;
}

bool ovStatementCameraInterest::LoadSource(const ovCutSceneWords& words)
{
    if (!HasWords(words, 4))
        return false;
    m_cameraName = *words[1];
    m_targetName = *words[2];
    m_nodeName = *words[3];
    m_timeToTake = 0.0f;
    // The time is word 5, after the "timeToTake" word, so it takes six words to give one.
    if (words.size() >= 6)
        ovCutSceneRoutines::SetFloat(words[5]->c_str(), m_timeToTake);
    return Resolve(&words);
}

void ovStatementCameraInterest::Serialise(hrSerialiser& s)
{
    ovCutSceneRoutines::SerialiseWord(s, m_cameraName, nullptr);
    ovCutSceneRoutines::SerialiseWord(s, m_targetName, nullptr);
    ovCutSceneRoutines::SerialiseWord(s, m_nodeName, nullptr);
    ovCutSceneRoutines::SerialiseFloat(s, m_timeToTake, nullptr);
    if (s.Input() && s.Good())
        Resolve(nullptr);
}

void ovStatementCameraInterest::SaveSource(hrSerialiser& s)
{
    SourceKeyword(s, ovCutSceneToken::c_tokenCameraInterest);
    SourceWord(s, m_cameraName);
    SourceWord(s, m_targetName);
    SourceWord(s, m_nodeName);
    if (m_timeToTake != 0.0f)
    {
        SourceWord(s, c_tokenTimeToTake);
        SourceFloat(s, m_timeToTake);
    }
    s.TextNewLine();
}

float ovStatementCameraInterest::Update(float dt)
{
    if (m_complete)
        return dt;
    // Naming the camera as its own target is the release form: the camera is put in hold mode and
    // the statement completes at once, so the thread can go on.
    if (m_cameraName == m_targetName)
    {
        SwitchCamera(ovCutSceneCameraScript::BehaviourType_Hold);
        m_complete = true;
        return dt;
    }
    // The stored node doubles as the started mark, so the search and the mode switch happen once.
    if (m_targetNode == nullptr)
    {
        ovCutSceneNamedActor* target =
            m_parentScript != nullptr ? m_parentScript->GetNamedActor(m_targetName.c_str()) : nullptr;
        spSceneNode* node = target != nullptr ? target->GetSceneNode() : nullptr;
        spSceneNode* interest = node != nullptr ? node->FindNode(m_nodeName.c_str()) : nullptr;
        if (interest == nullptr)
        {
            // Nothing to look at: the thread goes on.
            ovCutSceneSystem::m_messages.push_back(
                kswFormatString("cameraInterest: no node %s on %s", m_nodeName.c_str(), m_targetName.c_str()));
            m_complete = true;
            return dt;
        }
        // This is the target's own node, kept only as the mark; the camera is given the named node
        // found under it. m_complete stays false from here, so later updates fall through and the
        // thread is held.
        m_targetNode = node;
        SwitchCamera(ovCutSceneCameraScript::BehaviourType_Interest);
        if (m_cameraScript != nullptr)
            m_cameraScript->StartInterestMode(interest, m_timeToTake);
    }
    return dt;
}

// Only the statement's own state is cleared. The camera keeps its current mode, and the next
// Update searches for the node again.
void ovStatementCameraInterest::Reset()
{
    m_complete = false;
    m_targetNode = nullptr;
}

// ovStatementPlayAnim

ovStatementPlayAnim::~ovStatementPlayAnim()
{
    // The animation actor is set only by Start, so an animation that was never started is left
    // alone. A completed one is left alone too, which keeps the final pose of "onceAndHold".
    if (m_animationActor != nullptr && !m_complete)
        Rewind(m_controller);
}

// An unknown word is not an error and plays once. The tests against loop elsewhere need both
// once-modes to sort before loop, and pingPong after it.
int32_t ovStatementPlayAnim::ModeOf(const kswString& word)
{
    if (word == c_modeOnceAndHold)
        return static_cast<int32_t>(bkAnimationPlaybackType::onceAndHold);
    if (word == c_modeLoop)
        return static_cast<int32_t>(bkAnimationPlaybackType::loop);
    if (word == c_modePingPong)
        return static_cast<int32_t>(bkAnimationPlaybackType::pingPong);
    return static_cast<int32_t>(bkAnimationPlaybackType::once);
}

bool ovStatementPlayAnim::Resolve(const ovCutSceneWords* words)
{
    m_actor = m_parentScript != nullptr ? m_parentScript->GetNamedActor(m_actorName.c_str()) : nullptr;
    if (m_actor == nullptr)
        return Reject(words, "Unknown actor", m_actorName);
    return true;
}

bool ovStatementPlayAnim::LoadSource(const ovCutSceneWords& words)
{
    if (!HasWords(words, 4))
        return false;
    m_actorName = *words[1];
    m_animationName = *words[2];
    m_modeWord = *words[3];
    m_mode = ModeOf(m_modeWord);
    // Without this word the total keeps its default of -1, which the once-modes read as the
    // animation's own length.
    if (words.size() >= 5)
        ovCutSceneRoutines::SetFloat(words[4]->c_str(), m_totalTime);
    if (words.size() >= 6)
        ovCutSceneRoutines::SetFloat(words[5]->c_str(), m_speed);
    return Resolve(&words);
}

void ovStatementPlayAnim::Serialise(hrSerialiser& s)
{
    ovCutSceneRoutines::SerialiseWord(s, m_actorName, nullptr);
    ovCutSceneRoutines::SerialiseWord(s, m_animationName, nullptr);
    ovCutSceneRoutines::SerialiseWord(s, m_modeWord, nullptr);
    ovCutSceneRoutines::SerialiseFloat(s, m_totalTime, nullptr);
    if (!s.Input() || !s.Good())
        return;
    // Only the mode word is stored, so the mode has to be worked out again after each read.
    m_mode = ModeOf(m_modeWord);
    Resolve(nullptr);
}

void ovStatementPlayAnim::SaveSource(hrSerialiser& s)
{
    SourceKeyword(s, ovCutSceneToken::c_tokenPlayAnim);
    SourceWord(s, m_actorName);
    SourceWord(s, m_animationName);
    SourceWord(s, m_modeWord);
    float time = m_totalTime;
    // A total still negative is written as the controller's real length, so the text shows the
    // actual seconds. If no controller can be found, the negative value is written.
    if (time < 0.0f)
        if (bkAnimationController* controller = FindController())
            time = controller->GetLength();
    SourceFloat(s, time);
    // Only the repeating modes use the speed as given; the once-modes derive theirs from the time,
    // so there is nothing to write for them.
    if (m_mode >= static_cast<int32_t>(bkAnimationPlaybackType::loop))
        SourceFloat(s, m_speed);
    s.TextNewLine();
}

bkAnimationController* ovStatementPlayAnim::FindController()
{
    // The result of the lookup is not stored, because a set m_controller belongs to a started
    // animation, which Reset and the destructor rewind.
    if (m_controller != nullptr)
        return m_controller;
    bkAnimationActor* actor = m_actor != nullptr ? m_actor->GetActor() : nullptr;
    return actor != nullptr ? actor->GetController(m_animationName) : nullptr;
}

void ovStatementPlayAnim::Start()
{
    m_animationActor = m_actor->GetActor();
    m_controller = m_animationActor != nullptr ? m_animationActor->GetController(m_animationName) : nullptr;
    // Everything below uses the controller unchecked, so a missing one has to end here.
    if (m_controller == nullptr)
        KSW_FATAL("[ovCutSceneSystem] Cannot play \"%s\" anim on \"%s\" - no such controller \n",
                  m_animationName.c_str(), m_actorName.c_str());
    m_controller->SetPlaybackType(static_cast<bkAnimationPlaybackType>(m_mode));
    m_controller->SetPlaying(true);
    m_controller->SetPlayReverse(false);
    m_controller->SetTime(0.0f);
    const float length = m_controller->GetLength();
    if (m_mode >= static_cast<int32_t>(bkAnimationPlaybackType::loop))
        m_controller->SetPlaybackSpeed(m_speed);
    else
    {
        // The real length replaces the negative total for good, so the speed below comes out as 1
        // and later queries return this value.
        if (m_totalTime < 0.0f)
            m_totalTime = length;
        // Stretches the animation over the requested time: 3 seconds of animation in 1.5 seconds
        // plays at 3 / 1.5 = 2. A total of 0 takes speed 1, and Update then goes straight to the
        // end pose.
        m_controller->SetPlaybackSpeed(m_totalTime > 0.0f ? length / m_totalTime : 1.0f);
    }
}

// Needs a started statement, as the controller is used unchecked. Only "once" stops playing;
// "onceAndHold" completes with its controller still playing, so that the last pose stays.
void ovStatementPlayAnim::Stop()
{
    m_complete = true;
    if (m_mode == static_cast<int32_t>(bkAnimationPlaybackType::once))
        m_controller->SetPlaying(false);
}

float ovStatementPlayAnim::Update(float dt)
{
    if (m_complete || m_actor == nullptr)
        return dt;
    if (m_animationActor == nullptr)
        Start();
    m_elapsed += dt;
    if (m_mode >= static_cast<int32_t>(bkAnimationPlaybackType::loop))
    {
        // Repeating modes end by the clock, whatever point the animation has reached. The excess
        // is returned: 2.1 seconds elapsed of a total of 2.0 hands on 0.1.
        if (m_elapsed <= m_totalTime)
            return dt;
        m_complete = true;
        m_controller->SetPlaying(false);
        return m_elapsed - m_totalTime;
    }
    const float length = m_controller->GetLength();
    if (!(m_totalTime > 0.0f))
    {
        // No time: at the end pose at once.
        m_controller->SetTime(length);
        Stop();
        return dt;
    }
    if (m_elapsed > length)
    {
        Stop();
        return m_elapsed - length;
    }
    if (m_controller->FinishesWithinTime(dt))
    {
        Stop();
        return dt - (length - m_controller->GetTime());
    }
    return dt;
}

// Works before the start as well, since FindController can look the length up without playing
// anything. A missing controller or a total of 0 gives 0.
float ovStatementPlayAnim::GetTotalTime()
{
    if (m_totalTime > 0.0f || m_mode >= static_cast<int32_t>(bkAnimationPlaybackType::loop))
        return m_totalTime;
    bkAnimationController* controller = FindController();
    if (controller == nullptr || m_totalTime == 0.0f)
        return 0.0f;
    // A negative total is the animation's own length.
    return controller->GetLength();
}

void ovStatementPlayAnim::SetTotalTime(float time)
{
    // The old total must be read before m_totalTime is overwritten. Going from 4 seconds to 2
    // divides the speed by 2 / 4, which doubles it; a zero on either side leaves the speed alone.
    const float total = GetTotalTime();
    if (time != 0.0f && total != 0.0f)
        m_speed /= time / total;
    m_totalTime = time;
}

void ovStatementPlayAnim::CorrectTime()
{
    // Nothing to correct before the first update has started the controller and counted some time.
    if (m_elapsed <= 0.0f || m_controller == nullptr)
        return;
    if (m_mode >= static_cast<int32_t>(bkAnimationPlaybackType::loop))
    {
        const bool before = m_elapsed < m_totalTime;
        // Elapsed time is scaled by the playback speed to get animation time: 1.5 seconds at speed
        // 2 poses the animation at 3.0. Past the total the pose stays at the total's and playback
        // stops.
        Pose(m_controller, (before ? m_elapsed : m_totalTime) * m_speed, before, true);
        return;
    }
    const float length = m_controller->GetLength();
    const bool before = m_elapsed < length;
    const float scale = m_totalTime > 0.0f ? length / m_totalTime : 1.0f;
    Pose(m_controller, before ? m_elapsed * scale : length, before,
         m_mode == static_cast<int32_t>(bkAnimationPlaybackType::once));
}

void ovStatementPlayAnim::Reset()
{
    m_complete = false;
    m_elapsed = 0.0f;
    // Clearing the actor makes the next Update call Start again.
    m_animationActor = nullptr;
    // Must come before the pointer is dropped. Unlike the destructor this also rewinds a completed
    // animation, so a held end pose is given up.
    Rewind(m_controller);
    m_controller = nullptr;
}
