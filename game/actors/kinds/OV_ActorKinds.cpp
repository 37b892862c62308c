#include "game/actors/kinds/OV_ActorKinds.h"

#include "game/actors/OV_ActorFactory.h"
#include "game/actors/kinds/OV_ActorRottermiteBlack.h"
#include "game/actors/kinds/OV_ActorSkrag.h"
#include "game/actors/kinds/OV_ActorZoror2.h"
#include "game/enemies/OV_ActorDrepp.h"

void ovRegisterActorKinds()
{
    ovActorFactory::RegisterMaker(ovActorFactory::c_NameZoror, &ovActorZoror2::Make);
    ovActorFactory::RegisterMaker(ovActorFactory::c_NameSkrag, &ovActorSkrag::Make);
    ovActorFactory::RegisterMaker(ovActorFactory::c_NameRottermiteBlack, &ovActorRottermiteBlack::Make);
    ovActorFactory::RegisterMaker(ovActorFactory::c_NameDrepp, &ovActorDrepp::Make);
}
