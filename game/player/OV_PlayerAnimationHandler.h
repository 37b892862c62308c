#pragma once
// The animated body of a playable agent: its model made from "AnimProto_Quin" or "AnimProto_Wyck"
// with the agent's animation set and "AgentIK", its fire nodes, blob shadow, lighting domain, surface
// animation and the eight animation controls. The actor pool builds it at level load and lends it to
// the player creature, which gives it its orders each step (movement, aim, shots, dodges, death,
// weapon) and reads its place back. Update turns the orders into one record of frame data, picks the
// step's movement state, runs the controls over it and advances the transparency fade. The body does
// not move itself: every position change comes from its callers.

#include "game/core/OV_MetaGameTypes.h"
#include "game/player/OV_PlayerInventory.h"
#include "game/player/controls/OV_PlayerAnimationControl.h"

#include "render/device/SP_RenderDevice.h"
#include "support/ML_Matrix.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

#include <cstdint>

class bkAnimationActor;
class bkAnimationAimAtNodeController;
class bkAnimationIKController;
class ovCharacterSurfacePropertiesAnimation;
class ovCreatureBase;
class ovPlayerAnimationTurnControl;
class ovShoeSole;
class spMeshSurface;
class spSceneNode;

class ovPlayerAnimationHandler
{
public:
    enum PainType : int32_t
    {
        PainType_Light = 0,
        PainType_Heavy = 1,
    };

    static constexpr float s_gunTimer = 0.5f;
    static constexpr float WALK_TRAVERSE_SCALAR = 1.0f;
    static constexpr float RUN_TRAVERSE_SCALAR = 1.0f;
    static constexpr float SKIP_TRAVERSE_SCALAR = 1.5f;
    static constexpr int c_maxMeshSurfaces = 25;
    static constexpr int c_controlCount = 8;
    // Slots in step order: cinema, dodge, gun, move, idle, turn, pain, talk.
    static constexpr int c_cinemaControl = 0;
    static constexpr int c_dodgeControl = 1;
    static constexpr int c_gunControl = 2;
    static constexpr int c_moveControl = 3;
    static constexpr int c_idleControl = 4;
    static constexpr int c_turnControl = 5;
    static constexpr int c_painControl = 6;
    static constexpr int c_talkControl = 7;
    // Transparency never fades below this.
    static constexpr float c_minimumOpacity = 0.3f;

    // Builds the agent's body. Fatal without its model or animation sets: "Player model/anim
    // weren't loaded!".
    explicit ovPlayerAnimationHandler(ovMetaGameCharacter character);
    ~ovPlayerAnimationHandler();
    ovPlayerAnimationHandler(const ovPlayerAnimationHandler&) = delete;
    ovPlayerAnimationHandler& operator=(const ovPlayerAnimationHandler&) = delete;

    // Whether the agent's model and animation sets are loaded.
    static bool IsModelLoaded(ovMetaGameCharacter character);

    // A body just lent: the traits of weapon 0 without a level, then Animate(true).
    void Initialise();
    // Back to a fresh start, facing (5, 0, 0); play switches the IK and aim controllers on or off.
    void Animate(bool play);
    // One simulation step.
    void Update(float dt);

    ovMetaGameCharacter GetCharacter() const { return m_character; }

    void SetSpeed(float speed) { m_speed = speed; }
    // Stores both; the movement yaw follows the direction.
    void SetDirectionAndSpeed(const mlVector3D& direction, float speed);
    // Nothing for a vector of length 0.01 or less; else its direction and length.
    void SetVelocity(const mlVector3D& velocity);
    mlVector3D GetVelocity() const { return m_direction * m_speed; }
    float GetSpeed() const { return m_speed; }
    // 5.082 for Quin, 4.389 for Wyck (by the character of player 0).
    float GetPreferredRunSpeed() const;
    float GetPreferredSkipSpeed() const { return 2.14f * SKIP_TRAVERSE_SCALAR; }
    void SetPosition(const mlVector3D& position);
    // Takes the yaw into both yaws; the node is not turned.
    void SetOrientation(const mlQuaternion& orientation);
    void TeleportPlayer(const mlVector3D& position, const mlQuaternion& orientation);
    // The node's translation, zero without a transform.
    mlVector3D GetPosition() const;
    // The rotation about Z by the movement yaw.
    const mlQuaternion& GetOrientation();
    const mlQuaternion& GetFacingQuaternion() const { return m_facingQuaternion; }
    // The node's matrix with the rotation of the facing yaw.
    const mlMatrix3x4& GetMatrix();
    spSceneNode* GetNode() const;
    spSceneNode* GetFireNode() const;
    float GetFacingYaw() const { return m_facingYaw; }
    float GetMovementYaw() const { return m_movementYaw; }

    // Faces the position; true.
    bool SetTargetPos(const mlVector3D& position, const ovCreatureBase* creature);
    bool UnsetTargetPos();
    void SetHasTargetCinema(bool has);
    void Charge() { m_aimTimeLeft = s_gunTimer; }
    void Shoot();
    // Nothing for the same type and level; else the fire nodes, gun and recoil of the type. True.
    bool SetWeaponTraits(const ovPlayerWeaponTraits& traits);
    const ovPlayerWeaponTraits& GetWeaponTraits() const { return m_weaponTraits; }
    void SetGun(int32_t gun, bool);
    int32_t GetGun() const { return m_gun; }

    // Scripted poses for the cinema control: a pose id and, for most, the pose time in seconds (the
    // others keep the stored time).
    void CinemaHero(float time) { SetCinemaPose(1, time); }
    void CinemaCommunicate(float time) { SetCinemaPose(2, time); }
    void CinemaTalk(float time) { SetCinemaPose(3, time); }
    void CinemaHighAngryTalk(float time) { SetCinemaPose(4, time); }
    void CinemaTalkHips(float time) { SetCinemaPose(5, time); }
    void CinemaTalkArmsDown(float time) { SetCinemaPose(6, time); }
    void CinemaTalkArmsFolded(float time) { SetCinemaPose(7, time); }
    void CinemaFoldArms(float time) { SetCinemaPose(8, time); }
    void CinemaHeadNod() { m_cinemaPose = 9; }
    void CinemaLookLeft(float time) { SetCinemaPose(10, time); }
    void CinemaLookRight(float time) { SetCinemaPose(11, time); }
    void CinemaLookLeftBack(float time) { SetCinemaPose(12, time); }
    void CinemaLookRightBack(float time) { SetCinemaPose(13, time); }
    void CinemaLookBack(float time) { SetCinemaPose(14, time); }
    void CinemaPushButton() { m_cinemaPose = 15; }
    void CinemaDiveRoll() { m_cinemaPose = 16; }
    void CinemaLandFromRoll() { m_cinemaPose = 17; }
    void CinemaQuinChaseHim() { m_cinemaPose = 18; }
    void CinemaQuinSilent() { m_cinemaPose = 19; }
    void CinemaQuinWatchMegaPhone() { m_cinemaPose = 20; }
    void CinemaWyckCordonedOff() { m_cinemaPose = 21; }
    void CinemaWyckSlick() { m_cinemaPose = 22; }
    void CinemaWyckDealWithThis() { m_cinemaPose = 23; }
    int32_t GetCinemaPose() const { return m_cinemaPose; }
    float GetPoseTime() const { return m_poseTime; }
    // The cut-scene aim: SetTargetPos with no creature, and UnsetTargetPos.
    void SetTargetPosCutscene(const mlVector3D& position) { SetTargetPos(position, nullptr); }
    void UnsetTargetPosCutscene() { UnsetTargetPos(); }

    void Dodge(mlVector3D direction);
    void Crouch(bool crouch) { m_crouch = crouch; }
    // Starts the damage screen flash at strength 1 - health fraction (none without one) and sets the
    // pain code by the type; the damage amount is not used.
    void TakeDamage(int damage, float healthFraction, PainType type);
    // The agent's death cry when it becomes dead; true.
    bool SetDead(bool dead);
    bool IsDead() const { return m_dead; }

    void SetGroundType(uint32_t bits) { m_groundType = bits; }
    uint32_t GetGroundType() const { return m_groundType; }
    // To the opacity (at least 0.3) over the time; only with mesh surfaces.
    void BlendPlayerBodyTransparency(float opacity, float time);
    // The opacity of the first kept mesh surface's first element; 1 without one.
    float GetOpacity() const;
    void WalkFootstepHook(const mlVector3D& position, const mlQuaternion& orientation);
    void RunFootstepHook(const mlVector3D& position, const mlQuaternion& orientation);
    void SkipFootstepHook(const mlVector3D& position, const mlQuaternion& orientation);

    // What the player creature reads.
    bool IsDodging() const { return m_dodging; }
    // The creature's upper bound on a roll: clears the flag before the dodge control has.
    void EndDodge() { m_dodging = false; }
    float GetAimTimeLeft() const { return m_aimTimeLeft; }
    bool HasTargetPosition() const { return m_hasTargetPosition; }
    bool IsFadeActive() const { return m_fadeActive; }
    int GetMeshSurfaceCount() const { return m_meshSurfaceCount; }
    bkAnimationActor* GetActor() const { return m_actor; }
    // The record the controls got in the last step.
    const ovPlayerAnimationControl::UpdateData& GetLastUpdateData() const { return m_lastData; }
    // A control slot (0 to 7, in step order); null while not built.
    ovPlayerAnimationControl* GetControl(int index) const { return m_controls[index]; }

private:
    void SetCinemaPose(int32_t pose, float time)
    {
        m_cinemaPose = pose;
        m_poseTime = time;
    }
    // The opacity on every element of every kept mesh surface.
    void ApplyOpacity(float opacity);
    void Footstep(const mlVector3D& position, const mlQuaternion& orientation);
    // Rotation of the node, identity without a transform.
    mlQuaternion NodeRotation() const;

    ovMetaGameCharacter m_character;
    bool m_secondFireNode = false;
    bool m_crouch = false;
    mlVector3D m_direction;
    float m_speed = 0.0f;
    mlQuaternion m_orientationResult = mlQuaternionIdentity;
    mlMatrix3x4 m_matrixResult;
    // cinema, dodge, gun, move, idle, turn, pain, talk
    ovPlayerAnimationControl* m_controls[c_controlCount] = {};
    // The slot that owns the node's yaw, told of teleports.
    ovPlayerAnimationTurnControl* m_turnControl = nullptr;
    int32_t m_dodgeRequest = ovPlayerAnimationControl::MovementState_None;
    bool m_targetInCinema = false;
    int32_t m_gun = 0;
    float m_facingYaw = 0.0f;
    float m_movementYaw = 0.0f;
    mlQuaternion m_facingQuaternion = mlQuaternionIdentity;
    mlQuaternion m_movementQuaternion = mlQuaternionIdentity;
    int32_t m_pain = 0;
    bool m_targetIsCreature = false;
    bool m_dodging = false;
    mlVector3D m_dodgeDirection;
    bool m_shoot = false;
    bool m_noRecoil = false;
    int32_t m_cinemaPose = 0;
    float m_poseTime = 0.0f;
    bkAnimationActor* m_actor = nullptr;
    spSceneNode* m_fireNodes[2] = {};
    spSceneNode* m_rifleFire = nullptr;
    spSceneNode* m_pistolFire = nullptr;
    spSceneNode* m_pistolFire2 = nullptr;
    spMeshSurface* m_meshSurfaces[c_maxMeshSurfaces] = {};
    spTextureBlendMode m_textureBlends[c_maxMeshSurfaces] = {};
    int m_meshSurfaceCount = 0;
    bool m_fadeActive = false;
    float m_fadeDuration = 0.0f;
    float m_fadeElapsed = 0.0f;
    float m_fadeStart = 1.0f;
    float m_fadeChange = 0.0f;
    bkAnimationIKController* m_leftArm = nullptr;
    bkAnimationIKController* m_rightArm = nullptr;
    bkAnimationIKController* m_leftLeg = nullptr;
    bkAnimationIKController* m_rightLeg = nullptr;
    bkAnimationAimAtNodeController* m_rightFlap = nullptr;
    bkAnimationAimAtNodeController* m_leftFlap = nullptr;
    mlVector3D m_targetPosition;
    bool m_hasTargetPosition = false;
    float m_aimTimeLeft = 0.0f;
    ovPlayerWeaponTraits m_weaponTraits;
    bool m_dead = false;
    uint32_t m_groundType = 0;
    ovCharacterSurfacePropertiesAnimation* m_surfaceAnimation = nullptr;
    ovShoeSole* m_shoeSole = nullptr;
    float m_currentYaw = 0.0f;
    bool m_walkTurn = false;
    ovPlayerAnimationControl::UpdateData m_lastData;
};
