/*
 * Lets script commands reach game services through static functions that keep no state of their
 * own. The cut-scene system registers their addresses as commands, and each call looks its target
 * up afresh, through a singleton, an archive or the current player. A lookup that gives null drops
 * the effect without a word, so the script runs on. Only the voice commands, which end in
 * PlayVoice, treat a missing sound player as fatal.
 */
#include "game/cutscene/system/OV_CutSceneInterfaceUtil.h"

#include "game/core/OV_Camera.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/core/OV_View.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/cutscene/script/OV_CutSceneRoutines.h"
#include "game/effects/OV_AlienExplosionSequence.h"
#include "game/effects/OV_BallExplosionSparkle.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/player/OV_AfterImageArchive.h"
#include "game/player/OV_PlayerCreature.h"
#include "game/player/OV_ScreenFlash.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/ui/OV_PlayerHUD.h"
#include "game/weapons/OV_WeaponBase.h"

#include "support/KSW_Fatal.h"
#include "support/ML_Transform.h"

namespace
{

// QueenGloopWrapper casts this and the next two to enums, so reordering one of those enums changes
// the effect without a compile error.
constexpr int32_t c_gloopType = 3;
constexpr int32_t c_gloopSurfaceObject = 23;
constexpr int32_t c_gloopGibSet = 9;
constexpr float c_shakeDecay = 0.95f;
constexpr int32_t c_topWeaponLevel = 5;
constexpr int c_voiceUpgrade = 318;
constexpr int c_voiceUpgradeTop = 319;
constexpr int c_voiceTrainingSuccess = 309;
constexpr int c_voiceTrainingSuccessWyck = 310;
// First of six consecutive voice ids, one for each sub-level of c_trainingSubLevels;
// StartTrainingWrapper counts up from it.
constexpr int c_voiceFirstTraining = 312;
constexpr int c_trainingSubLevels = 6;

// Null without a game, a view or the view's shake script; both camera shakes then do nothing.
ovShakeScript* FirstViewShake()
{
    if (ovGame::s_instance == nullptr || ovGame::s_instance->GetViewCount() < 1)
        return nullptr;
    ovView* view = ovGame::s_instance->GetView(0);
    return view != nullptr ? view->GetShakeScript() : nullptr;
}

} // namespace

void ovCutSceneInterfaceUtil::PlayVoice(int id)
{
    if (ovOneShotSoundPlayer::s_instance == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    ovOneShotSoundPlayer::s_instance->PlayVoice(static_cast<ovSoundList::soundIDlist>(id), mlVector3DZero,
                                                c_voicePriority);
}

void ovCutSceneInterfaceUtil::QueenGloopWrapper(const mlVector3D& position)
{
    ovAlienExplosionSequence* sequence = ovScheduledObjectArchive_FindFreeObject<ovAlienExplosionSequence>();
    if (sequence == nullptr)
        return;
    // Only the position comes from the script; rotation and the last factor are fixed.
    const mlTransform transform(mlQuaternionIdentity, position, 1.0f);
    sequence->Begin(static_cast<ovAlienExplosionType>(c_gloopType), nullptr, transform,
                    static_cast<ovSurfaceParticleTestManager::SurfaceParticleObject>(c_gloopSurfaceObject),
                    static_cast<ovCharacterGibSetType>(c_gloopGibSet), nullptr, spColor(0.33f, 0.55f, 0.6f, 1.0f));
}

void ovCutSceneInterfaceUtil::GenericExplosionWrapper(const mlVector3D& position, float value, const kswString& flags)
{
    // The flag text becomes a bit mask first: "011" sets bits 1 and 2, which gives 6.
    ovBallExplosionSparkle::Occur(position, mlQuaternionIdentity, value, ovCutSceneRoutines::SetBitField(flags),
                                  nullptr);
}

void ovCutSceneInterfaceUtil::ScreenFlashWrapper(const mlVector4D& colour, float start, float end)
{
    ovPickupScreenFlash* flash = ovAfterImageArchive_FindEffect<ovPickupScreenFlash>();
    if (flash == nullptr)
        return;
    // The script gives end as a moment, not a length: start 0.5 and end 2 fall for 1.5 seconds,
    // while start 2 and end 1 give -1, which is passed on as 0.
    const float fall = end - start;
    flash->StartFlash(spColor(colour.x, colour.y, colour.z, colour.w), start, fall < 0.0f ? 0.0f : fall);
}

void ovCutSceneInterfaceUtil::CameraShakeWrapper1(const mlVector3D& position, bool flag)
{
    if (ovShakeScript* shake = FirstViewShake())
        shake->AddShake(position, flag ? ovCameraShakeParameters_HighFrequencyShake
                                       : ovCameraShakeParameters_HighFrequencyPositionShake);
}

void ovCutSceneInterfaceUtil::CameraShakeWrapper2(const mlVector3D& position, const mlVector3D& direction,
                                                  const mlVector4D& factors)
{
    if (ovShakeScript* shake = FirstViewShake())
        shake->AddShake(position,
                        ovCameraShakeParameters(direction, c_shakeDecay, factors.x, factors.y, factors.z, factors.w));
}

void ovCutSceneInterfaceUtil::WeaponUpgradeWrapper()
{
    ovPlayerCreature* player = ovScriptRoutines::GetPlayer();
    // Everything is tested before the level changes, so a missing HUD can't leave a weapon
    // upgraded without its message.
    if (player == nullptr || player->GetInventory().GetCurrentWeapon() == nullptr || ovGame::s_instance == nullptr ||
        ovGame::s_instance->GetHUD() == nullptr)
        return;
    player->GetInventory().IncrementCurrentWeaponLevel();
    ovGame::s_instance->GetHUD()->RenderNextTrainingLevelMessage();
    // Fetched again after the upgrade, so the voice follows the new level: going from 4 to 5 plays
    // 319, from 3 to 4 plays 318.
    const ovWeaponBase* weapon = player->GetInventory().GetCurrentWeapon();
    PlayVoice(weapon != nullptr && weapon->GetWeaponLevel() == c_topWeaponLevel ? c_voiceUpgradeTop : c_voiceUpgrade);
}

void ovCutSceneInterfaceUtil::LockWeaponWrapper()
{
    if (ovPlayerCreature* player = ovScriptRoutines::GetPlayer())
        player->GetInventory().Lock();
}

void ovCutSceneInterfaceUtil::LoadNextSoundBatchWrapper()
{
    ovSoundList::LoadNextBatch(true);
}

void ovCutSceneInterfaceUtil::TrainingSuccessWrapper()
{
    // IsStarted comes first, so the character is asked for only when the data is there; without it
    // the voice is 309.
    const bool wyck = ovMetaGameTransientData::IsStarted() && ovMetaGameTransientData::GetCharacter(0) == 1;
    PlayVoice(wyck ? c_voiceTrainingSuccessWyck : c_voiceTrainingSuccess);
}

void ovCutSceneInterfaceUtil::EndLevelWrapper()
{
    // Set before EndExecution, so whatever runs as the game ends already finds the reason.
    ovTransientOptions::SetSubLevelFinishReason(ovSubLevelFinishReason_Ended);
    if (ovGame::s_instance != nullptr)
        ovGame::s_instance->EndExecution();
}

void ovCutSceneInterfaceUtil::StartTrainingWrapper()
{
    const int subLevel = static_cast<int>(ovMetaGameTransientData::GetSubLevel());
    // Sub-level 4 plays 312 + 4 - 1 = 315. The range test keeps sub-levels 0 and 7 from reaching
    // ids outside the six.
    if (subLevel >= 1 && subLevel <= c_trainingSubLevels)
        PlayVoice(c_voiceFirstTraining + subLevel - 1);
}
