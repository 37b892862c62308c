#pragma once
// What the Dezev's green, carona and fire-ball shots share: the weapons' firing step, starting a flash on a free
// sprite, and the counts of each kind's shots and hits that an arena's run writes to its trace.

#include "support/ML_Vector.h"

#include <cstdint>
#include <string>

class ovProjectileWeaponBase;
class ovSpriteBehaviour_GenericFlash;
class ovWeaponFireRequestBase;

// The hit kind of a world contact that shows no impact.
inline constexpr uint32_t c_ovDezevSilentHitKind = 2048u;

enum ovDezevShot : int32_t
{
    ovDezevShot_Green = 0,
    ovDezevShot_Carona = 1,
    ovDezevShot_Firey = 2,
    ovDezevShot_Count = 3,
};

struct ovDezevShotCounts
{
    int32_t m_shots = 0;
    int32_t m_creatureHits = 0;
    int32_t m_wallHits = 0;
};

// The shared firing step, the traits told of every shot (held or not), then the request's projectile
// set up at the muzzle and taken off the request; false when the step refused or it held none.
bool ovDezevFireProjectile(ovProjectileWeaponBase& weapon, ovWeaponFireRequestBase* request);

// The flash begun on a free sprite at the position; nothing when none is free.
void ovDezevBeginFlash(ovSpriteBehaviour_GenericFlash& flash, const mlVector3D& position);

void ovDezevCountShot(ovDezevShot kind);
void ovDezevCountHit(ovDezevShot kind, bool creature);
const ovDezevShotCounts& ovDezevGetShotCounts(ovDezevShot kind);
void ovDezevResetShotCounts();
// "Dezev green shots 3 creature hits 1 wall hits 2" (or "carona"); the fire balls' wall hits are the
// shockwaves they started: "Dezev firey shots 3 creature hits 1 shockwaves 2".
std::string ovDezevShotTraceLine(ovDezevShot kind);
