#pragma once
// Makes actor bodies by class name, as a level's actor-pool file names them. The table holds the
// class names in the order the factory tests them; each actor class registers its row's maker from
// its own folder, and a row without a maker counts as an unknown name.

#include "game/core/OV_ClassRegistry.h"

#include "support/KSW_String.h"

class ovActorBase;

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

    // Makes one fully built body, not in play; the caller owns it.
    using Maker = ovActorBase* (*)();

    // The position of the name in the table (exact match, case included), or -1.
    static int FindName(const kswString& name);
    // Gives the name's row its maker (null takes it away again); false for a name not in the table.
    static bool RegisterMaker(const kswString& name, Maker maker);
    // Whether the name's row has a maker.
    static bool HasMaker(const kswString& name);
    // The name's maker, or null.
    static Maker FindMaker(const kswString& name);
    // A new body of the name's class; null only when the allocation fails. Fatal for a name not in
    // the table or without a maker: "ovActorFactory::NewOVActor unknown ovActorBase name %s\n".
    static ovActorBase* NewOVActor(kswString name);

private:
    // The rows that have a maker, under their table names.
    static ovClassRegistry<Maker, c_nameCount> s_makers;
};
