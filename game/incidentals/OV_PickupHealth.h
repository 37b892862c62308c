#pragma once
// A pick-up that restores 25 or 50 health points, showing the half or the full health model of the
// pick-up manager (none while the manager has no models) and coloured after its points.

#include "game/incidentals/OV_PickupBase.h"

class ovPickupHealth : public ovPickupBase
{
    OV_CREATURE_TYPE(ovPickupHealth)

public:
    // "HealthPoints" of the placement, as SetPoints takes it.
    explicit ovPickupHealth(const dkObject* placement);
    ~ovPickupHealth() override;

    void Initialise(ovActorBase* actor) override;
    int GetPoints() const { return m_points; }
    // 25 for 25 or less, else 50.
    void SetPoints(int points) { m_points = points <= 25 ? 25 : 50; }

protected:
    void DoUninitialise() override;

private:
    int32_t m_points = 0;
    spSceneNode* m_fullModel = nullptr;
    spSceneNode* m_halfModel = nullptr;
    // The prototype Initialise counted.
    int32_t m_shownPrototype = -1;
};
