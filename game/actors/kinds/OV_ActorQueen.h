#pragma once
// The body of the Queen: a huge model fixed at the middle of its arena that turns on the spot,
// twists towards the player, swipes, roars, breathes fire, calls creatures up from its spawner and
// launches projectiles from three tentacles. It owns the tentacles and the arena's helicopter.
//
// The fight is a machine of two levels of member functions: a stage chooses what to do next and
// starts a mode, one action (a turn or an attack) that runs to its end. Both take a ModeParam and the
// frame time. Health thresholds move the fight through its stages to the death cinema.

#include "game/actors/OV_ActorBoss.h"

#include <cstdint>

class bkAnimationController;
class bkAnimationControllerProcedural;
class bkAnimationIKController;
class bkAnimationProcedural;
class ovActorQueenHelicopter;
class ovActorQueenTentacle;
class ovCreatureSpawner;
class ovDynamicLightingDomainSwitcher;
class ovWeaponBase;

class ovActorQueen : public ovActorBoss
{
public:
    // What a stage or a mode is called for.
    enum ModeParam : int32_t
    {
        ModeParam_Enter = 0,
        ModeParam_Exit = 1,
        ModeParam_Update = 2,
    };
    using Mode = void (ovActorQueen::*)(ModeParam, float);

    enum Clip : int32_t
    {
        Clip_Reveal,
        Clip_Lower,
        Clip_RoarChange,
        Clip_Breathe,
        Clip_Blink,
        Clip_Twist,
        Clip_LowTwist,
        Clip_CWRotate,
        Clip_CCWRotate,
        Clip_LowCWRotate,
        Clip_LowCCWRotate,
        Clip_Broadside,
        Clip_Snatch,
        Clip_Roar,
        Clip_Slap,
        Clip_ClubL,
        Clip_ClubR,
        Clip_Bite,
        Clip_Sway,
        Clip_LSwipe,
        Clip_RSwipe,
        Clip_TinyFaceHit,
        Clip_SmallFaceHit,
        Clip_SmallFaceHit2,
        Clip_BigFaceHit,
        Clip_BigFaceHit2,
        Clip_SmlHandHit,
        Clip_BigLHandHit,
        Clip_SmrHandHit,
        Clip_BigRHandHit,
        Clip_EyeColour,
        Clip_LowSway,
        Clip_SlipL,
        Clip_RecoverL,
        Clip_Count,
    };

    enum Box : int32_t
    {
        Box_Head,
        Box_LJaw,
        Box_RJaw,
        Box_Mouth,
        Box_Stomach,
        Box_LFist,
        Box_RFist,
        Box_LWrist,
        Box_RWrist,
        Box_Count,
    };

    enum Procedural : int32_t
    {
        Procedural_God,
        Procedural_Neck,
        Procedural_Head,
        Procedural_Count,
    };

    enum Partition : int32_t
    {
        Partition_LeftHand,
        Partition_RightHand,
        Partition_Head,
        Partition_Count,
    };

    // The tentacle attack's styles.
    enum TentacleStyle : int32_t
    {
        TentacleStyle_OneAfterAnother = 0,
        TentacleStyle_AllAtOnce = 1,
    };

    static constexpr int c_tentacleCount = 3;
    static constexpr float c_maxHealth = 450.0f;
    // 26 degrees: a player further round starts a turn.
    static constexpr float c_turnThreshold = 0.4537856f;
    static constexpr float minAngle = -20.0f;
    static constexpr float maxAngle = 20.0f;
    static constexpr float c_lookSmoothing = 0.1f;
    static constexpr float c_armBlend = 0.5f;
    static constexpr float idleWeightFactor = 4.0f;
    static constexpr float c_clipSpeed = 0.6f;
    // Seconds between the tentacles of an attack one after another.
    static constexpr float delay = 1.0f;
    // Seconds into the roar at which the flame leaves.
    static constexpr float c_flameTime = 0.63f;
    // The distance of a summoned creature from the middle of the arena.
    static constexpr float c_summonDistance = 27.0f;
    static constexpr float c_railingBend = 3.0f;
    static constexpr float c_deathCinemaDelay = 0.5f;
    // The stage thresholds as fractions of the maximum health, and the last stage's absolute one.
    static constexpr float c_stageTwoFraction = 0.58f;
    static constexpr float c_stageThreeFraction = 0.33f;
    static constexpr float c_stageFourHealth = 0.1f;
    // Damage alone never takes her lower.
    static constexpr float c_leastHealth = 0.01f;

    static ovActorBase* Make() { return new ovActorQueen; }

    // Built with her helicopter and her three tentacles (phases 0, 1/3, 2/3); the mouth box is the
    // boss collision node.
    ovActorQueen();
    ~ovActorQueen() override;

    // In play at (0, 0, 130) in stage one, with her helicopter, tentacles, clips, boxes and weapons.
    // Fatal: a missing box ("ovActorBoss::Initialise Failed to find collision node for actor %s,
    // collisionbox %s\n"), no howl weapon from its manager.
    void Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                    ovCreatureBase* creature) override;
    // Weapons given back, boxes off, tentacles and helicopter out of play.
    void Uninitialise() override;
    // The fight (outside cut-scenes), then the helicopter and the tentacles.
    void Update(float seconds) override;
    float GetHealth() const override { return m_health; }
    void SetHealth(float health) override { m_health = health; }
    float GetMaxHealth() const override { return c_maxHealth; }
    bool IsDead() const override { return m_health <= 0.0f; }
    mlVector3D GetPosition() override;
    mlQuaternion GetOrientation() override;
    spSceneNode* GetNode() override;
    int GetTargetPositionCount() override { return 1; }
    // Index 0: the mouth box's world position; any other: false, nothing written.
    bool GetTargetPosition(int index, mlVector3D& out) override;
    bool GetFirstTargetPosition(mlVector3D&) override { return false; }
    bool GetNextTargetPosition(mlVector3D&) override { return false; }
    // "DoCutscene" and "EndCutscene", both without arguments.
    void PrepareInterface(ovCutSceneInterface* cutSceneInterface) override;
    void HandleCollisionNormalisation(plxCollisionNode*, const mlVector3D&) override {}
    // Weapon hits by box: the face boxes hurt her (fully in the mouth while she roars or breathes
    // fire), the wrists only make her flinch.
    void HandleObjectCollision(plxCollisionNode* node, plxCollisionNode::ObjectCollisionData* data) override;
    void HandleWorldCollision(plxCollisionNode*, plxCollisionNode::WorldCollisionData*) override {}

    // The stages.
    void StageOne(ModeParam param, float seconds);
    void StageTwo(ModeParam param, float seconds);
    void StageThree(ModeParam param, float seconds);
    void ThreeToFourMode(ModeParam param, float seconds);
    void StageFour(ModeParam param, float seconds);
    void StageGetHim(ModeParam param, float seconds);
    // The modes.
    void TurnCWMode(ModeParam param, float seconds);
    void TurnCCWMode(ModeParam param, float seconds);
    void LowTurnCWMode(ModeParam param, float seconds);
    void LowTurnCCWMode(ModeParam param, float seconds);
    void FireTentaclesMode(ModeParam param, float seconds);
    void RoarMode(ModeParam param, float seconds);
    void FlameMode(ModeParam param, float seconds);
    void LeftSwipeMode(ModeParam param, float seconds);
    void RightSwipeMode(ModeParam param, float seconds);

    // The old stage's mode and the old stage leave, the new stage enters with no mode.
    void SetStage(Mode stage);
    // The old mode leaves, the new one enters.
    void SetMode(Mode mode);

    // Twists the upper body (the clip "TWIST" or "LOWTWIST") a tenth of the way towards the player.
    void LookAtPlayer(float seconds, Clip twist);
    // Starts the turn towards a player 26 degrees or more off her facing; whether it did.
    bool TurnToFacePlayer(float seconds, Mode clockwise, Mode counterClockwise);
    // Blends the arms' IK in and out over the clips that reach with them.
    void HandleRightArm(float seconds);
    // A cut-scene takes the body: the fight stops, the yaw is let go.
    void StartCutScene();
    void StopCutScene();

    Mode GetStage() const { return m_stage; }
    Mode GetMode() const { return m_mode; }
    float GetYaw() const { return m_yaw; }
    void SetYaw(float yaw) { m_yaw = yaw; }
    float GetLookAngle() const { return m_lookAngle; }
    float GetAttackTimer() const { return m_attackTimer; }
    void SetAttackTimer(float seconds) { m_attackTimer = seconds; }
    int GetAttackStep() const { return m_attackStep; }
    int GetTentacleStyle() const { return m_tentacleStyle; }
    void SetTentacleStyle(int style) { m_tentacleStyle = style; }
    bool IsReverseOrder() const { return m_reverseOrder; }
    void SetReverseOrder(bool reverse) { m_reverseOrder = reverse; }
    int GetCountFired() const { return m_countFired; }
    bool IsInCutScene() const { return m_inCutScene; }
    bool IsFlamePending() const { return m_flamePending; }
    bkAnimationController* GetClip(Clip clip) const { return m_clips[clip]; }
    bkAnimationControllerProcedural* GetProcedural(Procedural which) const { return m_procedurals[which]; }
    bkAnimationIKController* GetLeftArm() const { return m_leftArm; }
    bkAnimationIKController* GetRightArm() const { return m_rightArm; }
    plxCollisionNode* GetBox(Box box) const { return m_boxes[box]; }
    int GetPartition(Partition partition) const { return m_partitions[partition]; }
    ovActorQueenTentacle* GetTentacle(int index) const { return m_tentacles[index]; }
    ovActorQueenHelicopter* GetHelicopter() const { return m_helicopter; }
    ovCreatureSpawner* GetSpawner() const { return m_spawner; }
    ovWeaponBase* GetLeftMeleeWeapon() const { return m_leftMeleeWeapon; }
    ovWeaponBase* GetRightMeleeWeapon() const { return m_rightMeleeWeapon; }
    ovWeaponBase* GetHowlWeapon() const { return m_howlWeapon; }
    spSceneNode* GetFireNode() const { return m_fireNode; }
    ovDynamicLightingDomainSwitcher* GetLightingSwitcher() const { return m_lightingSwitcher; }

private:
    // The placement's Marrow ID of her creature, -1 without one.
    int MarrowId();
    // The shared body of the four turn modes.
    void TurnMode(ModeParam param, float seconds, Clip rotation, Clip twist, float change);
    void SwipeMode(ModeParam param, float seconds, Clip swipe, Box fist);
    // One step of the attack list of stage one, two or three.
    void StageAttack(const struct ovQueenAttack* list, int length, float seconds, bool reverseOffFirst);
    // The tentacle is told to fling.
    void OrderFling(ovActorQueenTentacle& tentacle);
    // Two creatures from the spawner, either side of the player.
    void Summon();
    // The relative angle of the first player, taken round by whole turns towards the look angle;
    // false without a player or with one at no finite place.
    bool PlayerAngle(float& angle) const;
    // The sound, the count of times, at her position. Fatal without the one-shot player.
    void PlaySound(int32_t sound, int times);
    void Flash(Partition partition);
    void EnableFaceBoxes(bool enable);

    Mode m_stage = nullptr;
    Mode m_mode = nullptr;
    float m_health = c_maxHealth;
    float m_lookAngle = 0.0f;
    float m_turnStartYaw = 0.0f;
    float m_turnEndYaw = 0.0f;
    ovWeaponBase* m_leftMeleeWeapon = nullptr;
    ovWeaponBase* m_rightMeleeWeapon = nullptr;
    ovWeaponBase* m_howlWeapon = nullptr;
    bool m_flamePending = false;
    bkAnimationController* m_clips[Clip_Count] = {};
    bkAnimationControllerProcedural* m_procedurals[Procedural_Count] = {};
    bkAnimationIKController* m_leftArm = nullptr;
    bkAnimationIKController* m_rightArm = nullptr;
    int m_partitions[Partition_Count] = {};
    ovActorQueenTentacle* m_tentacles[c_tentacleCount] = {};
    ovActorQueenHelicopter* m_helicopter = nullptr;
    ovCreatureSpawner* m_spawner = nullptr;
    spSceneNode* m_fireNode = nullptr;
    plxCollisionNode* m_boxes[Box_Count] = {};
    float m_yaw = 0.0f;
    int m_tentacleStyle = TentacleStyle_OneAfterAnother;
    int m_countFired = 0;
    bool m_reverseOrder = false;
    float m_elapsed = -1.0f;
    float m_blinkTimer = 0.0f;
    float m_attackTimer = 0.0f;
    int m_attackStep = 0;
    bool m_inCutScene = false;
    ovActorBossStaticData* m_queenData = nullptr;
    // The tentacles' power-up length: their fire time at the speed of their fling, fixed at the first
    // order.
    float m_powerupSequenceTime = -1.0f;
    // The procedural sources, owned: the actor keeps only their controllers.
    bkAnimationProcedural* m_proceduralSources[Procedural_Count] = {};
    // In the actor's tree; made once.
    ovDynamicLightingDomainSwitcher* m_lightingSwitcher = nullptr;
};
