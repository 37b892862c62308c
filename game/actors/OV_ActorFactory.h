#pragma once
// The actor class names a level's actor-pool file may use, in the order the factory tests them.

#include "support/KSW_String.h"

class ovActorFactory
{
public:
    ovActorFactory() = delete;

    static constexpr int c_nameCount = 32;

    static const kswString c_NameRiduri2;
    static const kswString c_NameMulkoran;
    static const kswString c_NameZoror;
    static const kswString c_NameRedZoror;
    static const kswString c_NameRuvazuva;
    static const kswString c_NameVivizore;
    static const kswString c_NameKelortian;
    static const kswString c_NameMech;
    static const kswString c_NameVovudedo;
    static const kswString c_NameQueen;
    static const kswString c_NameMutant;
    static const kswString c_NameZazadi;
    static const kswString c_NameRottermite;
    static const kswString c_NameDezuzuz;
    static const kswString c_NameSkrag;
    static const kswString c_NameRottermiteBlack;
    static const kswString c_NameZevodivivu;
    static const kswString c_NameDrepp;
    static const kswString c_NameEnthoran;
    static const kswString c_NameBlueRiduri;
    static const kswString c_NameShnoova;
    static const kswString c_NameHoverDroid;
    static const kswString c_NamePlantGuy;
    static const kswString c_NameSharkGuy;
    static const kswString c_NameZudured;
    static const kswString c_NameCornFace;
    static const kswString c_NameDogPoop;
    static const kswString c_NameZivuvodFat;
    static const kswString c_NameZivuvodTall;
    static const kswString c_NameZivuvodShort;
    static const kswString c_NameBrainoid;
    static const kswString c_NameDezev;

    // The position of the name in the table (exact match, case included), or -1.
    static int FindName(const kswString& name);
};
