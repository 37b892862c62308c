#include "game/actors/kinds/OV_ActorKinds.h"

#include "game/actors/OV_ActorFactory.h"
#include "game/actors/kinds/OV_ActorRottermiteBlack.h"
#include "game/actors/kinds/OV_ActorSkrag.h"
#include "game/actors/kinds/OV_ActorZoror2.h"

void ovRegisterActorKinds()
{
    ovActorFactory::RegisterMaker(ovActorFactory::c_NameZoror, &ovActorZoror2::Make);
    ovActorFactory::RegisterMaker(ovActorFactory::c_NameSkrag, &ovActorSkrag::Make);
    ovActorFactory::RegisterMaker(ovActorFactory::c_NameRottermiteBlack, &ovActorRottermiteBlack::Make);
}
