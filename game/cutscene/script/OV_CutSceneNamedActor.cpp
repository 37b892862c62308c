#include "game/cutscene/script/OV_CutSceneNamedActor.h"

#include "game/actors/OV_ActorBase.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/cutscene/system/OV_CutSceneInterface.h"
#include "game/player/OV_PlayerAnimationHandler.h"
#include "game/player/OV_PlayerCreature.h"

#include "animation/BK_AnimationActor.h"

namespace
{

// The flag-word bit that draws a script's actor.
constexpr uint32_t c_namedActorShownFlag = 0x2;

void ShowNamedActorNode(spSceneNode* node, bool visible)
{
    if (node != nullptr)
        node->SetAttribute(c_namedActorShownFlag, visible);
}

} // namespace

ovCutSceneNamedActor::ovCutSceneNamedActor() : m_interface(new ovCutSceneInterface) {}

ovCutSceneNamedActor::~ovCutSceneNamedActor()
{
    delete m_interface;
}

int ovCutSceneNamedActor::TryCommand(ovCutSceneCommand& command)
{
    return m_interface->Execute(command);
}

void ovCutSceneNamedActor::AllCreaturesVisible(bool visible)
{
    for (ovCreatureBase* creature = ovCreatureSystem::GetFirstActiveCreature(); creature != nullptr;
         creature = creature->GetNextActive())
        if (ovActorBase* actor = creature->GetActor())
            ShowNamedActorNode(actor->GetActor(), visible);
    if (ovPlayerCreature* player = ovScriptRoutines::GetPlayer())
        if (ovPlayerAnimationHandler* body = player->GetAnimationHandler())
            ShowNamedActorNode(body->GetNode(), visible);
    ovCreatureSystem::EnableUpdates(visible);
}
