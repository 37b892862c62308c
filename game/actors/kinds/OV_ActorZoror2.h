#pragma once
// The blue Zoror's body: a small runner carrying a bomb. It runs (giggling now and then), idles, can
// be switched into a pulsing, beeping countdown glow on its bomb, and its only attack blows it up:
// the explosion is its death. A placement worth more than 1000 score points makes a giant, five
// times the size and the speed scale, running with half the animation speed.

#include "game/actors/OV_ConcreteActorRules.h"

#include "support/KSW_String.h"

#include <cstdint>

class ovActorWeapon;
struct ovActorWeaponStaticData;
class ovDeathSimpleAnim;
class ovDeathSimpleAnimStaticData;
class ovGeometricDamageGlow;
class ovIdleAnims;
class ovIdleAnimsStaticData;
class ovMoveBiped;
class ovMoveBipedStaticData;

class ovActorZoror2 : public ovConcreteActorRules
{
public:
    static const float c_bigArseScale;
    static const float c_bigArseIUSV;
    static const float c_originalIUSV;
    // The scale of a normal Zoror: every constructor writes the model's own scale here.
    static float c_originalScale;
    static const char* const c_zororBombNodeName;
    // Above this many score points a Zoror is a giant.
    static constexpr int c_normalScorePoints = 1000;
    // The first beep's glowing update and the first gap between beeps.
    static constexpr int32_t c_firstBeepFrame = 10;
    static constexpr int32_t c_firstBeepInterval = 8;

    // Builds the records, commands, weapon and glow. Fatal: "ovActorZoror: can't find bomb node!\n".
    ovActorZoror2();
    ~ovActorZoror2() override;

    static ovActorBase* Make() { return new ovActorZoror2; }

    // In play: bomb shown, glow hidden, the countdown reset; giant or normal from "ScorePoints".
    void Initialise(const mlVector3D& position, const mlQuaternion& orientation, ovCreatureBase* creature) override;
    // Out of play, weapon given back, a held voice stopped, dead, glow hidden.
    void Uninitialise() override;
    // Once exploded and the death is over, out of play; otherwise the commands and the countdown.
    void Update(float elapsed) override;
    int GetTargetPositionCount() override { return 1; }
    // One unit above the body's position.
    bool GetTargetPosition(int index, mlVector3D& out) override;
    // Five times the speed scale for a giant.
    float GetGlobalSpeedScale() override;

    // The countdown glow, whatever the number.
    void StartSpecific(int) override;
    // The pulse and beeps stop; the glow stays shown.
    void StopSpecific(int) override;
    bool IsSpecificActive(int) override { return m_glowing; }
    bool IsSpecificReady(int) override { return !m_glowing; }

    // Nothing once exploded, dead or idling; the giggle every 30 to 49 moves.
    void StartMove(const mlVector3D& target) override;
    // The move snaps to a stop.
    void StopMove() override;

    // The explosion.
    void StartAttack(int) override { StartDeath(); }
    ovActorInterestPointInfo2Wrapper* GetTargetControl(int) override { return nullptr; }
    void StopAttack(int) override {}
    bool IsAttackActive(int) override { return false; }
    bool IsAttackReady(int) override { return false; }

    // No turning on the spot.
    void StartTurnOnSpot(bool) override {}
    void StopTurnOnSpot() override {}
    ovActorInterestPointInfo2Wrapper* GetTurnOnSpotControl() override { return nullptr; }
    bool IsTurnOnSpotActive() override { return false; }
    bool IsTurnOnSpotReady() override { return false; }

    // Commands stopped, health 0; the first time: bomb hidden, the explosion fired when the weapon
    // has a request, the death animation started.
    void StartDeath() override;
    using ovConcreteActorRules::StartDeath;
    bool IsDeathActive() override { return m_exploded; }

    bool IsBig() const { return m_big; }
    bool IsExploded() const { return m_exploded; }
    bool IsGlowing() const { return m_glowing; }
    float GetGlowTime() const { return m_glowTime; }
    int32_t GetGlowFrames() const { return m_glowFrames; }
    int32_t GetNextBeepFrame() const { return m_nextBeepFrame; }
    int32_t GetMovesUntilVoice() const { return m_movesUntilVoice; }
    uint32_t GetVoice() const { return m_voice; }
    spSceneNode* GetBombNode() const { return m_bombNode; }
    // Null when the model archive held no edge set for the bomb.
    ovGeometricDamageGlow* GetGlow() const { return m_glow; }
    ovMoveBipedStaticData* GetMoveRecord() const { return m_moveRecord; }
    ovDeathSimpleAnim* GetDeath() const { return m_death; }
    ovActorWeapon* GetWeapon() const { return m_weapon; }

private:
    // Glow colours packed as the glow takes them.
    void SetGlowColours();
    void ShowGlow(bool show);

    bool m_big = false;
    ovActorSimpleStaticData* m_actorRecord;
    ovMoveBipedStaticData* m_moveRecord;
    ovDeathSimpleAnimStaticData* m_deathRecord;
    ovActorWeaponStaticData* m_weaponRecord;
    ovIdleAnimsStaticData* m_idleRecord;
    ovMoveBiped* m_move;
    ovDeathSimpleAnim* m_death;
    ovIdleAnims* m_idle;
    ovActorWeapon* m_weapon;
    uint32_t m_voice = 0;
    int32_t m_movesUntilVoice = 1;
    spSceneNode* m_bombNode = nullptr;
    bool m_exploded = false;
    bool m_glowing = false;
    float m_glowTime = 0.0f;
    ovGeometricDamageGlow* m_glow = nullptr;
    int32_t m_glowFrames = 0;
    int32_t m_nextBeepFrame = c_firstBeepFrame;
    int32_t m_beepInterval = c_firstBeepInterval;
};
