/*
 * Turns a general actor pointer into the Zivuvod base when its exact type is one of two known
 * classes, and gives null for anything else.
 */
#include "game/bosses/zivuvod/OV_ActorZivuvodBase.h"

#include "game/bosses/zivuvod/OV_ActorZivuvodShort.h"
#include "game/bosses/zivuvod/OV_ActorZivuvodTall.h"

ovActorZivuvodBase* ovActorZivuvodBase::FromActor(ovActorBase* actor)
{
    if (actor == nullptr)
        return nullptr;
    const ovTypeInfo* type = actor->GetTypeInfo();
    if (type == OV_TYPEID(ovActorZivuvodTall))
        return static_cast<ovActorZivuvodTall*>(actor);
    if (type == OV_TYPEID(ovActorZivuvodShort))
        return static_cast<ovActorZivuvodShort*>(actor);
    return nullptr;
}
