/*
 * Supplies the numbers, names and sounds that turn the shared brother body into this one, and adds
 * two small behaviours to it. Each readiness question first refreshes the gun's aim, and an ambush
 * is always a leap.
 */
#include "game/bosses/zivuvod/OV_ActorZivuvodShort.h"

#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/commands/OV_AmbushAlert.h"
#include "game/creatures/OV_CreatureDB.h"

namespace
{

constexpr float c_zivuvodShortSpray = 0.20944f;

} // namespace

// The values are matched to the fields by position alone, so an entry added or moved here shifts
// all that follow. The 4 agrees with the four filled attack entries, whose indices are the attack
// styles 0 to 3.
const ovZivuvodBrotherValues ovActorZivuvodShort::c_values = {
    "AnimProto_ZivuvodShort",
    "AnimSourceSet_ZivuvodShort",
    mlVector3D(0.3f, 0.0f, 0.3f),
    23,
    9,
    ovSoundList::Zivuvod_Short_Attack,
    ovSoundList::Zivuvod_Short_Hurt,
    ovSoundList::Zivuvod_Short_Die,
    4,
    {{false, &ovCreatureDB::c_animName_SHOOTLOOPC, 2, 0.01f, 0.0f, 0.0f},
     {false, &ovCreatureDB::c_animName_SHOOTLOOPB, 2, 0.01f, 0.2f, 0.0f},
     {true, &ovCreatureDB::c_animName_SHOOTLOOPB, 3, 0.0f, 0.0f, c_zivuvodShortSpray},
     {true, &ovCreatureDB::c_animName_SHOOTLOOPA, 3, 0.0f, 0.0f, c_zivuvodShortSpray}},
    5.5f,
    0.5f,
    ovSoundList::Alien_Shoe_Step,
    {0.46f, 0.96f},
    12.0f,
    {0.43f, 0.54f},
    7.0f,
};

ovActorZivuvodShort::ovActorZivuvodShort() : ovActorZivuvodBrother(c_values) {}

bool ovActorZivuvodShort::IsAttackReady(int attack)
{
    if (GetAttack(attack) != nullptr)
        GetTarget()->CopyTargetInto(0, GetAttackGun(attack)->GetAimControl());
    return ovActorZivuvodBrother::IsAttackReady(attack);
}

void ovActorZivuvodShort::StartAmbush(bool left)
{
    // A request made while the ambush is not ready is dropped, not kept for later.
    if (IsAmbushReady(left))
        GetLeap(left)->Start(GetGlobalSpeedScale());
}
