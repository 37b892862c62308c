#pragma once
// The player creature as its cameras read it: where it stands and faces, what it aims at, its list of
// potential targets and whether its body is drawn see-through. The facing and aiming values are set
// by the player's control code each step.

#include "game/creatures/OV_CreatureBase.h"

class ovPlayerCreature : public ovCreatureBase
{
    OV_CREATURE_TYPE(ovPlayerCreature)

public:
    static constexpr int c_maxPotentialTargets = 16;
    // Seconds a change of transparency takes.
    static constexpr float c_transparencyFadeTime = 0.5f;

    explicit ovPlayerCreature(const dkObject* placement);

    mlVector3D GetPosition() const override { return m_position; }
    mlQuaternion GetOrientation() const override { return m_orientation; }
    void SetPosition(const mlVector3D& position) { m_position = position; }
    void SetOrientation(const mlQuaternion& orientation) { m_orientation = orientation; }

    // Radians about the world Z axis.
    float GetFacingAngle() const { return m_facingAngle; }
    void SetFacingAngle(float radians) { m_facingAngle = radians; }
    // The rotation about the world Z axis by the facing angle.
    mlQuaternion GetFacingOrientation() const;
    // The body's facing while it turns.
    mlQuaternion GetAnimationsFacingOrientation() const { return m_animationsFacing; }
    void SetAnimationsFacingOrientation(const mlQuaternion& q) { m_animationsFacing = q; }
    // The world point the player aims at.
    mlVector3D GetPlayersTargetPosition() const { return m_aimPoint; }
    void SetPlayersTargetPosition(const mlVector3D& point) { m_aimPoint = point; }
    // The current target: null when none, or when it is dead or not alive.
    ovCreatureBase* GetTarget() const;
    void SetTarget(ovCreatureBase* target) { m_target = target; }
    bool IsLeftRightStrafing() const { return m_strafing; }
    void SetLeftRightStrafing(bool strafing) { m_strafing = strafing; }

    // The potential targets; entries may be null. Adding past the capacity is ignored.
    int GetPotentialTargetListCount() const { return m_potentialTargetCount; }
    ovCreatureBase* GetPotentialTargetAtIndex(int index) const;
    void ClearPotentialTargets() { m_potentialTargetCount = 0; }
    void AddPotentialTarget(ovCreatureBase* creature);

    // true fades the body to transparent (0), false back to opaque (1), over the fade time; nothing
    // when it is that way already.
    void SetTransparency(bool transparent);
    bool IsTransparent() const { return m_transparent; }
    // The body's current transparency value, 1 opaque.
    float GetTransparencyValue() const { return m_transparency; }
    // Moves the transparency towards its target.
    void Update(float dt) override;

private:
    mlVector3D m_position;
    mlQuaternion m_orientation = mlQuaternionIdentity;
    float m_facingAngle = 0.0f;
    mlQuaternion m_animationsFacing = mlQuaternionIdentity;
    mlVector3D m_aimPoint;
    ovCreatureBase* m_target = nullptr;
    bool m_strafing = false;
    ovCreatureBase* m_potentialTargets[c_maxPotentialTargets] = {};
    int m_potentialTargetCount = 0;
    bool m_transparent = false;
    float m_transparency = 1.0f;
};
