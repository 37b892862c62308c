/*
 * Turns a class name into a new actor body in two steps: the name must be one of the 32 in a fixed
 * table, and a maker function must have been registered for it. Registration comes first, and
 * lookups and creation then read the same static registry. A name outside the table can never gain
 * a maker, so both cases look alike to a caller that asks for one. Only creation treats a missing
 * maker as fatal; the queries answer false or null.
 */
#include "game/actors/OV_ActorFactory.h"

#include "support/KSW_Fatal.h"

// constinit has the registry initialised at compile time, so it is ready before any start-up code
// runs. Its capacity equals the number of table names, and RegisterMaker keeps at most one entry
// per name, so it has room for all of them.
constinit ovClassRegistry<ovActorFactory::Maker, ovActorFactory::c_nameCount> ovActorFactory::s_makers;

const kswString ovActorFactory::c_NameRiduri2 = "ovActorRiduri2";
const kswString ovActorFactory::c_NameMulkoran = "ovActorMulkoran";
const kswString ovActorFactory::c_NameZoror = "ovActorZoror";
const kswString ovActorFactory::c_NameRedZoror = "ovActorRedZoror";
const kswString ovActorFactory::c_NameRuvazuva = "ovActorRuvazuva";
const kswString ovActorFactory::c_NameVivizore = "ovActorVivizore";
const kswString ovActorFactory::c_NameKelortian = "ovActorKelortian";
const kswString ovActorFactory::c_NameMech = "ovActorMech";
const kswString ovActorFactory::c_NameVovudedo = "ovActorVovudedo";
const kswString ovActorFactory::c_NameQueen = "ovActorQueen";
const kswString ovActorFactory::c_NameMutant = "ovActorMutant";
const kswString ovActorFactory::c_NameZazadi = "ovActorZazadi";
const kswString ovActorFactory::c_NameRottermite = "ovActorRottermite";
const kswString ovActorFactory::c_NameDezuzuz = "ovActorDezuzuz";
const kswString ovActorFactory::c_NameSkrag = "ovActorSkrag";
const kswString ovActorFactory::c_NameRottermiteBlack = "ovActorRottermiteBlack";
const kswString ovActorFactory::c_NameZevodivivu = "ovActorZevodivivu";
const kswString ovActorFactory::c_NameDrepp = "ovActorDrepp";
const kswString ovActorFactory::c_NameEnthoran = "ovActorEnthoran";
const kswString ovActorFactory::c_NameBlueRiduri = "ovActorBlueRiduri";
const kswString ovActorFactory::c_NameShnoova = "ovActorShnoova";
const kswString ovActorFactory::c_NameHoverDroid = "ovActorHoverDroid";
const kswString ovActorFactory::c_NamePlantGuy = "ovActorPlantGuy";
const kswString ovActorFactory::c_NameSharkGuy = "ovActorSharkGuy";
const kswString ovActorFactory::c_NameZudured = "ovActorZudured";
const kswString ovActorFactory::c_NameCornFace = "ovActorCornFace";
const kswString ovActorFactory::c_NameDogPoop = "ovActorDogPoop";
const kswString ovActorFactory::c_NameZivuvodFat = "ovActorZivuvodFat";
const kswString ovActorFactory::c_NameZivuvodTall = "ovActorZivuvodTall";
const kswString ovActorFactory::c_NameZivuvodShort = "ovActorZivuvodShort";
const kswString ovActorFactory::c_NameBrainoid = "ovActorBrainoid";
const kswString ovActorFactory::c_NameDezev = "ovActorDezev";

namespace
{

// The table in test order.
const kswString* const c_names[ovActorFactory::c_nameCount] = {
    &ovActorFactory::c_NameRiduri2,     &ovActorFactory::c_NameMulkoran,
    &ovActorFactory::c_NameZoror,       &ovActorFactory::c_NameRedZoror,
    &ovActorFactory::c_NameRuvazuva,    &ovActorFactory::c_NameVivizore,
    &ovActorFactory::c_NameKelortian,   &ovActorFactory::c_NameMech,
    &ovActorFactory::c_NameVovudedo,    &ovActorFactory::c_NameQueen,
    &ovActorFactory::c_NameMutant,      &ovActorFactory::c_NameZazadi,
    &ovActorFactory::c_NameRottermite,  &ovActorFactory::c_NameDezuzuz,
    &ovActorFactory::c_NameSkrag,       &ovActorFactory::c_NameRottermiteBlack,
    &ovActorFactory::c_NameZevodivivu,  &ovActorFactory::c_NameDrepp,
    &ovActorFactory::c_NameEnthoran,    &ovActorFactory::c_NameBlueRiduri,
    &ovActorFactory::c_NameShnoova,     &ovActorFactory::c_NameHoverDroid,
    &ovActorFactory::c_NamePlantGuy,    &ovActorFactory::c_NameSharkGuy,
    &ovActorFactory::c_NameZudured,     &ovActorFactory::c_NameCornFace,
    &ovActorFactory::c_NameDogPoop,     &ovActorFactory::c_NameZivuvodFat,
    &ovActorFactory::c_NameZivuvodTall, &ovActorFactory::c_NameZivuvodShort,
    &ovActorFactory::c_NameBrainoid,    &ovActorFactory::c_NameDezev,
};

} // namespace

int ovActorFactory::FindName(const kswString& name)
{
    // The search is linear, so position 0 is tested first: "ovActorRiduri2" gives 0,
    // "ovActorZoror" gives 2 and "ovActorDezev" gives 31.
    for (int i = 0; i < c_nameCount; ++i)
        if (*c_names[i] == name)
            return i;
    return -1;
}

bool ovActorFactory::RegisterMaker(const kswString& name, Maker maker)
{
    int row = FindName(name);
    if (row < 0)
        return false;
    // The old entry goes first, so registering a name twice replaces its maker instead of adding a
    // second entry.
    if (const auto* held = s_makers.FindName(name.c_str()))
        s_makers.Remove(held);
    // The key is the table's own string, which lives as long as the program; the caller's name may
    // be a temporary. With a null maker nothing is added, and the removal above is the whole
    // effect.
    if (maker != nullptr)
        s_makers.Register(c_names[row]->c_str(), nullptr, maker);
    return true;
}

bool ovActorFactory::HasMaker(const kswString& name)
{
    return FindMaker(name) != nullptr;
}

ovActorFactory::Maker ovActorFactory::FindMaker(const kswString& name)
{
    // The registry is asked only for names in the table; any other name gives null without a
    // registry search.
    const auto* entry = FindName(name) >= 0 ? s_makers.FindName(name.c_str()) : nullptr;
    return entry != nullptr ? entry->m_maker : nullptr;
}

ovActorBase* ovActorFactory::NewOVActor(kswString name)
{
    const auto* entry = FindName(name) >= 0 ? s_makers.FindName(name.c_str()) : nullptr;
    // An unknown name and a known name without a maker both end here, since entry is null for
    // either. Callers that must survive a bad name ask HasMaker first, as the actor pool does when
    // damage is not fatal.
    if (entry == nullptr)
        KSW_FATAL("ovActorFactory::NewOVActor unknown ovActorBase name %s\n", name.c_str());
    return entry->m_maker();
}
