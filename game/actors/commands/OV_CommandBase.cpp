/*
 * Ties an orient command's own interest point to the actor's node and to a wrapper it deletes.
 */
#include "game/actors/commands/OV_CommandBase.h"

ovOrientBase::ovOrientBase(ovActorBase* actor)
    : m_actorBase(actor), m_orientationControl(new ovActorInterestPointInfo2Wrapper(&m_interest))
{
    m_interest.SetOriginNode(actor->GetNode());
}

ovOrientBase::~ovOrientBase()
{
    delete m_orientationControl;
}
