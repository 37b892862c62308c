#pragma once
// Rules of a body that walks its patrol while calm and runs once alert: the move of the alertness is
// the one in the command list, and the startled animation starts the alert. The body makes and
// deletes the two moves and the alert; these only use them.

#include "game/actors/OV_ConcreteActorRules.h"

class ovAlertSimple;
class ovMoveBiped;

class ovActorPatrolAndAlertRules : public ovConcreteActorRules
{
public:
    // The run while alert, the patrol walk otherwise.
    void StartMove(const mlVector3D& target) override;
    void StopMove() override;
    bool IsMoveActive() override;
    bool IsMoveReady() override;
    float HowCloseAreWeToOurMoveCommandPositionSquared() override;
    // Swaps the run and the patrol walk in the command list.
    void SetAlert(bool alert, bool flag) override;
    // When ready: the startled animation, then alert.
    void StartAlert() override;

    ovMoveBiped* GetAlertMove() const { return m_alertMove; }
    ovMoveBiped* GetPatrolMove() const { return m_patrolMove; }
    ovMoveBiped* GetCurrentMove();
    ovAlertSimple* GetAlert() const { return m_alert; }

protected:
    ovMoveBiped* m_alertMove = nullptr;
    ovMoveBiped* m_patrolMove = nullptr;
    ovAlertSimple* m_alert = nullptr;
};
