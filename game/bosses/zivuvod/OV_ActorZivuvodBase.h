#pragma once
// What the Zivuvod brothers' creatures and logic zones drive on the tall and the short brother's body:
// runs along curves, the ambush leaps and tumbles, the guns' clip sizes and tracking the player. The
// bodies carry it as their second base, beside the simple actor.

#include <cstdint>

class ovActorBase;
class ovBezierCurve;
class ovMoveZivuvod;

class ovActorZivuvodBase
{
public:
    // Health fraction below which the first hit reaction plays; each reaction lowers it.
    static constexpr float c_firstHitThreshold = 0.9f;
    static constexpr float c_hitThresholdStep = 0.25f;

    ovActorZivuvodBase() = default;
    virtual ~ovActorZivuvodBase() = default;
    ovActorZivuvodBase(const ovActorZivuvodBase&) = delete;
    ovActorZivuvodBase& operator=(const ovActorZivuvodBase&) = delete;

    virtual ovMoveZivuvod* GetMoveCommand() = 0;
    // The shots of the attack's next volleys.
    virtual void SetClipSize(int32_t size, int32_t attack) = 0;
    // The player-tracking turn follows the player while on.
    virtual void TrackPlayer(bool on) = 0;
    virtual void StartZivuvodAmbush(bool left, bool tumble) = 0;
    virtual bool AnyAmbushActive() = 0;
    virtual bool AnyAttackActive() = 0;
    virtual void StopZivuvodAmbush() = 0;
    // The run along the curve (kept by the caller while the run lasts) at the speed scale.
    virtual void StartZivuvodMove(ovBezierCurve* curve, float speedScale) = 0;

    // The Zivuvod part of a tall or short brother's body; null for any other body (or none).
    static ovActorZivuvodBase* FromActor(ovActorBase* actor);

    float GetHitThreshold() const { return m_hitThreshold; }

protected:
    float m_hitThreshold = c_firstHitThreshold;
};
