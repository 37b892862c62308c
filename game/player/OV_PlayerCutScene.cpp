// The player's script commands.

#include "game/player/OV_PlayerCreature.h"

#include "game/core/OV_MetaGameTransientData.h"
#include "game/cutscene/OV_CutSceneInterface.h"
#include "game/player/OV_PlayerAnimationHandler.h"

namespace
{

template <typename T, typename R>
ovFunctionInterfaceBase* Bind(const char* name, T* object, R (T::*member)())
{
    return new ovFunctionInterface<T>(name, new ovFunctionPointer_Void<T, R>(object, member));
}

template <typename T, typename R>
ovFunctionInterfaceBase* Bind(const char* name, T* object, R (T::*member)(float))
{
    return new ovFunctionInterface<T>(name, new ovFunctionPointer_Float<T, R>(object, member));
}

template <typename T, typename R>
ovFunctionInterfaceBase* Bind(const char* name, T* object, R (T::*member)(bool))
{
    return new ovFunctionInterface<T>(name, new ovFunctionPointer_Bool<T, R>(object, member));
}

template <typename T, typename R>
ovFunctionInterfaceBase* Bind(const char* name, T* object, R (T::*member)(const mlVector3D&))
{
    return new ovFunctionInterface<T>(name, new ovFunctionPointer_Vector<T, R>(object, member));
}

} // namespace

void ovPlayerCreature::PrepareInterface(ovCutSceneInterface* cutSceneInterface)
{
    if (cutSceneInterface == nullptr)
        return;
    ovCutSceneInterface& commands = *cutSceneInterface;
    // Every command pauses with the cut-scene system's debug pause.
    commands.Add(Bind("ShootAt", this, &ovPlayerCreature::ShootAtPosition), true);
    if (m_body == nullptr)
        return;
    using Body = ovPlayerAnimationHandler;
    Body* body = m_body;
    commands.Add(Bind("Target", body, &Body::SetHasTargetCinema), true);
    commands.Add(Bind("TargetPos", body, &Body::SetTargetPosCutscene), true);
    commands.Add(Bind("UnTargetPos", body, &Body::UnsetTargetPosCutscene), true);
    commands.Add(Bind("Talk", body, &Body::CinemaTalk), true);
    commands.Add(Bind("HighAngryTalk", body, &Body::CinemaHighAngryTalk), true);
    commands.Add(Bind("TalkHips", body, &Body::CinemaTalkHips), true);
    commands.Add(Bind("TalkArmsDown", body, &Body::CinemaTalkArmsDown), true);
    commands.Add(Bind("TalkArmsFolded", body, &Body::CinemaTalkArmsFolded), true);
    commands.Add(Bind("FoldArms", body, &Body::CinemaFoldArms), true);
    commands.Add(Bind("Communicate", body, &Body::CinemaCommunicate), true);
    commands.Add(Bind("Hero", body, &Body::CinemaHero), true);
    commands.Add(Bind("Nod", body, &Body::CinemaHeadNod), true);
    commands.Add(Bind("LookLeft", body, &Body::CinemaLookLeft), true);
    commands.Add(Bind("LookRight", body, &Body::CinemaLookRight), true);
    commands.Add(Bind("LookBack", body, &Body::CinemaLookBack), true);
    commands.Add(Bind("LookLeftBack", body, &Body::CinemaLookLeftBack), true);
    commands.Add(Bind("LookRightBack", body, &Body::CinemaLookRightBack), true);
    commands.Add(Bind("PushButton", body, &Body::CinemaPushButton), true);
    commands.Add(Bind("DiveRoll", body, &Body::CinemaDiveRoll), true);
    commands.Add(Bind("LandFromRoll", body, &Body::CinemaLandFromRoll), true);
    const bool quin = !ovMetaGameTransientData::IsStarted() || ovMetaGameTransientData::GetPlayerRecordCount() < 1 ||
                      ovMetaGameTransientData::GetCharacter(0) == ovMetaGameCharacter_Quin;
    if (quin)
    {
        commands.Add(Bind("ChaseHim", body, &Body::CinemaQuinChaseHim), true);
        commands.Add(Bind("Silent", body, &Body::CinemaQuinSilent), true);
        commands.Add(Bind("WatchMegaPhone", body, &Body::CinemaQuinWatchMegaPhone), true);
    }
    else
    {
        commands.Add(Bind("CordonedOff", body, &Body::CinemaWyckCordonedOff), true);
        commands.Add(Bind("Slick", body, &Body::CinemaWyckSlick), true);
        commands.Add(Bind("DealWithThis", body, &Body::CinemaWyckDealWithThis), true);
    }
}
