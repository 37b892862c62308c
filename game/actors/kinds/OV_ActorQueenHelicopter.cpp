/*
 * Runs the helicopter model from its setup to its deletion. The constructor fills in the static
 * data that the base class works from, and Initialise finds the flight clip, builds a procedural
 * source and controller for each rotor, and marks the engine sound as not yet started. Update then
 * advances one shared angle, gives it to both rotor controllers, and either starts the engine
 * voice or moves the running one. The voice handle links the three stages: Initialise clears it,
 * Update fills it and Uninitialise stops the voice it names.
 */
#include "game/actors/kinds/OV_ActorQueenHelicopter.h"

#include "game/materials/OV_DynamicLightingControl.h"
#include "game/particles/OV_SceneNodeUtil.h"
#include "game/sound/OV_LoopingSoundPlayer.h"
#include "game/sound/OV_SoundList.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "animation/BK_AnimationProcedural.h"
#include "support/KSW_Fatal.h"
#include "support/ML_Scalar.h"

#include <cmath>

namespace
{

constexpr uint32_t c_helicopterShownFlag = 0x2;
constexpr ovSoundList::soundPriority c_helicopterSoundPriority = 5;
// The index here matches the rotors array in Initialise and m_rotorSources: 0 is the main rotor, 1
// the rear one.
const char* const c_helicopterRotorNames[2] = {"main_rotor", "rear_rotor"};

ovLoopingSoundPlayer& HelicopterSoundPlayer()
{
    if (ovLoopingSoundPlayer::s_instance == nullptr)
        KSW_FATAL("ovLoopingSoundPlayer not instantiated!!\n");
    return *ovLoopingSoundPlayer::s_instance;
}

} // namespace

ovActorQueenHelicopter::ovActorQueenHelicopter()
{
    m_helicopterData = new ovActorBossStaticData;
    m_helicopterData->m_prototypeName = "AnimProto_Helicopter";
    m_helicopterData->m_sourceSetName = "AnimSourceSet_Helicopter";
    m_helicopterData->m_collisionBoxName = "CollGeo_Body";
    m_helicopterData->m_collisionTypeName = "BossEntity";
    PostBaseClassConstructor(m_helicopterData, true, false);
    m_bossCollisionHandler = new ovActorBossCollisionHandler(this);
}

ovActorQueenHelicopter::~ovActorQueenHelicopter()
{
    PreBaseClassDestructor();
    // The actor's tree, with the rotors' controllers, goes first: they still point at their sources.
    delete m_animationActor;
    // The base class destructor runs after this body, so the inherited pointer must not be left
    // dangling.
    m_animationActor = nullptr;
    for (bkAnimationProcedural*& source : m_rotorSources)
    {
        delete source;
        source = nullptr;
    }
    delete m_bossCollisionHandler;
    m_bossCollisionHandler = nullptr;
    delete m_helicopterData;
    m_helicopterData = nullptr;
}

void ovActorQueenHelicopter::Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                                        ovCreatureBase* creature)
{
    ovActorBoss::Initialise(position, orientation, creature);
    m_animationActor->m_suspended = false;
    m_animationActor->SetAttribute(c_helicopterShownFlag, true);

    m_circleController = m_animationActor->GetController(kswString("CIRCLE"));
    if (m_circleController == nullptr)
        KSW_FATAL("[ovActorQueenHelicopter::Initialise] No CIRCLE animation for %s\n", m_animationActor->GetName());
    m_circleController->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);

    bkAnimationControllerProcedural** rotors[2] = {&m_mainRotorController, &m_rearRotorController};
    for (int i = 0; i < 2; ++i)
    {
        // Rotor controllers outlive Uninitialise, so a second Initialise keeps them instead of
        // registering a second source under the same name.
        if (*rotors[i] != nullptr)
            continue;
        auto* source = new bkAnimationProcedural(kswString(c_helicopterRotorNames[i]));
        source->SetRotationMode(bkAnimationProcedural::rotationAddLocal);
        source->SetTranslationMode(bkAnimationProcedural::translationAddLocal);
        m_rotorSources[i] = source;
        // Registration has to come before the lookup below, which asks the actor for a controller
        // by this source's name and uses the result without a null check.
        m_animationActor->RegisterAnimation(source);
        auto* rotor = static_cast<bkAnimationControllerProcedural*>(
            m_animationActor->GetController(kswString(c_helicopterRotorNames[i])));
        // Identity and zero add nothing in the additive modes set above, so the rotor stays as it
        // is until Update turns it.
        rotor->SetRotation(mlQuaternionIdentity);
        rotor->SetTranslation(mlVector3DZero);
        rotor->SetPlaying(true);
        *rotors[i] = rotor;
    }

    m_circleController->SetPlaybackType(bkAnimationPlaybackType::loop);
    m_circleController->SetPlaying(true);
    m_circleController->SetTime(0.0f);
    m_rotorAngle = 0.0f;
    // Zero stands for no voice, and Update starts the sound only when it finds zero. The field is
    // built with another value and keeps its old handle through Uninitialise, so it has to be
    // cleared here.
    m_engineVoice = 0;

    // The lighting control is optional: without it the model is simply not registered.
    if (ovDynamicLightingControl::s_instance != nullptr)
        ovDynamicLightingControl::s_instance->RegisterGeometry(*m_animationActor, ovDynamicLightingDomain_Creatures);
    if (m_lightingSwitcher == nullptr)
    {
        const ovDynamicLightingDomainSample sample{mlVector3DZero, 0};
        m_lightingSwitcher = new ovDynamicLightingDomainSwitcher(
            ovDynamicLightingDomain_Creatures, sample, ovDynamicLightingDomainSwitcher::SamplePointMode_Local);
        ovSceneNodeUtil::InsertAtTopOfTree(*m_lightingSwitcher, *m_animationActor);
    }
}

void ovActorQueenHelicopter::Uninitialise()
{
    ovActorBoss::Uninitialise();
    if (m_engineVoice != 0)
        HelicopterSoundPlayer().StopVoice(m_engineVoice);
}

void ovActorQueenHelicopter::Update(float seconds)
{
    // 720 degrees a second is two turns, so a frame of 1/60 second adds 12 degrees, about 0.209
    // radians.
    m_rotorAngle += seconds * rotorSpeedDegrees * c_mlDegreesToRadians;
    // Without this reset one bad frame time would last, because each update adds to the previous
    // angle and a NaN never leaves a sum.
    if (!std::isfinite(m_rotorAngle))
        m_rotorAngle = 0.0f;
    else if (m_rotorAngle > c_mlTwoPi)
    {
        // Whole turns off; a landing on a whole turn keeps one.
        m_rotorAngle = std::fmod(m_rotorAngle, c_mlTwoPi);
        // For example 6.409 wraps to about 0.126, while exactly two turns gives 0 from fmod and is
        // stored as one whole turn.
        if (m_rotorAngle <= 0.0f)
            m_rotorAngle = c_mlTwoPi;
    }
    if (m_mainRotorController != nullptr)
        m_mainRotorController->SetRotation(mlQuaternion(mlAxis_Z, m_rotorAngle));
    if (m_rearRotorController != nullptr)
        m_rearRotorController->SetRotation(mlQuaternion(mlAxis_X, m_rotorAngle));

    ovLoopingSoundPlayer& player = HelicopterSoundPlayer();
    // A running voice only needs its new position; the return keeps a second one from being
    // started on top of it.
    if (m_engineVoice != 0)
    {
        player.SetVoicePosition(m_engineVoice, GetPosition());
        return;
    }
    // The distance is written to the sound's parameters before PlayVoice is called. A sound
    // without parameters is still played.
    if (ovSoundList::soundParams* params = ovSoundList::GetParams(ovSoundList::Helicopter))
        params->MinDist = c_engineMinDistance;
    // If this yields 0, the handle still reads as no voice and the next update tries again.
    m_engineVoice = player.PlayVoice(ovSoundList::Helicopter, GetPosition(), false, c_helicopterSoundPriority);
}

mlVector3D ovActorQueenHelicopter::GetPosition()
{
    const mlTransform* transform = m_animationActor->GetLocalToParentTransform();
    return transform != nullptr ? transform->GetTranslation() : mlVector3DZero;
}

mlQuaternion ovActorQueenHelicopter::GetOrientation()
{
    const mlTransform* transform = m_animationActor->GetLocalToParentTransform();
    return transform != nullptr ? transform->GetRotation() : mlQuaternionIdentity;
}

spSceneNode* ovActorQueenHelicopter::GetNode()
{
    return m_animationActor;
}
