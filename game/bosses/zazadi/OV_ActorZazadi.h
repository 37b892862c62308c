#pragma once
// The Zazadi, boss of sub-level 27: a floating body whose glow is made of many small effects and a few
// translucent meshes, recoloured every step from short histories of two colour pulses and a fade, so
// that colour waves run out along its skeleton from the chest and fades sweep up its height. Its fight
// runs in three stages: it circles and fires volleys of bolts; collapses and is recharged by the eight
// wall batteries; stands and fires area-effect shots while the batteries fire in patterns; is
// recharged by the main battery; then teleports round a ring, throws out the ten little Zazadis and
// fires again, until at health 1 it raises "ZazadiDeathEvent". Only the Zidoder hurts it.

#include "game/actors/OV_ActorBoss.h"
#include "game/core/OV_TypeInfo.h"
#include "game/materials/OV_ModelArchive.h"

#include "support/SP_Color.h"

#include <cstdint>

class bkAnimationController;
class ovActorLittleZazadi;
class ovActorZazadiBattery;
class ovActorZazadiMainBattery;
class ovWeaponBase;
class spMeshSurface;
class spxEffectBase;

class ovActorZazadi : public ovActorBoss
{
public:
    OV_TYPE_RECORD(ovActorZazadi)
    const ovTypeInfo* GetTypeInfo() const override { return &c_typeInfo; }
    static ovActorBase* Make() { return new ovActorZazadi; }

    using Mode = void (ovActorZazadi::*)(int param, float dt);
    enum ModeParam : int
    {
        ModeParam_Enter = 0,
        ModeParam_Exit = 1,
        ModeParam_Update = 2
    };
    enum Clip
    {
        Clip_Idle,
        Clip_Shoot,
        Clip_Shoot1234,
        Clip_BigShoot,
        Clip_Blink,
        Clip_Hit,
        Clip_Die,
        Clip_Fade,
        Clip_Controls,
        Clip_Count
    };
    static constexpr float c_maxHealth = 80.0f;
    static constexpr int c_maxEffects = 250;
    static constexpr int c_maxMeshes = 200;
    static constexpr int c_historyLength = 200;
    static constexpr int c_fireNodes = 4;
    static constexpr int c_batteries = 8;
    static constexpr int c_littleZazadis = 10;
    // One history entry a thirtieth of a second.
    static constexpr float c_sampleTime = 0.033333335f;
    static constexpr float c_boltLeadSpeed = 30.0f;

    // The body from "AnimProto_Zazadi" (the model "zazadi" loaded first when it is not known).
    ovActorZazadi();
    ~ovActorZazadi() override;

    // The body in play at stage one with its weapons, batteries and little Zazadis. Fatal: a missing
    // "CollGeo_Body", a weapon pool that gives no weapon.
    void Initialise(const mlVector3D& position, const mlQuaternion& orientation, ovCreatureBase* creature) override;
    // The children uninitialised and deleted (their weapons back in their pools), the weapons back, the
    // glow stopped.
    void Uninitialise() override;
    // The glow sound, the stage, the batteries, the little Zazadis, the main battery, then the pulse.
    void Update(float dt) override;

    float GetHealth() const override { return m_health; }
    void SetHealth(float health) override { m_health = health; }
    float GetMaxHealth() const override { return c_maxHealth; }
    bool IsDead() const override { return m_health <= 0.0f; }
    mlVector3D GetPosition() override;
    mlQuaternion GetOrientation() override;
    spSceneNode* GetNode() override;
    // 1 in stage one, 9 otherwise: the chest, then the eight batteries' fire points.
    int GetTargetPositionCount() override;
    bool GetTargetPosition(int index, mlVector3D& out) override;
    bool GetFirstTargetPosition(mlVector3D&) override { return false; }
    bool GetNextTargetPosition(mlVector3D&) override { return false; }
    // "DoCutscene" and "EndCutscene".
    void PrepareInterface(ovCutSceneInterface* cutSceneInterface) override;
    // Zidoder hits cost three tenths of their damage, never below a hundredth.
    void HandleObjectCollision(plxCollisionNode* node, plxCollisionNode::ObjectCollisionData* data) override;

    // Freezes the fight.
    void StartCutScene();
    // Every clip stopped; back to stage one with the health kept, or still over once it has ended.
    void StopCutScene();

    // Stages.
    void NullMode(int param, float dt);
    void StageOne(int param, float dt);
    void OneToTwoMode(int param, float dt);
    void StageTwo(int param, float dt);
    void TwoToThreeMode(int param, float dt);
    void StageThree(int param, float dt);
    void StageDead(int param, float dt);
    // Sub-modes.
    void QuickShootSequence(int param, float dt);
    void QuickShootSimultaneous(int param, float dt);
    void ShootAreaEffect(int param, float dt);
    void Phase(int param, float dt);
    void SpawnLittleZazadis(int param, float dt);

    void SetStage(Mode stage);
    void SetSubMode(Mode mode);
    Mode GetStage() const { return m_stage; }
    Mode GetSubMode() const { return m_subMode; }

    // The body pulse.
    void RecursiveBuildSpriteStreamData(spSceneNode* node, spSceneNode* from, spSceneNode* root, float distance);
    void CalculatePulse(float dt);
    void ApplyPulse();
    // The mean place of the fire nodes there are; the origin without any.
    mlVector3D CalculateAreaEffectLaunchPosition() const;

    float GetStageTimer() const { return m_stageTimer; }
    int GetStageCounter() const { return m_stageCounter; }
    float GetSubModeTimer() const { return m_subModeTimer; }
    int GetSubModeStep() const { return m_subModeStep; }
    float GetScale() const { return m_scale; }
    void SetScale(float scale) { m_scale = scale; }
    float GetYaw() const { return m_yaw; }
    int GetBatteryPattern() const { return m_batteryPattern; }
    float GetBatteryPatternTimer() const { return m_batteryPatternTimer; }
    int GetOldRingPoint() const { return m_oldRingPoint; }
    int GetNewRingPoint() const { return m_newRingPoint; }
    uint32_t GetGlowVoice() const { return m_glowVoice; }
    float GetCircleRadius() const { return m_circleRadius; }
    float GetCirclePhase() const { return m_circlePhase; }
    bkAnimationController* GetClip(Clip clip) const { return m_clips[clip]; }
    spSceneNode* GetFireNode(int i) const { return m_fireNodes[i]; }
    spSceneNode* GetChest() const { return m_chest; }
    ovWeaponBase* GetBoltWeapon(int i) const { return m_boltWeapons[i]; }
    ovWeaponBase* GetAreaEffectWeapon() const { return m_areaEffectWeapon; }
    ovActorZazadiBattery* GetBattery(int i) const { return m_batteries[i]; }
    ovActorZazadiMainBattery* GetMainBattery() const { return m_mainBattery; }
    ovActorLittleZazadi* GetLittleZazadi(int i) const { return m_littleZazadis[i]; }
    int GetEffectCount() const { return m_effectCount; }
    int GetMeshCount() const { return m_meshCount; }
    spxEffectBase* GetEffect(int i) const { return m_effects[i]; }
    float GetEffectBaseSize(int i) const { return m_effectBaseSizes[i]; }
    float GetEffectDistance(int i) const { return m_effectDistances[i]; }
    float GetEffectHeight(int i) const { return m_effectHeights[i]; }
    bool IsInnerEffect(int i) const { return m_innerFlags[i]; }
    spMeshSurface* GetMesh(int i) const { return m_meshes[i]; }
    float GetMeshHeight(int i) const { return m_meshHeights[i]; }
    float GetFade(int entry = 0) const { return m_fadeHistory[entry]; }
    void SetFade(float fade) { m_fadeHistory[0] = fade; }
    float GetOuterAmount(int entry) const { return m_outerAmountHistory[entry]; }
    const spColor& GetOuterColour(int entry) const { return m_outerColourHistory[entry]; }
    const spColor& GetInnerColour(int entry) const { return m_innerColourHistory[entry]; }
    // Whether "ZazadiDeathEvent" has been raised: the fight is over for good.
    bool IsFightOver() const { return m_fightOver; }

private:
    // Turns towards the first player by a fifth of the way.
    void FacePlayer();
    void HandleBatteries(float dt);
    // The battery ordered to shoot when it is closed.
    void OrderShot(int battery, float delay, float duration);
    // Fires bolt weapon k at the aim.
    void FireBolt(int k, const mlVector3D& aim);
    // The tweens that bring the clip in over the idle and out again.
    void TweenIn(Clip clip, float seconds);
    void TweenOut(Clip clip, float seconds);
    void ReleaseWeapons();
    // Fatal without the looping sound player when the sound is needed.
    void Teardown(bool needSound);
    void DeleteChildren();

    Mode m_stage = nullptr;
    Mode m_subMode = nullptr;
    float m_health = c_maxHealth;
    bkAnimationController* m_clips[Clip_Count] = {};
    spxEffectBase* m_effects[c_maxEffects] = {};
    float m_effectBaseSizes[c_maxEffects] = {};
    float m_effectDistances[c_maxEffects] = {};
    float m_effectHeights[c_maxEffects] = {};
    bool m_innerFlags[c_maxEffects] = {};
    int m_effectCount = 0;
    spMeshSurface* m_meshes[c_maxMeshes] = {};
    float m_meshHeights[c_maxMeshes] = {};
    int m_meshCount = 0;
    spSceneNode* m_chest = nullptr;
    spSceneNode* m_fireNodes[c_fireNodes] = {};
    ovWeaponBase* m_boltWeapons[c_fireNodes] = {};
    ovWeaponBase* m_areaEffectWeapon = nullptr;
    ovActorZazadiBattery* m_batteries[c_batteries] = {};
    ovActorZazadiMainBattery* m_mainBattery = nullptr;
    float m_stageTimer = 0.0f;
    int m_stageCounter = 0;
    float m_subModeTimer = 0.0f;
    int m_subModeStep = 0;
    float m_yaw = 0.0f;
    ovActorLittleZazadi* m_littleZazadis[c_littleZazadis] = {};
    spColor m_outerColourHistory[c_historyLength];
    spColor m_innerColourHistory[c_historyLength];
    float m_outerAmountHistory[c_historyLength] = {};
    float m_innerAmountHistory[c_historyLength] = {};
    float m_fadeHistory[c_historyLength] = {};
    float m_sampleAccumulator = 0.0f;
    float m_outerPhase = 0.0f;
    float m_innerPhase = 0.0f;
    float m_circleRadius = 0.0f;
    float m_circlePhase = 0.0f;
    float m_circlePeriod = 0.0f;
    ovModelDescription m_model;
    ovActorBossStaticData m_record;
    int m_batteryPattern = 0;
    float m_batteryPatternTimer = 0.0f;
    int m_oldRingPoint = 0;
    int m_newRingPoint = 0;
    mlVector3D m_teleportStart = mlVector3DZero;
    float m_scale = 1.5f;
    uint32_t m_glowVoice = 0;
    bool m_fightOver = false;
};
