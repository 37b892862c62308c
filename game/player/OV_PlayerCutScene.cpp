// The player's script commands.

#include "game/player/OV_PlayerCreature.h"

#include "game/core/OV_MetaGameTransientData.h"
#include "game/cutscene/system/OV_CutSceneInterface.h"
#include "game/player/OV_PlayerAnimationHandler.h"

// Fills the cut-scene system's table of named commands, each name tied to a member function and
// the object it runs on. ShootAt runs on this creature and the rest run on its animation handler,
// so what a script can call depends on the state of the player at the time of this call.
void ovPlayerCreature::PrepareInterface(ovCutSceneInterface* cutSceneInterface)
{
    if (cutSceneInterface == nullptr)
        return;
    ovCutSceneInterface& commands = *cutSceneInterface;
    // Every command pauses with the cut-scene system's debug pause.
    commands.Add(ovMakeFunctionInterface("ShootAt", this, &ovPlayerCreature::ShootAtPosition), true);
    // Without a body there is nothing to bind the animation commands to, so ShootAt stays the
    // single command registered.
    if (m_body == nullptr)
        return;
    using Body = ovPlayerAnimationHandler;
    // The commands are bound to the handler that m_body holds now. If m_body were given another
    // handler later, the interface would have to be prepared again.
    Body* body = m_body;
    commands.Add(ovMakeFunctionInterface("Target", body, &Body::SetHasTargetCinema), true);
    commands.Add(ovMakeFunctionInterface("TargetPos", body, &Body::SetTargetPosCutscene), true);
    commands.Add(ovMakeFunctionInterface("UnTargetPos", body, &Body::UnsetTargetPosCutscene), true);
    commands.Add(ovMakeFunctionInterface("Talk", body, &Body::CinemaTalk), true);
    commands.Add(ovMakeFunctionInterface("HighAngryTalk", body, &Body::CinemaHighAngryTalk), true);
    commands.Add(ovMakeFunctionInterface("TalkHips", body, &Body::CinemaTalkHips), true);
    commands.Add(ovMakeFunctionInterface("TalkArmsDown", body, &Body::CinemaTalkArmsDown), true);
    commands.Add(ovMakeFunctionInterface("TalkArmsFolded", body, &Body::CinemaTalkArmsFolded), true);
    commands.Add(ovMakeFunctionInterface("FoldArms", body, &Body::CinemaFoldArms), true);
    commands.Add(ovMakeFunctionInterface("Communicate", body, &Body::CinemaCommunicate), true);
    commands.Add(ovMakeFunctionInterface("Hero", body, &Body::CinemaHero), true);
    commands.Add(ovMakeFunctionInterface("Nod", body, &Body::CinemaHeadNod), true);
    commands.Add(ovMakeFunctionInterface("LookLeft", body, &Body::CinemaLookLeft), true);
    commands.Add(ovMakeFunctionInterface("LookRight", body, &Body::CinemaLookRight), true);
    commands.Add(ovMakeFunctionInterface("LookBack", body, &Body::CinemaLookBack), true);
    commands.Add(ovMakeFunctionInterface("LookLeftBack", body, &Body::CinemaLookLeftBack), true);
    commands.Add(ovMakeFunctionInterface("LookRightBack", body, &Body::CinemaLookRightBack), true);
    commands.Add(ovMakeFunctionInterface("PushButton", body, &Body::CinemaPushButton), true);
    commands.Add(ovMakeFunctionInterface("DiveRoll", body, &Body::CinemaDiveRoll), true);
    commands.Add(ovMakeFunctionInterface("LandFromRoll", body, &Body::CinemaLandFromRoll), true);
    // The tests run left to right, so GetCharacter(0) is reached only once the meta-game has
    // started and holds at least one record. With no meta-game, or with zero records, the player
    // counts as Quin.
    const bool quin = !ovMetaGameTransientData::IsStarted() || ovMetaGameTransientData::GetPlayerRecordCount() < 1 ||
                      ovMetaGameTransientData::GetCharacter(0) == ovMetaGameCharacter_Quin;
    // One of the two sets is registered, never both, so a script that uses ChaseHim finds no such
    // command here when record 0 is Wyck.
    if (quin)
    {
        commands.Add(ovMakeFunctionInterface("ChaseHim", body, &Body::CinemaQuinChaseHim), true);
        commands.Add(ovMakeFunctionInterface("Silent", body, &Body::CinemaQuinSilent), true);
        commands.Add(ovMakeFunctionInterface("WatchMegaPhone", body, &Body::CinemaQuinWatchMegaPhone), true);
    }
    else
    {
        // Any character other than Quin gets this set, since the test above names Quin alone.
        commands.Add(ovMakeFunctionInterface("CordonedOff", body, &Body::CinemaWyckCordonedOff), true);
        commands.Add(ovMakeFunctionInterface("Slick", body, &Body::CinemaWyckSlick), true);
        commands.Add(ovMakeFunctionInterface("DealWithThis", body, &Body::CinemaWyckDealWithThis), true);
    }
}
