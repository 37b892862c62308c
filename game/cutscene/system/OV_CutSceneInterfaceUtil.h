#pragma once
// Game services a script command can call: screen flash, camera shakes, explosion effects, the
// player's weapon upgrade and lock, the next sound batch, training voice-overs and ending the level.
// The cut-scene system registers them in its command groups, which fix their script names and
// argument kinds.

#include "support/KSW_String.h"
#include "support/ML_Vector.h"

class ovCutSceneInterfaceUtil
{
public:
    // Sound priority of the voices played here.
    static constexpr int c_voicePriority = 5;

    // "GloopEffect" "QueenGloop": a free alien-explosion sequence of type 3 at the position.
    static void QueenGloopWrapper(const mlVector3D& position);
    // "Explosions" "Generic": a ball-explosion sparkle; flags character i '1' sets bit i.
    static void GenericExplosionWrapper(const mlVector3D& position, float value, const kswString& flags);
    // "Explosions" "ScreenFlash": the pickup screen flash in the colour, rising over start seconds and
    // falling over end - start (0 when negative).
    static void ScreenFlashWrapper(const mlVector4D& colour, float start, float end);
    // "Explosions" "CamShake1": a high-frequency shake (flag) or position-only shake of the first view.
    static void CameraShakeWrapper1(const mlVector3D& position, bool flag);
    // "Explosions" "CamShake2": a shake of period direction, decay 0.95 and the four factors.
    static void CameraShakeWrapper2(const mlVector3D& position, const mlVector3D& direction, const mlVector4D& factors);
    // "PlayerWeapon" "Upgrade": the current weapon a level up, the HUD's level message, voice 319 at
    // level 5 else 318. Nothing without a player, a current weapon or a HUD.
    static void WeaponUpgradeWrapper();
    // "PlayerWeapon" "Lock".
    static void LockWeaponWrapper();
    // "Misc" "NextSoundBatch".
    static void LoadNextSoundBatchWrapper();
    // "Misc" "TrainingSuccess": voice 310 for the second character, else 309.
    static void TrainingSuccessWrapper();
    // "Misc" "EndLevel": finish reason 2 and the game ends.
    static void EndLevelWrapper();
    // "Misc" "StartTraining": voices 312 to 317 on sub-levels 1 to 6, else nothing.
    static void StartTrainingWrapper();

private:
    static void PlayVoice(int id);
};
