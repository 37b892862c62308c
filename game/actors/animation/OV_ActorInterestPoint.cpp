#include "game/actors/animation/OV_ActorInterestPoint.h"

void ovActorInterestPointInfo2::SetInterest(const mlVector3D& position)
{
    m_interestPositionAbsolute = position;
    m_interestType = InterestType_WorldPosition;
}
