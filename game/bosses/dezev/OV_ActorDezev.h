#pragma once
// The body of the Dezev: a hovering figure on an inverse-kinematics rig with four growing tentacles,
// each holding one of four tools (knife, gun tip, saw, tazer) with a gun, a tazer and a saw of its
// own; two further guns; five special attacks; a gun and a melee attack per tentacle; a hover move
// and an on-the-spot turn. The creature drives it through the command groups, cut-scenes through the
// functions of PrepareInterface. Its body lags behind its motion and sways, driven from sampled
// histories through nine procedural controllers. A killing hit raises "DezevDeadEvent".

#include "game/actors/OV_ActorSimple.h"

#include "support/KSW_String.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

#include <cstdint>

class bkAnimationController;
class bkAnimationControllerProcedural;
class bkAnimationIKController;
class bkAnimationProcedural;
class ovActorMeleeWeapon;
struct ovActorMeleeWeaponStaticData;
class ovActorTarget;
class ovActorWeapon;
class ovActorWeaponHoldTrigger;
struct ovActorWeaponStaticData;
class ovAttackBase;
class ovAttackMulkoran;
struct ovAttackMulkoranStaticData;
class ovAttackSimpleGun;
struct ovAttackSimpleGunStaticData;
class ovDezevTentacle;
class ovFrameColorTransformControl;
class ovFrameTransformControl;
class ovMoveSaucer;
struct ovMoveSaucerStaticData;
class ovOrientNoAnim;
struct ovOrientNoAnimStaticData;
class spSceneNode;
struct ovDezevSpecialRecords;

class ovActorDezev : public ovActorSimple
{
public:
    OV_TYPE_RECORD(ovActorDezev)
    const ovTypeInfo* GetTypeInfo() const override { return &c_typeInfo; }

    // The animation controllers, looked up by name.
    enum Clip : int32_t
    {
        Clip_Hit,
        Clip_AccessoryLoop,
        Clip_WedgeAttack,
        Clip_WedgeLoop,
        Clip_Decloak,
        Clip_Armed,
        Clip_Die,
        Clip_Recover,
        Clip_Point,
        Clip_Unpoint,
        Clip_TalkLoop,
        Clip_Slump,
        Clip_Count,
    };
    // The procedural nodes: the five of the body, then the four tentacle bases.
    enum Procedural : int32_t
    {
        Procedural_Fulcrum,
        Procedural_Stomach,
        Procedural_Chest,
        Procedural_Neck,
        Procedural_Head,
        Procedural_WristA,
        Procedural_Count = Procedural_WristA + 4,
        Procedural_BodyCount = Procedural_WristA,
    };
    enum Tool : int32_t
    {
        Tool_None = -1,
        Tool_Knife = 0,
        Tool_GunTip = 1,
        Tool_Saw = 2,
        Tool_Tazer = 3,
        Tool_Count = 4,
    };
    enum AimMode : int32_t
    {
        AimMode_Point = 0,
        AimMode_FlatPoint = 1,
        AimMode_Angle = 2,
    };
    // The IK controllers: the four tentacles' ("TA_IK" to "TD_IK") and the two arms.
    static constexpr int c_ikCount = 6;
    static constexpr int c_tentacleCount = 4;
    static constexpr int c_attackCount = 8;
    static constexpr int c_specialCount = 5;
    static constexpr int c_segmentCount = 60;
    static constexpr int c_historyLength = 200;
    static constexpr float c_targetHeight = 2.2f;
    static constexpr float c_holdTriggerTime = 0.15f;
    // Per frame, not per second.
    static constexpr float c_aimEasing = 0.2f;
    // One sample of the lag histories per this much frame time.
    static constexpr float c_sampleTime = 0.0333333f;

    // Per tentacle, what it aims at and holds.
    struct TentacleAim
    {
        mlQuaternion m_rotation = mlQuaternionIdentity;
        mlVector3D m_aimPoint{0.0f, 0.0f, 0.0f};
        float m_aimAngle = 0.0f;
        int32_t m_aimMode = AimMode_Point;
        int32_t m_tool = Tool_None;
        float m_height = 0.0f;
        float m_wantedHeight = 0.0f;
        mlVector3D m_neutral{0.0f, 0.0f, 0.0f};
    };

    // The sway and lag: entry 0 of each history is the newest sample.
    struct TemporalState
    {
        float m_altitudeTimer = 0.0f;
        float m_sidewaysTimer = 0.0f;
        float m_accumulator = 0.0f;
        float m_lagDistances[Procedural_Count] = {};
        mlVector3D m_body{0.0f, 0.0f, 0.0f};
        mlVector3D m_previousBody{0.0f, 0.0f, 0.0f};
        mlVector3D m_sway[c_historyLength];
        mlVector3D m_motion[c_historyLength];
        mlVector3D m_change[c_historyLength];
    };

    static ovActorBase* Make() { return new ovActorDezev; }

    // Builds the body from "AnimProto_Dezev" and the IK set "DezevIK": tools cloned per tentacle into
    // the tool box, weapons, clips, IK and procedural controllers, commands and tentacles. Fatal,
    // naming it, when a node or controller the body needs is missing.
    ovActorDezev();
    ~ovActorDezev() override;

    // In play fully armed: tentacles grown with their gun tips out, not decloaked, histories cleared,
    // the health divided back by the level's difficulty multiplier (kept when that is 0 or less).
    void Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                    ovCreatureBase* creature) override;
    // Every weapon given back and every tool parked, then out of play.
    void Uninitialise() override;
    // In a cut-scene the cinema state; otherwise (while alive) commands, weapons, tentacles and the
    // lag.
    void Update(float elapsed) override;

    int GetTargetPositionCount() override { return 1; }
    // 2.2 above the position, for any index.
    bool GetTargetPosition(int index, mlVector3D& out) override;

    // Special attacks 0 to 4, started only while no command runs; other numbers do nothing.
    void StartSpecific(int specific) override;
    void StopSpecific(int specific) override;
    bool IsSpecificActive(int specific) override;
    bool IsSpecificReady(int specific) override;
    void StartMove(const mlVector3D& target) override;
    void StopMove() override;
    bool IsMoveActive() override;
    bool IsMoveReady() override;
    float HowCloseAreWeToOurMoveCommandPositionSquared() override;
    // Attacks 0 to 3: the tentacles' guns; 4 to 7 their melee attacks. Other numbers do nothing.
    void StartAttack(int attack) override;
    // 0 to 3: the tentacle gun's own aim; otherwise the target's control.
    ovActorInterestPointInfo2Wrapper* GetTargetControl(int attack) override;
    // One counter for every Dezev: 0, 1, ..., 7, 0, ...
    int GetAttackNumber(int option) override;
    void StopAttack(int attack) override;
    bool IsAttackActive(int attack) override;
    bool IsAttackReady(int attack) override;
    // Starts even while another command runs.
    void StartTurnOnSpot(bool tracking) override;
    void StopTurnOnSpot() override;
    ovActorInterestPointInfo2Wrapper* GetTurnOnSpotControl() override;
    bool IsTurnOnSpotActive() override;
    bool IsTurnOnSpotReady() override;

    // The eleven cut-scene functions, each pausable.
    void PrepareInterface(ovCutSceneInterface* cutSceneInterface) override;
    // "EndCutscene" gives the body back to play with its procedural and IK controllers running: a
    // script giving the creature back after it leaves them so, or the tentacles would never turn.
    bool KeepsAnimationAfterCutScene() const override { return true; }
    // A weapon's damage (contact flag 8 with a damage object) while alive; the killing one stops the
    // commands and raises "DezevDeadEvent".
    void DoHandleObjectCollision(plxCollisionNode::ObjectCollisionData* data) override;

    // Tentacles.
    void EnableTentacleLaser(int tentacle, bool on);
    void SetTentacleY(int tentacle, float y);
    void SetTentacleToNeutral(int tentacle);
    // Aim mode 0 (or 1 when flat) at the world point; null keeps the old point.
    void AimTentacleAt(int tentacle, const mlVector3D* point, bool flat = false);
    void AimTentacleAtAngle(int tentacle, float angle);
    // The gun or the tazer, by the weapon choice and two draws of the game's random source; nothing
    // when the tool carries no gun.
    void ShootTentacle(int tentacle);
    // 4 or more, or the current tool: nothing. Below 0: fatal, the old tool kept.
    void SetTentacleTool(int tentacle, int tool);
    void DoSawbladeAttack(bool on);
    // Per frame out of cut-scenes: the wedge loop, then each tentacle's aim and height eased.
    void HandleTentacles();

    // The lag.
    void RecursiveBuildTemporalStreamData(spSceneNode* node, spSceneNode* from, spSceneNode* root, float distance);
    void CalculateTemporalAnim(float dt);
    void ApplyTemporalAnim();
    // Timers, accumulator and histories to zero, both body positions the actor's position.
    void RestartTemporalAnim();

    // Cut-scene operations.
    void StartIntroCutscene();
    void StartDeathCutscene();
    void CinemaUncloakCommand();
    void CinemaPresentArmsCommand();
    void CinemaDeathCommand();
    void CinemaRecoverCommand();
    void CinemaPointCommand();
    void CinemaUnpointCommand();
    void CinemaTalkCommand(float time);
    void CinemaSlumpCommand();
    void EndCutscene();

    // The shared attack counter back to 0.
    static void ResetAttackNumber() { s_attackNumber = 0; }
    // The after-image archive's frame effects, or none.
    static ovFrameColorTransformControl* FindFrameColorTransform();
    static ovFrameTransformControl* FindFrameTransform();

    bkAnimationController* GetClip(Clip clip) const { return m_clips[clip]; }
    bkAnimationControllerProcedural* GetProcedural(int index) const { return m_procedurals[index]; }
    spSceneNode* GetProceduralNode(int index) const { return m_proceduralNodes[index]; }
    bkAnimationIKController* GetIK(int index) const { return m_ik[index]; }
    ovDezevTentacle* GetTentacle(int index) const { return m_tentacles[index]; }
    spSceneNode* GetTool(int tentacle, int kind) const { return m_tools[tentacle][kind]; }
    spSceneNode* GetToolBox() const { return m_toolBox; }
    spSceneNode* GetCloakNode() const { return m_cloakNode; }
    const TentacleAim& GetAim(int tentacle) const { return m_aims[tentacle]; }
    ovActorWeaponHoldTrigger* GetGun(int tentacle) const { return m_guns[tentacle]; }
    ovActorWeaponHoldTrigger* GetTazer(int tentacle) const { return m_tazers[tentacle]; }
    ovActorMeleeWeapon* GetMelee(int tentacle) const { return m_melee[tentacle]; }
    ovActorWeapon* GetSpecialGun() const { return m_specialGun; }
    ovActorWeapon* GetLeadGun() const { return m_leadGun; }
    spSceneNode* GetSpecialGunNode() const { return m_specialGunNode; }
    ovAttackBase* GetAttack(int attack) const { return m_attacks[attack]; }
    ovAttackBase* GetSpecial(int specific) const { return m_specials[specific]; }
    ovMoveSaucer* GetMove() const { return m_move; }
    ovOrientNoAnim* GetTurn() const { return m_turn; }
    int32_t GetWeaponChoice() const { return m_weaponChoice; }
    const TemporalState& GetTemporal() const { return m_temporal; }
    TemporalState& GetTemporal() { return m_temporal; }
    bool IsDecloaked() const { return m_decloaked; }
    bool IsUncloaking() const { return m_uncloaking; }
    bool IsPresentingArms() const { return m_presentArms; }
    bool IsInCinema() const { return m_inCinema; }
    int32_t GetCinemaAnimation() const { return m_cinemaAnimation; }
    float GetTalkTime() const { return m_talkTime; }

private:
    spSceneNode* RequiredNode(const char* name) const;
    bkAnimationController* RequiredClip(const char* name) const;
    // Gives back the weapons the tool holds (gun and tazer, or the saw).
    void ReleaseToolWeapons(int tentacle, int tool);
    // The tip node detached and back in the tool box; tool none.
    void ParkTool(int tentacle);
    // The five body controllers at rest, then the body positions moved on.
    void ResetBody();
    mlVector3D ActorTranslation();
    // Plays one of the cinema clips from its start, stopping the one before.
    void StartCinema(Clip clip);
    // The first three steps of both cut-scene starts.
    void TakeBodyForCutscene();
    void UpdateInCutscene(float elapsed);

    static int32_t s_attackNumber;

    ovActorSimpleStaticData m_record;
    kswString m_gunMuzzleNames[c_tentacleCount];
    kswString m_sawNames[c_tentacleCount];
    ovActorWeaponStaticData* m_gunRecords[c_tentacleCount] = {};
    ovActorWeaponStaticData* m_tazerRecords[c_tentacleCount] = {};
    ovActorWeaponHoldTrigger* m_guns[c_tentacleCount] = {};
    ovActorWeaponHoldTrigger* m_tazers[c_tentacleCount] = {};
    ovActorMeleeWeaponStaticData* m_meleeRecords[c_tentacleCount] = {};
    ovActorMeleeWeapon* m_melee[c_tentacleCount] = {};
    int32_t m_weaponChoice = 0;
    ovActorWeaponStaticData* m_specialGunRecord = nullptr;
    ovActorWeapon* m_specialGun = nullptr;
    spSceneNode* m_specialGunNode = nullptr;
    ovActorWeaponStaticData* m_leadGunRecord = nullptr;
    ovActorWeapon* m_leadGun = nullptr;
    ovActorTarget* m_target = nullptr;
    ovDezevSpecialRecords* m_specialRecords = nullptr;
    ovAttackBase* m_specials[c_specialCount] = {};
    kswString m_shootNames[c_tentacleCount];
    ovAttackSimpleGunStaticData* m_gunAttackRecords[c_tentacleCount] = {};
    ovAttackMulkoranStaticData* m_meleeAttackRecords[c_tentacleCount] = {};
    ovMoveSaucerStaticData* m_moveRecord = nullptr;
    ovOrientNoAnimStaticData* m_turnRecord = nullptr;
    ovAttackSimpleGun* m_gunAttacks[c_tentacleCount] = {};
    ovAttackMulkoran* m_meleeAttacks[c_tentacleCount] = {};
    ovMoveSaucer* m_move = nullptr;
    ovOrientNoAnim* m_turn = nullptr;
    ovAttackBase* m_attacks[c_attackCount] = {};
    bkAnimationController* m_clips[Clip_Count] = {};
    bkAnimationProcedural* m_proceduralSources[Procedural_Count] = {};
    bkAnimationIKController* m_ik[c_ikCount] = {};
    spSceneNode* m_proceduralNodes[Procedural_Count] = {};
    bkAnimationControllerProcedural* m_procedurals[Procedural_Count] = {};
    spSceneNode* m_wrists[c_tentacleCount] = {};
    TentacleAim m_aims[c_tentacleCount];
    spSceneNode* m_cloakNode = nullptr;
    bool m_decloaked = false;
    bool m_uncloaking = false;
    bool m_presentArms = false;
    float m_talkTime = 0.0f;
    bool m_inCinema = false;
    int32_t m_cinemaAnimation = -1;
    TemporalState m_temporal;
    spSceneNode* m_toolBox = nullptr;
    spSceneNode* m_tools[c_tentacleCount][Tool_Count] = {};
    ovDezevTentacle* m_tentacles[c_tentacleCount] = {};
};
