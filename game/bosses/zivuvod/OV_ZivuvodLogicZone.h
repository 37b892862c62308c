#pragma once
// The Zivuvod brothers' logic zones: small trigger circles on a deck of the reactor core. While a
// brother runs, the first zone that applies to him (he stands in its circle, faces its way and the
// player is on one of its segments) takes him over for a short evasive routine of leaps, tumbles, an
// attack and a run to an escape point, driven by the zone's state. Each state waits until the
// brother is idle (no attack, ambush, run or turn running).

#include "game/bosses/zivuvod/OV_ReactorCore.h"

#include "support/ML_Vector.h"

#include <cstdint>
#include <vector>

class ovCreatureBase;
class ovCreatureZivuvodBase;

class ovZivuvodLogicZone
{
public:
    enum State : int32_t
    {
        State_TurnToEscape = 0,
        State_LeapLeft = 1,
        State_LeapRight = 2,
        State_TumbleLeft = 3,
        State_TumbleRight = 4,
        State_Attack = 5,
        State_RunToEscape = 6,
        State_Idle = 7,
    };

    static constexpr float c_defaultRadius = 0.75f;
    static constexpr float c_defaultMaxAngle = 0.52359879f;
    // The TumbleEvade kind applies only with the player nearer (squared) than this.
    static constexpr float c_tumbleReachSquared = 150.0f;
    // Line of sight to the player is tested between points raised by this.
    static constexpr float c_sightHeight = 0.5f;

    explicit ovZivuvodLogicZone(ovCreatureZivuvodBase* owner) : m_owner(owner) {}
    virtual ~ovZivuvodLogicZone() = default;
    ovZivuvodLogicZone(const ovZivuvodLogicZone&) = delete;
    ovZivuvodLogicZone& operator=(const ovZivuvodLogicZone&) = delete;

    // Enabled, the creature inside the circle, facing within the angle of the zone's facing, and the
    // player on segment A or B.
    virtual bool ApplyNow(ovCreatureBase* creature);
    // The escape point on the upper deck: the escape segment on a random ring, or segment A's inner
    // point when the player left segment A; the owner's queue holds only it.
    virtual void InitialiseEscape();
    // The routine's first state.
    virtual void StartApplyingLogic() = 0;
    virtual void NextState() = 0;
    // Runs the current state once the brother is idle; an unknown state is fatal.
    void UpdateLogic(float dt);

    mlVector3D m_centre{0.0f, 0.0f, 0.0f};
    float m_radius = c_defaultRadius;
    mlVector3D m_directionPoint{0.0f, 0.0f, 0.0f};
    float m_maxAngle = c_defaultMaxAngle;
    int32_t m_segmentA = 0;
    int32_t m_segmentB = -1;
    bool m_enabled = true;
    mlVector3D m_escapeDestination{0.0f, 0.0f, 0.0f};
    int32_t m_escapeSegment = 0;
    int32_t m_state = State_Idle;
    ovCreatureZivuvodBase* m_owner;

protected:
    // The player's position; the origin without one.
    static mlVector3D PlayerPosition();
    // A clear line from the brother to the player, both raised.
    bool PlayerInSight() const;
    // The tumbling kinds' walk: tumble, turn to the player, attack him when in sight, run, idle; any
    // other state is fatal with the text.
    void TumbleNextState(const char* illegal);
};

// Tumble, turn to the player, attack him when in sight, run.
class ovZivuvodLogicZone_TumbleEvade : public ovZivuvodLogicZone
{
public:
    using ovZivuvodLogicZone::ovZivuvodLogicZone;

    // Also the player within reach of the brother.
    bool ApplyNow(ovCreatureBase* creature) override;
    // The tumble of its side; the run stops smoothly.
    void StartApplyingLogic() override;
    void NextState() override;

    bool m_tumbleRight = true;
};

// Tumble, turn to the player, leap one way, attack when in sight, leap back, run.
class ovZivuvodLogicZone_TumbleEvadeAndJump : public ovZivuvodLogicZone_TumbleEvade
{
public:
    using ovZivuvodLogicZone_TumbleEvade::ovZivuvodLogicZone_TumbleEvade;

    void NextState() override;

    bool m_leapLeftFirst = false;
};

// The lower deck's: tumble, turn to the player, attack when in sight, run on along the ring away from
// him.
class ovZivuvodLogicZone_TumbleEvade2 : public ovZivuvodLogicZone
{
public:
    using ovZivuvodLogicZone::ovZivuvodLogicZone;

    // Escape to whichever of segments A and B lies farther from the player, then on the same way round
    // for two or three more segments.
    void InitialiseEscape() override;
    void StartApplyingLogic() override;
    void NextState() override;

    bool m_tumbleRight = true;
};

// Leaps left and right between three places, attacking between leaps, depending on whether the player
// stands inside the zone's polygon; runs off after its count of jumps.
class ovZivuvodLogicZone_JumpLeftRight : public ovZivuvodLogicZone
{
public:
    using ovZivuvodLogicZone::ovZivuvodLogicZone;

    // The escape point of the place he stands at; the queue holds only it.
    void InitialiseEscape() override;
    // A run to the jump point; one or two jumps.
    void StartApplyingLogic() override;
    void NextState() override;

    ovCorePositionData m_escapePositions[3] = {};
    mlVector3D m_jumpPoint{0.0f, 0.0f, 0.0f};
    mlVector3D m_polygon[4] = {};
    int32_t m_jumpCount = 1;
    bool m_playerInside = false;
    // 0 the left place, 1 the middle, 2 the right.
    int32_t m_placeIndex = 1;
};

// The zones of each brother, built into the list (which takes them).
void ovZivuvodBuildShortZones(ovCreatureZivuvodBase* owner, std::vector<ovZivuvodLogicZone*>& zones);
void ovZivuvodBuildTallZones(ovCreatureZivuvodBase* owner, std::vector<ovZivuvodLogicZone*>& zones);
