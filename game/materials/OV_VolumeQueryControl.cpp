/*
 * Keeps the list of resolvers and offers a query to them in the order they registered. Resolvers
 * enter and leave the list through the static instance, so one constructed before the control is
 * never asked.
 */
#include "game/materials/OV_VolumeQueryControl.h"

#include <algorithm>

ovVolumeQueryControl* ovVolumeQueryControl::s_instance = nullptr;

ovVolumeQueryResolver::ovVolumeQueryResolver()
{
    if (ovVolumeQueryControl* control = ovVolumeQueryControl::s_instance)
        control->m_resolvers.push_back(this);
}

ovVolumeQueryResolver::~ovVolumeQueryResolver()
{
    ovVolumeQueryControl* control = ovVolumeQueryControl::s_instance;
    if (control == nullptr)
        return;
    std::vector<ovVolumeQueryResolver*>& list = control->m_resolvers;
    const auto at = std::find(list.begin(), list.end(), this);
    // The resolver is missing from the list when it was made before this control.
    if (at != list.end())
        list.erase(at);
}

ovVolumeQueryControl::ovVolumeQueryControl()
{
    s_instance = this;
}

ovVolumeQueryControl::~ovVolumeQueryControl()
{
    // A control made later has taken over the instance, which must then stay.
    if (s_instance == this)
        s_instance = nullptr;
}

bool ovVolumeQueryControl::HasResolversFor(ovVolumeQuery& query)
{
    for (ovVolumeQueryResolver* resolver : m_resolvers)
        if (resolver->CanResolve(query))
            return true;
    return false;
}

bool ovVolumeQueryControl::RunQuery(ovVolumeQuery& query)
{
    // When several resolvers could answer, the one registered first wins.
    for (ovVolumeQueryResolver* resolver : m_resolvers)
        if (resolver->RunQuery(query))
            return true;
    return false;
}
