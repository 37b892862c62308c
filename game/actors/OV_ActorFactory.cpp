#include "game/actors/OV_ActorFactory.h"

#include "support/KSW_Fatal.h"

ovActorFactory::Maker ovActorFactory::s_makers[c_nameCount] = {};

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

int ovActorFactory::FindName(const kswString& name)
{
    const kswString* const names[c_nameCount] = {
        &c_NameRiduri2,         &c_NameMulkoran,   &c_NameZoror,      &c_NameRedZoror,    &c_NameRuvazuva,
        &c_NameVivizore,        &c_NameKelortian,  &c_NameMech,       &c_NameVovudedo,    &c_NameQueen,
        &c_NameMutant,          &c_NameZazadi,     &c_NameRottermite, &c_NameDezuzuz,     &c_NameSkrag,
        &c_NameRottermiteBlack, &c_NameZevodivivu, &c_NameDrepp,      &c_NameEnthoran,    &c_NameBlueRiduri,
        &c_NameShnoova,         &c_NameHoverDroid, &c_NamePlantGuy,   &c_NameSharkGuy,    &c_NameZudured,
        &c_NameCornFace,        &c_NameDogPoop,    &c_NameZivuvodFat, &c_NameZivuvodTall, &c_NameZivuvodShort,
        &c_NameBrainoid,        &c_NameDezev,
    };
    for (int i = 0; i < c_nameCount; ++i)
        if (*names[i] == name)
            return i;
    return -1;
}

bool ovActorFactory::RegisterMaker(const kswString& name, Maker maker)
{
    int row = FindName(name);
    if (row < 0)
        return false;
    s_makers[row] = maker;
    return true;
}

bool ovActorFactory::HasMaker(const kswString& name)
{
    int row = FindName(name);
    return row >= 0 && s_makers[row] != nullptr;
}

ovActorBase* ovActorFactory::NewOVActor(kswString name)
{
    int row = FindName(name);
    if (row < 0 || s_makers[row] == nullptr)
        KSW_FATAL("ovActorFactory::NewOVActor unknown ovActorBase name %s\n", name.c_str());
    return s_makers[row]();
}
