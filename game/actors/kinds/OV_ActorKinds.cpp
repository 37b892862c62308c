/*
 * Fills the actor factory's table, pairing each body name with the static Make function of the
 * class that builds it. ovRegisterActorKinds lists the pairs and RegisterBodyKind enters a pair
 * only when its name is still free. No body is built here; a maker runs when something calls it
 * later.
 */
#include "game/actors/kinds/OV_ActorKinds.h"

#include "game/actors/OV_ActorFactory.h"
#include "game/actors/kinds/OV_ActorDezuzuz.h"
#include "game/actors/kinds/OV_ActorKelortian.h"
#include "game/actors/kinds/OV_ActorMech.h"
#include "game/actors/kinds/OV_ActorMulkoran.h"
#include "game/actors/kinds/OV_ActorQueen.h"
#include "game/bosses/mutant/OV_ActorMutant.h"
#include "game/bosses/zazadi/OV_ActorZazadi.h"
#include "game/actors/kinds/OV_ActorRedZoror.h"
#include "game/actors/kinds/OV_ActorRiduri2.h"
#include "game/actors/kinds/OV_ActorRottermite.h"
#include "game/actors/kinds/OV_ActorRottermiteBlack.h"
#include "game/actors/kinds/OV_ActorRuvazuva.h"
#include "game/actors/kinds/OV_ActorSkrag.h"
#include "game/actors/kinds/OV_ActorVivizore2.h"
#include "game/actors/kinds/OV_ActorVovudedo.h"
#include "game/actors/kinds/OV_ActorZevodivivu.h"
#include "game/actors/kinds/OV_ActorZoror2.h"
#include "game/bosses/dezev/OV_ActorDezev.h"
#include "game/bosses/zivuvod/OV_ActorZivuvodShort.h"
#include "game/bosses/zivuvod/OV_ActorZivuvodTall.h"
#include "game/enemies/OV_ActorBlueRiduri.h"
#include "game/enemies/OV_ActorBrainoid.h"
#include "game/enemies/OV_ActorDrepp.h"
#include "game/enemies/OV_ActorEnthoran.h"
#include "game/enemies/OV_ActorHoverDroid.h"
#include "game/enemies/OV_ActorPlantGuy.h"
#include "game/enemies/OV_ActorSharkGuy.h"
#include "game/enemies/OV_ActorShnoova.h"
#include "game/enemies/OV_ActorZudured.h"

namespace
{

// A maker installed for the name already (a tool's or a test's) stays.
void RegisterBodyKind(const kswString& name, ovActorFactory::Maker maker)
{
    // The first maker for a name wins. If a test has put its own maker under c_NameKelortian
    // before ovRegisterActorKinds runs, that one line does nothing and the other names still get
    // their usual bodies. It also makes a second run of the whole list change nothing.
    if (!ovActorFactory::HasMaker(name))
        ovActorFactory::RegisterMaker(name, maker);
}

} // namespace

// A replacement maker has to be registered before this call for the test above to respect it. A
// new kind needs its header included and one line here with a name not used by another line, since
// a repeated name would be passed over silently.
void ovRegisterActorKinds()
{
    // Name and class need not match: the plain Zoror name builds ovActorZoror2, and c_NameVivizore
    // further down builds ovActorVivizore2.
    RegisterBodyKind(ovActorFactory::c_NameZoror, &ovActorZoror2::Make);
    RegisterBodyKind(ovActorFactory::c_NameSkrag, &ovActorSkrag::Make);
    RegisterBodyKind(ovActorFactory::c_NameRottermiteBlack, &ovActorRottermiteBlack::Make);
    RegisterBodyKind(ovActorFactory::c_NameDrepp, &ovActorDrepp::Make);
    RegisterBodyKind(ovActorFactory::c_NameEnthoran, &ovActorEnthoran::Make);
    RegisterBodyKind(ovActorFactory::c_NameBrainoid, &ovActorBrainoid::Make);
    RegisterBodyKind(ovActorFactory::c_NameRedZoror, &ovActorRedZoror::Make);
    RegisterBodyKind(ovActorFactory::c_NameZevodivivu, &ovActorZevodivivu::Make);
    RegisterBodyKind(ovActorFactory::c_NameZudured, &ovActorZudured::Make);
    // ovActorCornFace and ovActorDogPoop have no header of their own name among the includes; they
    // come in through one of the others, so an include that looks unused may still be needed.
    RegisterBodyKind(ovActorFactory::c_NameCornFace, &ovActorCornFace::Make);
    RegisterBodyKind(ovActorFactory::c_NameDogPoop, &ovActorDogPoop::Make);
    RegisterBodyKind(ovActorFactory::c_NamePlantGuy, &ovActorPlantGuy::Make);
    RegisterBodyKind(ovActorFactory::c_NameHoverDroid, &ovActorHoverDroid::Make);
    RegisterBodyKind(ovActorFactory::c_NameShnoova, &ovActorShnoova::Make);
    RegisterBodyKind(ovActorFactory::c_NameBlueRiduri, &ovActorBlueRiduri::Make);
    RegisterBodyKind(ovActorFactory::c_NameSharkGuy, &ovActorSharkGuy::Make);
    RegisterBodyKind(ovActorFactory::c_NameMech, &ovActorMech::Make);
    RegisterBodyKind(ovActorFactory::c_NameRiduri2, &ovActorRiduri2::Make);
    RegisterBodyKind(ovActorFactory::c_NameRottermite, &ovActorRottermite::Make);
    RegisterBodyKind(ovActorFactory::c_NameVovudedo, &ovActorVovudedo::Make);
    RegisterBodyKind(ovActorFactory::c_NameMulkoran, &ovActorMulkoran::Make);
    RegisterBodyKind(ovActorFactory::c_NameQueen, &ovActorQueen::Make);
    RegisterBodyKind(ovActorFactory::c_NameMutant, &ovActorMutant::Make);
    RegisterBodyKind(ovActorFactory::c_NameZazadi, &ovActorZazadi::Make);
    // This Make returns a newly allocated body that is constructed but not yet in play; its gun,
    // hover clip and sound wait for Initialise.
    RegisterBodyKind(ovActorFactory::c_NameKelortian, &ovActorKelortian::Make);
    RegisterBodyKind(ovActorFactory::c_NameRuvazuva, &ovActorRuvazuva::Make);
    RegisterBodyKind(ovActorFactory::c_NameVivizore, &ovActorVivizore2::Make);
    RegisterBodyKind(ovActorFactory::c_NameDezuzuz, &ovActorDezuzuz::Make);
    RegisterBodyKind(ovActorFactory::c_NameZivuvodTall, &ovActorZivuvodTall::Make);
    RegisterBodyKind(ovActorFactory::c_NameZivuvodShort, &ovActorZivuvodShort::Make);
    RegisterBodyKind(ovActorFactory::c_NameDezev, &ovActorDezev::Make);
}
