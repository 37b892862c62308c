#pragma once
// The body of the Mutant: a huge creature with five eyes, a spitting mouth and a head, crawling after
// the player through an endless tunnel that scrolls past along +x. The tunnel (five sections of 30,
// five arches, doors that slam in the transitions and tanks the player can blow up), the two tracers
// its eyes aim along and the tunnel's red lights all belong to the body.
//
// The fight is a machine of two levels of member functions: a stage chooses what to do next and
// starts a mode, one action (a zap, a spit, the side trip of get-him or a pain) that runs to its end.
// Both take a ModeParam and the frame time. Health thresholds move it from the reveal through three
// stages to its death, which raises "MutantDeathEvent".

#include "game/actors/OV_ActorBoss.h"

#include "support/ML_Vector.h"

#include <cstdint>

class bkAnimationActor;
class bkAnimationAimAtNodeController;
class bkAnimationController;
class ovCreatureSpawner;
class ovDrippingGloopAttachedSurfaceParticles;
class ovDynamicLightingDomainSwitcher;
class ovMutantLightingBehaviour;
class ovMutantRedPointLight;
class ovWeaponBase;
class spxEffectGroup;

class ovActorMutant : public ovActorBoss
{
public:
    OV_TYPE_RECORD(ovActorMutant)
    const ovTypeInfo* GetTypeInfo() const override { return &c_typeInfo; }

    enum ModeParam : int32_t
    {
        ModeParam_Enter = 0,
        ModeParam_Exit = 1,
        ModeParam_Update = 2,
    };
    using Mode = void (ovActorMutant::*)(ModeParam, float);

    enum Clip : int32_t
    {
        Clip_Reveal,
        Clip_Crawl,
        Clip_Lunge,
        Clip_Breathe,
        Clip_CompoundRoarA,
        Clip_CompoundRoarB,
        Clip_HurtR,
        Clip_HurtL,
        Clip_TurnR,
        Clip_Reappear,
        Clip_Shake,
        Clip_CompoundRoarC,
        Clip_Spit,
        Clip_Die,
        Clip_Count,
    };

    // An eye channel's states.
    enum Channel : int32_t
    {
        Channel_Start = 0,
        Channel_Firing = 1,
        Channel_Closing = 2,
        Channel_Idle = 3,
    };

    enum DoorState : int32_t
    {
        Door_Idle = 0,
        Door_Armed = 1,
        Door_Closed = 2,
        Door_Broken = 3,
    };

    static constexpr float c_maxHealth = 1500.0f;
    static constexpr int c_eyeCount = 5;
    // The eye number that stands for no eye.
    static constexpr int c_noEye = 5;
    static constexpr int c_chipCount = 8;
    static constexpr int c_sectionCount = 11;
    static constexpr int c_placeCount = 5;
    static constexpr int c_archCount = 5;
    static constexpr int c_redLightCount = 10;
    static constexpr int c_historyCount = 60;
    static constexpr int c_leftTank = 9;
    static constexpr int c_rightTank = 10;
    static constexpr float c_sectionLength = 30.0f;
    static constexpr float c_recycleX = 120.0f;
    static constexpr float c_crawlLeast = 22.0f;
    // The tunnel length one crawl cycle covers.
    static constexpr float c_crawlCycle = 15.0f;
    static constexpr float c_leastHealth = 0.01f;

    // The crawl: a smooth step from start to target over the duration.
    struct Crawl
    {
        float m_target = 0.0f;
        float m_start = 0.0f;
        float m_time = 0.0f;
        float m_duration = 0.0f;
        bool m_active = false;
    };

    static ovActorBase* Make() { return new ovActorMutant; }

    // Built on "AnimProto_Mutant" with its box "CollGeo_Head"; lit in the creature domain through a
    // switcher above "FULCRUM".
    ovActorMutant();
    ~ovActorMutant() override;

    // In play at the reveal with its clips, eyes, weapons, tunnel, tracers, lights and spawner.
    // Fatal: a missing box ("ovActorBoss::Initialise Failed to find collision node for actor %s,
    // collisionbox %s\n"), no weapon from an existing eye-ray or spit manager.
    void Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                    ovCreatureBase* creature) override;
    // Lights, tracers, tunnel models and actors, weapons and the gloop let go.
    void Uninitialise() override;
    // Lighting, the player's history, then (outside cut-scenes) stage, eyes and tunnel.
    void Update(float dt) override;
    float GetHealth() const override { return m_health; }
    void SetHealth(float health) override { m_health = health; }
    float GetMaxHealth() const override { return c_maxHealth; }
    bool IsDead() const override { return m_health <= 0.0f; }
    mlVector3D GetPosition() override;
    mlQuaternion GetOrientation() override;
    spSceneNode* GetNode() override;
    int GetTargetPositionCount() override { return 3; }
    // 0: the head box; 1 and 2: the left and right tank while their section is placed.
    bool GetTargetPosition(int index, mlVector3D& out) override;
    bool GetFirstTargetPosition(mlVector3D&) override { return false; }
    bool GetNextTargetPosition(mlVector3D&) override { return false; }
    // "DoCutscene" and "EndCutscene", both without arguments.
    void PrepareInterface(ovCutSceneInterface* cutSceneInterface) override;
    void HandleCollisionNormalisation(plxCollisionNode*, const mlVector3D&) override {}
    // Player projectiles on the head hurt it; on a tank they blow the tank up.
    void HandleObjectCollision(plxCollisionNode* node, plxCollisionNode::ObjectCollisionData* data) override;
    void HandleWorldCollision(plxCollisionNode*, plxCollisionNode::WorldCollisionData*) override {}

    // The stages.
    void RevealMode(ModeParam param, float dt);
    void StageOne(ModeParam param, float dt);
    void OneToTwoMode(ModeParam param, float dt);
    void StageTwo(ModeParam param, float dt);
    void TwoToThreeMode(ModeParam param, float dt);
    void StageThree(ModeParam param, float dt);
    void StageDead(ModeParam param, float dt);
    // The modes.
    void ZappyMode(ModeParam param, float dt);
    void FullZappyMode(ModeParam param, float dt);
    void FullDualZappyMode(ModeParam param, float dt);
    void SpittyMode(ModeParam param, float dt);
    void GetHimMode(ModeParam param, float dt);
    void LeftPainMode(ModeParam param, float dt);
    void RightPainMode(ModeParam param, float dt);

    // The old mode and stage leave, the new stage enters with no mode.
    void SetStage(Mode stage);
    // The old mode leaves, the new one (may be null) enters.
    void SetMode(Mode mode);

    // The two eye channels.
    void HandleEyes(float dt);
    // Scrolls the tunnel, recycles its front section, hangs the red lights, drives the doors.
    void HandleTunnel(float dt);
    // Follows the speed, runs the crawl, keeps the crawl clip in step, tank pain and thumps.
    void HandleCrawl(float dt);
    // Shakes the camera and re-tunes the machine sound to the speed. Fatal without a looping player.
    void ChangedPlayerSpeed(float speed);
    // A cut-scene takes the body: the fight stops until StopCutScene, which also stands it upright.
    void StartCutScene();
    void StopCutScene();

    // The machine sound's pitch at a player speed.
    static float MachinePitch(float speed);

    Mode GetStage() const { return m_stage; }
    Mode GetMode() const { return m_mode; }
    bkAnimationController* GetClip(Clip clip) const { return m_controllers[clip]; }
    bkAnimationController* GetEyeClip(int eye) const { return m_eyeControllers[eye]; }
    bkAnimationController* GetEyeRayClip(int eye) const { return m_eyeRayControllers[eye]; }
    bkAnimationAimAtNodeController* GetEyeAim(int eye) const { return m_eyeAimControllers[eye]; }
    ovWeaponBase* GetEyeRayWeapon(int eye) const { return m_eyeRayWeapons[eye]; }
    ovWeaponBase* GetSpitWeapon() const { return m_spitWeapon; }
    spSceneNode* GetEyeTarget(int channel) const { return m_eyeTargets[channel]; }
    bkAnimationActor* GetTracer(int channel) const { return m_tracerActors[channel]; }
    int GetChannelState(int channel) const { return m_eyeChannelState[channel]; }
    int GetChannelEyeA(int channel) const { return m_eyeChannelEyeA[channel]; }
    int GetChannelEyeB(int channel) const { return m_eyeChannelEyeB[channel]; }
    void SetChannelState(int channel, int state) { m_eyeChannelState[channel] = state; }
    void SetChannelEyes(int channel, int eyeA, int eyeB)
    {
        m_eyeChannelEyeA[channel] = eyeA;
        m_eyeChannelEyeB[channel] = eyeB;
    }
    const mlVector3D& GetHistory(int index) const { return m_playerHistory[index]; }
    float GetStageTimer() const { return m_stageTimer; }
    void SetStageTimer(float seconds) { m_stageTimer = seconds; }
    int GetStageCounter() const { return m_stageCounter; }
    void SetStageCounter(int counter) { m_stageCounter = counter; }
    float GetModeTimer() const { return m_modeTimer; }
    int GetModeStep() const { return m_modeStep; }
    const Crawl& GetCrawl() const { return m_crawl; }
    void SetCrawl(const Crawl& crawl) { m_crawl = crawl; }
    float GetPlayerSpeed() const { return m_playerSpeed; }
    void SetPlayerSpeed(float speed) { m_playerSpeed = speed; }
    float GetSmoothedSpeed() const { return m_smoothedSpeed; }
    void SetSmoothedSpeed(float speed) { m_smoothedSpeed = speed; }
    int GetFootstepState() const { return m_footstepState; }
    uint32_t GetEngineVoice() const { return m_engineVoice; }
    bool IsInCutScene() const { return m_cutSceneActive; }
    bool AreEyesTracking() const { return m_eyesTracking; }
    bool AreDoorsArmed() const { return m_doorsArmed; }
    void SetDoorsArmed(bool armed) { m_doorsArmed = armed; }
    spSceneNode* GetSection(int index) const { return m_tunnelSections[index]; }
    spSceneNode* GetArch(int index) const { return m_arches[index]; }
    spSceneNode* GetPlace(int place) const { return m_tunnelList[place]; }
    int GetPlaceIndex(int place) const { return m_tunnelListIndex[place]; }
    spSceneNode* GetTunnelRoot() const { return m_tunnelRoot; }
    bkAnimationActor* GetFrontIce() const { return m_frontIceActor; }
    bkAnimationActor* GetDoor(int index) const { return m_doorActors[index]; }
    int GetDoorState(int index) const { return m_doorStates[index]; }
    bkAnimationController* GetDoorClose(int index) const { return m_doorControllers[index][0]; }
    bkAnimationController* GetDoorBreak(int index) const { return m_doorControllers[index][1]; }
    bool IsTankExploded(int tank) const { return m_tankExploded[tank]; }
    bool IsTankPainDone(int tank) const { return m_tankPainDone[tank]; }
    plxCollisionNode* GetBox(int index) const { return m_collisionNodes[index]; }
    spSceneNode* GetChip(int index) const { return m_chipNodes[index]; }
    spSceneNode* GetHeadNode() const { return m_headNode; }
    ovCreatureSpawner* GetSpawner() const { return m_spawner; }
    ovMutantLightingBehaviour* GetLighting() const { return m_lighting; }
    ovMutantRedPointLight* GetRedLight(int index) const { return m_redLights[index]; }
    spxEffectGroup* GetEffectGroup() const { return m_effectGroup; }
    ovDrippingGloopAttachedSurfaceParticles* GetGloop() const { return m_gloop; }
    ovDynamicLightingDomainSwitcher* GetLightingSwitcher() const { return m_lightingSwitcher; }
    ovDynamicLightingDomainSwitcher* GetTunnelSwitcher() const { return m_tunnelSwitcher; }
    // The angles about the point ahead at which get-him last sent its creatures (-2 pi: none).
    float GetSpawnAngle(int n) const { return m_spawnAngles[n]; }
    bool WasDeathEventRaised() const { return m_deathEventRaised; }

private:
    // Crawl to the x over the seconds.
    void CrawlTo(float target, float seconds);
    // The crawl stands where the body is.
    void CrawlStand();
    // The speed, and the speed-change effects when it differs.
    void PlayerSpeed(float speed);
    // The channel's pair drawn from the eye-pair table, clear of the other channel's eyes while it
    // fires; the tracer of the channel placed at the row's offset and the channel started.
    void StartPair(int channel);
    // The spit's fire request granted or not, then its fire.
    void FireSpit();
    // Both stages' choice of what follows, by the counter.
    void StageTwoAttack();
    void StageThreeAttack();
    // Two creatures from the spawner round the point ahead (none without a spawner or room).
    void GetHimSpawn();
    void EnableBoxes(bool enable);
    void SetShown(bool shown);
    // The section's x (0 without one or its transform).
    float SectionX(const spSceneNode* section) const;
    void PlaceBodyX(float x);
    // Red light k hung at the point, or hidden.
    void PlaceRedLight(int k, const mlVector3D& at);
    void HideRedLight(int k);
    // The one-shot at the point, twice or once, fatal without the player.
    void PlayOneShot(int32_t sound, const mlVector3D& at) const;
    void Shake(float amplitude) const;
    // A section chosen for the back of the list.
    int ChooseSection() const;
    void Trace(const char* what) const;

    Mode m_stage = nullptr;
    Mode m_mode = nullptr;
    float m_health = c_maxHealth;
    bkAnimationController* m_controllers[Clip_Count] = {};
    spSceneNode* m_eyeballNodes[c_eyeCount] = {};
    spSceneNode* m_chipNodes[c_chipCount] = {};
    bkAnimationController* m_eyeControllers[c_eyeCount] = {};
    bkAnimationController* m_eyeRayControllers[c_eyeCount] = {};
    bkAnimationAimAtNodeController* m_eyeAimControllers[c_eyeCount] = {};
    ovWeaponBase* m_eyeRayWeapons[c_eyeCount] = {};
    ovWeaponBase* m_spitWeapon = nullptr;
    spSceneNode* m_headNode = nullptr;
    spSceneNode* m_fireNode = nullptr;
    bkAnimationActor* m_tracerActors[2] = {};
    bkAnimationController* m_tracerControllers[2] = {};
    spSceneNode* m_tracerNodes[2] = {};
    spSceneNode* m_eyeTargets[2] = {};
    spSceneNode* m_tunnelRoot = nullptr;
    bkAnimationActor* m_frontIceActor = nullptr;
    bkAnimationActor* m_doorActors[c_sectionCount] = {};
    bkAnimationController* m_doorControllers[c_sectionCount][2] = {};
    int m_doorStates[c_sectionCount] = {};
    bkAnimationActor* m_sideDoorActor = nullptr;
    bkAnimationController* m_sideDoorOpen = nullptr;
    spSceneNode* m_tunnelSections[c_sectionCount] = {};
    spSceneNode* m_frontIceModel = nullptr;
    spSceneNode* m_mainDoorModel = nullptr;
    spSceneNode* m_horizDoorModel = nullptr;
    spSceneNode* m_sideDoorModel = nullptr;
    bool m_tankExploded[2] = {};
    bool m_tankPainDone[2] = {};
    bkAnimationController* m_frontIceDoors = nullptr;
    spSceneNode* m_arches[c_archCount] = {};
    spSceneNode* m_tunnelList[c_placeCount] = {};
    int m_tunnelListIndex[c_placeCount] = {-1, -1, -1, -1, -1};
    plxCollisionNode* m_collisionNodes[3] = {};
    Crawl m_crawl;
    float m_smoothedSpeed = 0.0f;
    float m_playerSpeed = 0.0f;
    int m_footstepState = 0;
    float m_crawlPhaseOffset = 0.0f;
    float m_stageTimer = 0.0f;
    int m_stageCounter = 0;
    float m_modeTimer = 0.0f;
    int m_modeStep = 0;
    int m_eyeChannelState[2] = {Channel_Idle, Channel_Idle};
    int m_eyeChannelEyeA[2] = {c_noEye, c_noEye};
    int m_eyeChannelEyeB[2] = {c_noEye, c_noEye};
    float m_eyeChannelTimer[2] = {};
    bool m_cutSceneActive = false;
    bool m_eyesTracking = false;
    bool m_doorsArmed = false;
    uint32_t m_engineVoice = 0;
    mlVector3D m_playerHistory[c_historyCount];
    ovActorBossStaticData* m_staticDataOwned = nullptr;
    ovCreatureSpawner* m_spawner = nullptr;
    ovMutantLightingBehaviour* m_lighting = nullptr;
    ovMutantRedPointLight* m_redLights[c_redLightCount] = {};
    spxEffectGroup* m_effectGroup = nullptr;
    ovDrippingGloopAttachedSurfaceParticles* m_gloop = nullptr;
    ovDynamicLightingDomainSwitcher* m_lightingSwitcher = nullptr;
    // Above the tunnel; goes with the tunnel root.
    ovDynamicLightingDomainSwitcher* m_tunnelSwitcher = nullptr;
    // The crawl clip's time at the last update of the death stage.
    float m_lastCrawlTime = 0.0f;
    bool m_deathEventRaised = false;
    float m_spawnAngles[2] = {};
};
