/*
 * Maps sound ids to tone names, volume and pitch range, and loads and unloads a level's tone
 * libraries in batches. SetAllSoundProperties fills the table from the soundlst file, and the
 * getters read it until DestroyAllSoundProperties frees it. LoadSoundLevel reads up to 10 batches
 * for a level, and repeated LoadNextBatch calls then apply them one by one to a stack of at most
 * 40 libraries. The state is static and shared, so the calls have to come in that order. Damaged
 * data is fatal or, when kswDamageIsFatal says otherwise, refused with a false result.
 */
#include "game/sound/OV_SoundList.h"

#include "game/core/OV_MetaGameTransientData.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/sound/OV_LoopingSoundPlayer.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/sound/OV_SoundSystem3.h"

#include "sound/CT3_AudioDevice.h"
#include "sound/CT3_ToneLibrary.h"

#include "files/HR_FileStream.h"
#include "files/HR_Serialiser.h"

#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

// Read from the configuration at each call. With sound off no library is created or loaded, but
// the lists are still read and the batch counters still move.
bool ovIsSoundEnabled()
{
    return shConfiguration().m_enableCantor;
}

namespace
{

// A row's position in c_idNames is its sound id, so a row added, removed or moved here has to be
// matched in soundIDlist.
struct IdName
{
    // Has to equal the block name in the soundlst file exactly, including case.
    const char* name;
    // Flags added together, so 34 is bits 32 and 2. Nothing here interprets them; GetClassBits
    // hands them to callers.
    uint32_t classBits;
};

// Every id's name and class bits, in id order.
const IdName c_idNames[ovSoundList::c_idCount] = {
    {"None", 0},
    {"Rocket_Explode", 2},
    {"Ruvazuva_Weapon_Homing", 34},
    {"Pea_Fire", 2},
    {"Pea_Fire_FullPower", 2},
    {"Pea_Explode", 2},
    {"Cone_Fire", 2},
    {"Homing_Attack", 2},
    {"Homing_FullPower", 2},
    {"Reload_Generic", 2},
    {"Spread_Weapon", 2},
    {"Spread_Weapon_FullPower", 2},
    {"Zidoder_Weapon", 2},
    {"AreaEffect_Fire", 2},
    {"AreaEffect_FullPower", 2},
    {"AreaEffect_Explode", 2},
    {"Zidoder_PowerUp", 34},
    {"Zidoder_Power_Up_Complete", 2},
    {"Zidoder_Targeting", 34},
    {"Red_LockOn", 2},
    {"FlameThrower", 34},
    {"Explosion_Misc", 2},
    {"Explosion_SciFi", 2},
    {"Explosion13", 2},
    {"Teleport_No_Gun", 2},
    {"Teleport_With_Gun", 2},
    {"Teleporter", 2},
    {"Teleport_Flash", 2},
    {"Gib_Metal", 2},
    {"Gib_Plastic", 2},
    {"Gib_Aluminium", 2},
    {"Gib_Flat", 2},
    {"Boxes_Explode_Cardboard", 2},
    {"Quin_Die", 1},
    {"Quin_WeaponPickup", 1},
    {"Quin_HealthPickup", 1},
    {"Wyck_Die", 1},
    {"Wyck_WeaponPickup", 1},
    {"Wyck_HealthPickup", 1},
    {"Pickup_Health", 2},
    {"Pickup_Weapon", 2},
    {"Pickup_Pop", 2},
    {"Pickup_Pop_All", 2},
    {"Riduri_Hurt", 2},
    {"Riduri_Die", 2},
    {"Riduri_Idle", 2},
    {"Riduri_Attack", 2},
    {"Riduri_Fire", 2},
    {"Riduri_Walk", 2},
    {"Riduri_Fall", 2},
    {"Blue_Riduri_Hit", 2},
    {"Blue_Riduri_Surprise", 2},
    {"Blue_Riduri_Idle", 2},
    {"Blue_Riduri_Weapon", 2},
    {"Corn_Idle", 2},
    {"Corn_Hurt", 2},
    {"Corn_Attack", 2},
    {"Corn_Weapon", 2},
    {"Zevodivivu_Throw", 2},
    {"Zevodivivu_Bowl", 2},
    {"Zevodivivu_Grenade", 2},
    {"Zevodivivu_Die", 2},
    {"Zevodivivu_Alert", 2},
    {"Zevodivivu_Hurt", 2},
    {"Zevodivivu_Fall", 2},
    {"Mulkoran_Hurt", 2},
    {"Mulkoran_Die", 2},
    {"Mulkoran_Fall", 2},
    {"Mulkoran_Bat", 2},
    {"Mulkoran_Bat_Impact", 2},
    {"Zoror_Die", 2},
    {"Zoror_Giggle", 2},
    {"Zoror_BigExplode", 2},
    {"Zoror_BombBeep", 2},
    {"Zoror_Yell", 2},
    {"Zoror_AnticYell", 2},
    {"Vovudedo_Shot", 2},
    {"Vovudedo_Rescued", 2},
    {"Vovudedo_Die", 2},
    {"Ruvazuva_Hurt", 2},
    {"Ruvazuva_Die", 2},
    {"Ruvazuva_Fire1", 2},
    {"Ruvazuva_Fire2", 2},
    {"Ruvazuva_Angry1", 2},
    {"Ruvazuva_Angry2", 2},
    {"Ruvazuva_Angry3", 2},
    {"Ruvazuva_Engage", 2},
    {"Ruvazuva_Patrol", 34},
    {"Ruvazuva_Fall", 2},
    {"Ruvazuva_Taunt", 2},
    {"Ruvazuva_Weapon_Explode", 2},
    {"Ruvazuva_Shield", 34},
    {"Ruvazuva_Shield_Impact", 2},
    {"Enthoran_Attack", 2},
    {"Enthoran_Hurt", 2},
    {"Enthoran_Fly", 2},
    {"Vivizore_Die", 2},
    {"Vivizore_Walk", 34},
    {"Vivizore_Active", 34},
    {"Vivizore_Scream1", 2},
    {"Vivizore_Hatch", 2},
    {"Vivizore_Gibs", 2},
    {"Drepp_Fly", 50},
    {"Drepp_Hit", 2},
    {"Drepp_Die", 2},
    {"Drepp_Attack", 2},
    {"Drepp_Attack_Hit", 2},
    {"Brainoid_Step", 2},
    {"Brainoid_Mutter", 34},
    {"Brainoid_Hit", 2},
    {"Brainoid_Die", 2},
    {"Dezuzuz_Die", 2},
    {"Dezuzuz_Walk", 2},
    {"Dezuzuz_Hurt", 2},
    {"Dezuzuz_Attack", 50},
    {"Dezuzuz_AttackEnd", 2},
    {"Dezuzuz_AttackBoth", 50},
    {"Dezuzuz_AttackEndBoth", 2},
    {"Dezuzuz_Alert", 2},
    {"Mech_Damage1", 2},
    {"Mech_Damage2", 2},
    {"Mech_Walk", 2},
    {"Mech_Walk2", 2},
    {"Mech_Leap", 2},
    {"Mech_Stomp", 2},
    {"Mech_LegLift", 2},
    {"Mech_BlasterFire1", 34},
    {"Mech_BlasterFire2", 34},
    {"Mech_SuperCannonFire", 2},
    {"Mech_BlasterHit", 2},
    {"Mech_Jerk", 2},
    {"Mech_SwivelLoop", 34},
    {"Mech_Explosion", 2},
    {"Mech_FinalExplosion", 2},
    {"Rottermite_Hurt", 2},
    {"Rottermite_Die", 2},
    {"Rottermite_Leap", 2},
    {"Rottermite_FlameBreath", 2},
    {"Rottermite_Egg_Shake", 2},
    {"Schnoova_Hit", 2},
    {"Schnoova_Die", 2},
    {"Schnoova_Gun", 2},
    {"Schnoova_Idle", 2},
    {"HoverDroid_Hover", 34},
    {"HoverDroid_Wait", 2},
    {"HoverDroid_Gun", 2},
    {"HoverDroid_Turn", 34},
    {"HoverDroid_Shield", 34},
    {"HoverDroid_ShieldImpact", 2},
    {"SharkGuy_Gun", 2},
    {"SharkGuy_Gun_Volley", 34},
    {"SharkGuy_Gun_Volley_End", 2},
    {"SharkGuy_Attack", 2},
    {"SharkGuy_Hurt", 2},
    {"SharkGuy_Idle", 2},
    {"SharkGuy_Die", 2},
    {"DogPoo_Attack", 2},
    {"DogPoo_Surprise", 2},
    {"DogPoo_Idle", 2},
    {"DogPoo_Hurt", 2},
    {"DogPoo_Weapon", 2},
    {"Zudured_Harpoon", 2},
    {"Zudured_Harpoon_Volley", 34},
    {"Zudured_Harpoon_Volley_End", 2},
    {"Zudured_Attack", 2},
    {"Zudured_Idle", 2},
    {"Zudured_Die", 2},
    {"Zivuvod_Short_Attack", 2},
    {"Zivuvod_Short_Hurt", 2},
    {"Zivuvod_Short_Die", 2},
    {"Zivuvod_Tall_Attack", 2},
    {"Zivuvod_Tall_Hurt", 2},
    {"Zivuvod_Tall_Die", 2},
    {"Zivuvod_Tall_Weapon_Attack", 2},
    {"Zivuvod_Short_Weapon_Attack", 2},
    {"Zivuvod_Weapon_Sustain", 34},
    {"PlantGuy_Gun_Volley", 2},
    {"PlantGuy_Gun_Volley_End", 2},
    {"Kelortian_Hover", 34},
    {"Kelortian_Die", 2},
    {"Kelortian_Bomb_Drop", 2},
    {"Kelortian_Bomb_Explode", 2},
    {"Kelortian_Attack", 2},
    {"Kelortian_Explode", 2},
    {"Skrag_Move", 34},
    {"Skrag_Scream", 2},
    {"Mutant_Laser", 34},
    {"Mutant_Laser_Attack", 2},
    {"Mutant_Thump", 2},
    {"Spit_Fall", 2},
    {"Mutant_RoarA", 2},
    {"Mutant_RoarB", 2},
    {"Mutant_RoarC", 2},
    {"Door_Slam", 2},
    {"Vuzado_Weapon_Attack", 2},
    {"Vuzado_Weapon_Sustain", 34},
    {"Vuzado_Glow", 34},
    {"ComputerExplode", 2},
    {"SparkLoop", 34},
    {"GumballsBouncing", 2},
    {"FilingCabinetHit", 2},
    {"BarrelExplodeBig", 2},
    {"BarrelExplodeSmall", 2},
    {"SpeakerExplode", 2},
    {"LampHit", 2},
    {"GrokksOfficeFan", 34},
    {"UI_Select", 6},
    {"UI_Navigate", 6},
    {"UI_Cancel", 6},
    {"UI_Invalid", 6},
    {"UI_Slider", 6},
    {"UI_DialogueTest", 5},
    {"Footstep_Concrete", 2},
    {"Footstep_Steel", 2},
    {"Footstep_Water", 2},
    {"Walk_Carpet", 2},
    {"Footstep_Goop", 2},
    {"Footstep_Gravel", 2},
    {"Footstep_Wood", 2},
    {"Alien_Boot_Step", 2},
    {"Alien_Spongey_Step", 2},
    {"Alien_Shoe_Step", 2},
    {"Alien_Clump_Step", 2},
    {"Breaking_Glass", 2},
    {"Breaking_Wood", 2},
    {"Breaking_Metal", 2},
    {"GoopSplat", 2},
    {"GoopExplode", 2},
    {"GoopExplode2", 2},
    {"GoopExplode_Pop", 2},
    {"Death_Fire", 2},
    {"Barrier_Hum", 34},
    {"Barrier_Off", 2},
    {"Barrier_Smash_Plastic", 2},
    {"Crate_Door", 2},
    {"Warehouse_Door", 2},
    {"Office_Door", 2},
    {"ZuvizGun_PutDown", 2},
    {"Carpark_Ambience1", 50},
    {"Carpark_Ambience2", 18},
    {"Steam_Jet", 50},
    {"Elevator", 50},
    {"Suspension_bounce", 2},
    {"Car_Explode", 2},
    {"Rain", 50},
    {"Rain_on_glass", 50},
    {"Helicopter", 50},
    {"Queen_Howl", 2},
    {"Queen_Death_Howl", 1},
    {"Queen_Bark", 2},
    {"Queen_FlameBreath", 2},
    {"Queen_GroanShort", 2},
    {"Queen_GroanLong", 2},
    {"Queen_Tentacle_Attack", 2},
    {"TyreFire", 2},
    {"Queen_Tentacle_Explode", 2},
    {"Minigun_Fire", 2},
    {"Minigun_Warning", 2},
    {"Elevator_Open", 10},
    {"Lift_ButtonPress", 2},
    {"Door_Access", 10},
    {"Door_Access_Compute", 42},
    {"Sirens", 18},
    {"Streets_Fire", 50},
    {"Hydrant", 50},
    {"Bridge_Collapse", 2},
    {"Train_Move", 34},
    {"Train_Stop", 2},
    {"Train_Start", 2},
    {"ComputerRoom_Ambience1", 50},
    {"ComputerRoom_Ambience2", 50},
    {"Industrial_Computer", 50},
    {"Industrial_Computer2", 50},
    {"Door_Automatic_Small", 2},
    {"Ponds_Announce", 50},
    {"Nuclear_Machine", 42},
    {"Typing", 42},
    {"Videogame", 42},
    {"Splash", 10},
    {"Reactor_Bubbling", 50},
    {"Reactor_Hum", 50},
    {"Mutant_Arm", 10},
    {"Cave_Stream", 50},
    {"Cave_Water_Trickle", 50},
    {"Door_Automatic_Large", 2},
    {"Cave_Steam", 50},
    {"Waterfall", 50},
    {"Alienship_Beam", 2},
    {"LTD_DoorOpen", 10},
    {"LTD_DoorClose", 10},
    {"LTD_Drive", 42},
    {"LTD_SkidStop", 10},
    {"Quin_Door_08", 9},
    {"Quin_Door_09", 9},
    {"Quin_Door_10", 9},
    {"Quin_Door_11", 9},
    {"Quin_Door_13", 9},
    {"Quin_Door_16", 9},
    {"Quin_Door_17", 9},
    {"Quin_Door_18", 9},
    {"Quin_Door_19", 9},
    {"Wyck_Door_07", 9},
    {"Wyck_Door_08", 9},
    {"Wyck_Door_09", 9},
    {"Wyck_Door_10", 9},
    {"Wyck_Door_11", 9},
    {"Wyck_Door_14", 9},
    {"Wyck_Door_16", 9},
    {"Wyck_Door_18", 9},
    {"Quin_Train_Success", 9},
    {"Wyck_Train_Success", 9},
    {"Vos_Train_Fail", 9},
    {"Vos_Train_SectorA", 9},
    {"Vos_Train_SectorB", 9},
    {"Vos_Train_SectorC", 9},
    {"Vos_Train_SectorD", 9},
    {"Vos_Train_SectorE", 9},
    {"Vos_Train_SectorF", 9},
    {"Vos_Weapon_Upgrade", 9},
    {"Vos_Weapon_UpgradeMax", 9},
    {"Scene_Change", 11},
    {"Zuviz_Hum", 41},
    {"Zuviz_Dock_16", 9},
    {"Quin_Dock_01", 9},
    {"Zuviz_Dock_01", 9},
    {"Quin_Dock_02", 9},
    {"Zuviz_Dock_02", 9},
    {"Quin_Dock_03", 9},
    {"Quin_Dock_04", 9},
    {"Zuviz_Dock_03", 9},
    {"Zuviz_Dock_04", 9},
    {"Quin_Dock_06", 9},
    {"Wyck_Dock_01", 9},
    {"Zuviz_Dock_05", 9},
    {"Wyck_Dock_02", 9},
    {"Wyck_Dock_03", 9},
    {"Zuviz_Dock_06", 9},
    {"Zuviz_Dock_07", 9},
    {"Wyck_Dock_05", 9},
    {"Wyck_Dock_06", 9},
    {"Zuviz_Breathing", 41},
    {"Zuviz_Dock_08", 9},
    {"Quin_Dock_07", 9},
    {"Zuviz_Dock_09", 9},
    {"Quin_Dock_08", 9},
    {"Zuviz_Dock_10", 9},
    {"Wyck_Dock_07", 9},
    {"Wyck_Dock_08", 9},
    {"Mech_Arise", 10},
    {"Quin_Dock_09", 9},
    {"Quin_Dock_10", 9},
    {"Zuviz_Dock_11", 9},
    {"Quin_Dock_11", 9},
    {"Wyck_Dock_09", 9},
    {"Wyck_Dock_10", 9},
    {"Zuviz_Dock_12", 9},
    {"Zuviz_Dock_13", 9},
    {"Quin_Dock_12", 9},
    {"Quin_Dock_13", 9},
    {"Zuviz_Dock_14", 9},
    {"Wyck_Dock_11a", 9},
    {"Wyck_Dock_11b", 9},
    {"Wyck_Dock_11c", 9},
    {"Zuviz_Dock_15", 9},
    {"Wyck_Nuke_01", 9},
    {"Quin_Nuke_01", 9},
    {"Wyck_Nuke_02", 9},
    {"Quin_Nuke_02", 9},
    {"Wyck_Nuke_03", 9},
    {"Wyck_Nuke_04", 9},
    {"Quin_Nuke_03", 9},
    {"Wyck_Nuke_05", 9},
    {"Quin_Nuke_04", 9},
    {"Quin_Nuke_05", 9},
    {"Wyck_Nuke_06", 9},
    {"Quin_Nuke_06", 9},
    {"Quin_Nuke_07", 9},
    {"Wyck_Nuke_07", 9},
    {"Quin_Nuke_08", 9},
    {"Quin_Nuke_09", 9},
    {"Ralph_Nuke_01", 9},
    {"Quin_Nuke_10", 9},
    {"Quin_Nuke_11", 9},
    {"Denar_Nuke_01", 9},
    {"Quin_Nuke_23", 9},
    {"Glignar_Nuke_01", 9},
    {"Quin_Nuke_12", 9},
    {"Wyck_Nuke_08", 9},
    {"Ralph_Nuke_02", 9},
    {"Wyck_Nuke_09", 9},
    {"Wyck_Nuke_10", 9},
    {"Wyck_Nuke_19", 9},
    {"Wyck_Nuke_11", 9},
    {"Quin_Nuke_13", 9},
    {"Quin_Nuke_14", 9},
    {"Wyck_Nuke_20", 9},
    {"Quin_Nuke_15", 9},
    {"Quin_Nuke_16", 9},
    {"Quin_Nuke_17", 9},
    {"Quin_Nuke_18", 9},
    {"Wyck_Nuke_12", 9},
    {"Wyck_Nuke_13", 9},
    {"Quin_Nuke_19", 9},
    {"Wyck_Nuke_14", 9},
    {"Quin_Nuke_20", 9},
    {"Wyck_Nuke_15", 9},
    {"Wyck_Nuke_16", 9},
    {"Wyck_Nuke_17", 9},
    {"Quin_Nuke_21", 9},
    {"Quin_Nuke_22", 9},
    {"Wyck_Nuke_18", 9},
    {"Wyck_Glob_01", 9},
    {"Quin_Glob_01", 9},
    {"Wyck_Glob_02", 9},
    {"Wyck_Glob_03", 9},
    {"Quin_Glob_02", 9},
    {"Quin_Glob_03", 9},
    {"Quin_Glob_04", 9},
    {"Girl_Glob_01", 9},
    {"Wyck_Glob_04", 9},
    {"Quin_Glob_05", 9},
    {"Wyck_Glob_05", 9},
    {"Quin_Glob_06", 9},
    {"Wyck_Glob_06", 9},
    {"Boy_Glob_01", 9},
    {"Wyck_Glob_07", 9},
    {"Quin_Glob_07", 9},
    {"Wyck_Glob_08", 9},
    {"Quin_Glob_08", 9},
    {"Wyck_Glob_09", 9},
    {"Quin_Glob_09", 9},
    {"Quin_Glob_24", 9},
    {"Wyck_Glob_24", 9},
    {"Wyck_Glob_25", 9},
    {"Quin_Glob_25", 9},
    {"Quin_Glob_10", 9},
    {"Wyck_Glob_10", 9},
    {"Quin_Glob_11", 9},
    {"Wyck_Glob_11", 9},
    {"Quin_Glob_12", 9},
    {"Quin_Glob_13", 9},
    {"Wyck_Glob_12", 9},
    {"Quin_Glob_14", 9},
    {"Wyck_Glob_13", 9},
    {"Quin_Glob_15", 9},
    {"Wyck_Glob_14", 9},
    {"Ipanema_Instrumental", 42},
    {"Ipanema_Vox", 9},
    {"Quin_Glob_16", 9},
    {"Wyck_Glob_15", 9},
    {"Quin_Glob_17", 9},
    {"Dezev_Glob_01", 9},
    {"Quin_Glob_18", 9},
    {"Dezev_Glob_02", 9},
    {"Wyck_Glob_16", 9},
    {"Quin_Glob_19", 9},
    {"Wyck_Glob_17", 9},
    {"Wyck_Glob_18", 9},
    {"Wyck_Glob_19", 9},
    {"Dezev_Glob_03", 9},
    {"Quin_Glob_20", 9},
    {"Dezev_Glob_04", 9},
    {"Quin_Glob_21", 9},
    {"Dezev_Glob_05", 9},
    {"Quin_Glob_22", 9},
    {"Wyck_Glob_20", 9},
    {"Dezev_Glob_06", 9},
    {"Wyck_Glob_21", 9},
    {"Quin_Glob_23", 9},
    {"Wyck_Glob_22", 9},
    {"Wyck_Glob_23", 9},
    {"Wyck_NY_01", 9},
    {"Dezev_NY_01", 9},
    {"Quin_NY_01", 9},
    {"Wyck_NY_02", 9},
    {"Dezev_NY_02", 9},
    {"Wyck_NY_03", 9},
    {"Quin_NY_02", 9},
    {"Quin_NY_03", 9},
    {"Shark_NY_01", 9},
    {"Wyck_NY_04", 9},
    {"Shark_NY_02", 9},
    {"Wyck_NY_05", 9},
    {"Dezev_NY_07", 9},
    {"Quin_NY_04", 9},
    {"Quin_NY_05", 9},
    {"Wyck_NY_06", 9},
    {"Dezev_NY_03", 9},
    {"Wyck_NY_07", 9},
    {"Quin_NY_07", 9},
    {"Dezev_NY_04", 9},
    {"Quin_NY_08", 9},
    {"Dezev_NY_05", 9},
    {"Dezev_NY_08", 9},
    {"Wyck_NY_08", 9},
    {"Wyck_NY_09", 9},
    {"Dezev_NY_06", 9},
    {"Quin_Ship_01", 9},
    {"Quin_Ship_02", 9},
    {"Wyck_Ship_01", 9},
    {"Wyck_Ship_03", 9},
    {"Quin_Ship_07", 9},
    {"Quin_Ship_08", 9},
    {"Wyck_Ship_07", 9},
    {"Wyck_Ship_08", 9},
    {"Quin_Ship_03", 9},
    {"Quin_Ship_04", 9},
    {"Zazadi_Ship_01", 9},
    {"Quin_Ship_05", 9},
    {"Wyck_Ship_04", 9},
    {"Zazadi_Ship_02", 9},
    {"Wyck_Ship_05", 9},
    {"Lilzazadi_Ship_01", 9},
    {"Quin_Ship_06", 9},
    {"Wyck_Ship_06", 9},
    {"Vos_Intro_01", 9},
    {"Quin_Intro_01", 9},
    {"Vos_Intro_02", 9},
    {"Wyck_Intro_01", 9},
    {"Vos_Intro_03", 9},
    {"Vos_Intro_04", 9},
    {"Quin_Intro_02", 9},
    {"Vos_Intro_05", 9},
    {"Vos_Intro_06", 9},
    {"Wyck_Intro_02", 9},
    {"Vos_Intro_07", 9},
    {"Vos_Intro_08", 9},
    {"Quin_Intro_03", 9},
    {"Wyck_Intro_03", 9},
    {"Quin_Final_01", 9},
    {"Vos_Final_01", 9},
    {"Wyck_Final_01", 9},
    {"Wyck_Final_02", 9},
    {"Quin_Final_02", 9},
    {"Quin_Final_03", 9},
    {"Wyck_Final_03", 9},
    {"Quin_Final_04", 9},
    {"Wyck_Final_04", 9},
    {"Quin_Final_05", 9},
    {"Wyck_Final_05", 9},
    {"Wyck_Final_06", 9},
    {"Quin_Final_06", 9},
    {"Vos_Final_02", 9},
    {"Quin_Final_07", 9},
    {"Wyck_Final_07", 9},
    {"Quin_Final_08", 9},
    {"Wyck_Final_08", 9},
    {"Quin_Final_09", 9},
    {"Wyck_Final_09", 9},
    {"Quin_Final_10", 9},
    {"Wyck_Final_10", 9},
    {"Max", 0},
};

// One warning for each id played without being named by the list.
bool s_unnamedWarned[ovSoundList::c_idCount];

// GetToneName returns a reference, so its "no tone" result must be an object that outlives the
// call.
const kswString c_noTone;

// A damaged list: fatal, or false while damage is not fatal.
bool Damaged(const char* message, const char* name)
{
    // The message must hold one %s for the name. The false result lets a reader refuse data with a
    // single return statement.
    if (kswDamageIsFatal())
        KSW_FATAL(message, name);
    return false;
}

} // namespace

// Each directory ends in a slash because LoadNextBatch puts the library name straight after it.
const char* const ovSoundList::c_englishSoundsDirectory = "sound/english/";
const char* const ovSoundList::c_frenchSoundsDirectory = "sound/french/";
const char* const ovSoundList::c_germanSoundsDirectory = "sound/german/";
const char* const ovSoundList::c_italianSoundsDirectory = "sound/italian/";
const char* const ovSoundList::c_spanishSoundsDirectory = "sound/spanish/";

// Owned array indexed by sound id; null before SetAllSoundProperties and after
// DestroyAllSoundProperties, which GetEntry checks.
ovSoundList::soundEntry* ovSoundList::s_soundProperties = nullptr;
// Points at one of the constants above, so it is never freed.
const char* ovSoundList::s_languageDirectory = nullptr;
// Used as a stack: slots below s_numLoadedToneLibs are taken, the rest are free. A slot's library
// object is reused by later loads instead of being made anew.
ovSoundList::toneLib ovSoundList::s_toneLibraryStack[c_toneLibraryStackSize];
// Batches in file order. A slot whose names pointer is null holds no batch and ends the sequence.
ovSoundList::toneLibBatch ovSoundList::s_toneLibBatch[c_toneLibBatchCount];
// Index of the batch the next successful LoadNextBatch call applies; LoadSoundLevel sets it back
// to 0.
int32_t ovSoundList::s_nextBatch = 0;
// Stack depth, and so also the index of the first free slot.
int32_t ovSoundList::s_numLoadedToneLibs = 0;
// Set after a batch has been applied, so that the following LoadNextBatch call is postponed even
// if the libraries are already loaded.
bool ovSoundList::s_delayOneFrame = false;

// Both English variants share one directory. A language without a case gives null, which
// SetAllSoundProperties turns into a fatal error.
const char* ovSoundList::LanguageDirectory(int language)
{
    switch (language)
    {
    case ovLanguageName_EnglishUK:
    case ovLanguageName_EnglishUSA:
        return c_englishSoundsDirectory;
    case ovLanguageName_French:
        return c_frenchSoundsDirectory;
    case ovLanguageName_German:
        return c_germanSoundsDirectory;
    case ovLanguageName_Italian:
        return c_italianSoundsDirectory;
    case ovLanguageName_Spanish:
        return c_spanishSoundsDirectory;
    default:
        return nullptr;
    }
}

// Builds the whole table from nothing. It overwrites the table, library and batch name pointers
// without freeing them, so after an earlier call DestroyAllSoundProperties has to run first.
void ovSoundList::SetAllSoundProperties()
{
    s_soundProperties = new soundEntry[c_idCount];
    // The zeroes matter: ReadSoundList takes a non-null toneNames as a duplicate, and IsNamed
    // takes a zero toneCount as unlisted. The last entry, Max, is left out here and has its fields
    // set one by one below.
    std::memset(s_soundProperties, 0, sizeof(soundEntry) * (c_idCount - 1));
    s_soundProperties[Max].toneNames = nullptr;
    s_soundProperties[Max].params = nullptr;
    s_soundProperties[Max].toneCount = 0;
    // A newly loaded list may name different sounds, so each id gets its one warning again.
    std::memset(s_unnamedWarned, 0, sizeof(s_unnamedWarned));
    ResetToneLibraries();
    SetSoundIDNames();
    LoadSoundList();
    // Chosen once here, so a language change takes effect only when this method runs again.
    s_languageDirectory = LanguageDirectory(ovTransientOptions::GetLanguage());
    if (s_languageDirectory == nullptr)
        KSW_FATAL("ovSoundList::SetAllSoundProperties() -- Invalid language");
}

// The names are borrowed from the static table, which is why DestroyAllSoundProperties doesn't
// free them.
void ovSoundList::SetSoundIDNames()
{
    for (int id = 0; id < c_idCount; ++id)
    {
        s_soundProperties[id].name = c_idNames[id].name;
        s_soundProperties[id].classBits = c_idNames[id].classBits;
    }
}

// Prefers the binary list and turns to the text one only if the binary can't be opened; having
// neither is fatal. The result of ReadSoundList isn't used, so after non-fatal damage the entries
// already filled stay available.
void ovSoundList::LoadSoundList()
{
    hrBinaryFileInputStream binary(kswString("soundlst.bt"));
    hrTextFileInputStream text(kswString("soundlst.txt"));
    hrStream* stream = nullptr;
    if (binary.Good())
        stream = &binary;
    else if (text.Good())
        stream = &text;
    else
        KSW_FATAL("ovSoundList::LoadSoundList() Can't find soundlst file!\n");
    hrSerialiser serialiser(stream);
    ReadSoundList(serialiser);
}

// Reads one record for each sound: a tone count, then a block named after the sound that holds
// four parameters and that many tone names. Returns false at the first damaged record, keeping
// what was read before it.
bool ovSoundList::ReadSoundList(hrSerialiser& s)
{
    if (!s.Good())
        return Damaged("ovSoundList::LoadSoundList() %s is damaged!\n", "the sound list");
    s.BeginBlock("SoundList");
    while (s.Good() && !s.BlockEnded())
    {
        // The count stands before the block so that the name array can be allocated before the
        // names are read.
        int32_t count = 0;
        s.Serialise(count).TextNewLine();
        // The block's name is the sound's name, so it is peeked at here and the block is opened by
        // that name further down.
        kswString name = s.PeekBlockType();
        // Leaves the loop instead of returning, so that the check after the outer block reports
        // the damage.
        if (!s.Good())
            break;
        // Uses the quiet search, because GetSoundIDFromString would make an unknown name fatal in
        // every case. A record called "None" or "Max" is refused too, since the search skips both.
        soundIDlist id = FindSoundID(name);
        if (id == None)
            return Damaged(
                "ovSoundList::GetSoundIDFromString() SoundID not found!  Check that you have the latest "
                "OV_SoundList and .h and soundlst.txt and soundlst.bt\n%s",
                name.c_str());
        soundEntry& entry = s_soundProperties[id];
        // Without this check a second record would overwrite the pointer to the first one's names
        // and lose that array.
        if (entry.toneNames != nullptr)
            return Damaged("ovSoundList::LoadSoundList() %s is named twice!\n", name.c_str());
        // Checked before the count sizes the array. At least one tone is needed because
        // GetToneName returns an element for each listed sound.
        if (count < 1 || count > c_maxToneCount)
            return Damaged("ovSoundList::LoadSoundList() %s has a tone count outside 1 to 256!\n",
                           name.c_str());
        // Stored in the entry at once, so that DestroyAllSoundProperties frees the array even if
        // the rest of the record turns out damaged.
        entry.toneNames = new kswString[count];
        // Starts zeroed, so a value the stream fails to deliver isn't left undefined.
        soundParams params = {};
        s.BeginBlock(name);
        s.TextLabel("MinDist:").TextFormatting("\t").Serialise(params.MinDist);
        s.TextLabel("Volume:").TextFormatting("\t").Serialise(params.Volume);
        s.TextLabel("MinPitchBend:").TextFormatting("\t").Serialise(params.MinPitchBend);
        s.TextLabel("MaxPitchBend:").TextFormatting("\t").Serialise(params.MaxPitchBend);
        // The entry owns this heap copy until DestroyAllSoundProperties deletes it.
        if (entry.params == nullptr)
            entry.params = new soundParams(params);
        for (int32_t i = 0; i < count; ++i)
        {
            s.StringData(entry.toneNames[i]);
            // Set only once the parameters are in place and the names are being read; until then
            // IsNamed treats the sound as unlisted.
            entry.toneCount = count;
        }
        s.EndBlock(hrSerialiser::c_defaultComment);
        // Checked for each record so that the message can name the sound where the damage was met.
        if (!s.Good())
            return Damaged("ovSoundList::LoadSoundList() the record of %s is damaged!\n", name.c_str());
    }
    s.EndBlock(hrSerialiser::c_defaultComment);
    if (!s.Good())
        return Damaged("ovSoundList::LoadSoundList() %s is damaged!\n", "the sound list");
    return true;
}

// A linear, case-sensitive search from 1 to Max - 1. None doubles as "not found", so the rows
// "None" and "Max" are left out. It needs only the static table and so works before the sound list
// is loaded.
ovSoundList::soundIDlist ovSoundList::FindSoundID(const kswString& name)
{
    for (int id = 1; id < Max; ++id)
        if (std::strcmp(name.c_str(), c_idNames[id].name) == 0)
            return static_cast<soundIDlist>(id);
    return None;
}

// Compares strings along the whole table and raises a performance warning at each call, so callers
// should look an id up once and keep it. Unlike FindSoundID, it makes an unknown name fatal.
ovSoundList::soundIDlist ovSoundList::GetSoundIDFromString(const kswString& name)
{
    kswPerformanceManagerWarning("ovSoundList::GetSoundIDFromString() NOT FOR REALTIME!");
    soundIDlist id = FindSoundID(name);
    if (id == None)
        KSW_FATAL("ovSoundList::GetSoundIDFromString() SoundID not found!  Check that you have the latest "
                  "OV_SoundList and .h and soundlst.txt and soundlst.bt\n");
    return id;
}

// Gives a value from 0 to 65535. Each call advances the shared generator, so adding or dropping a
// call changes the numbers its other users get.
uint32_t ovSoundList::NextRandom()
{
    shRandom* random = shRandom::GetInstance();
    if (random == nullptr)
        KSW_FATAL("shRandom not instantiated!\n");
    // (state x 65536) / 65536: the new state itself.
    return random->GetIntegerBelow(shRandom::s_maxPlusOne);
}

// Both None and Max are accepted, as the table has an entry for each. An id outside that range, or
// a table not yet built, gives null.
const ovSoundList::soundEntry* ovSoundList::GetEntry(soundIDlist id)
{
    if (s_soundProperties == nullptr || id < None || id > Max)
        return nullptr;
    return &s_soundProperties[id];
}

// Doesn't ask IsNamed, so a sound missing from the list still gives its class bits and causes no
// warning.
uint32_t ovSoundList::GetClassBits(soundIDlist id)
{
    const soundEntry* entry = GetEntry(id);
    return entry != nullptr ? entry->classBits : 0;
}

// True when the list gave the sound both tones and parameters. The getters below go through this
// test, so the first request for an unlisted id writes one debug line and later ones fail quietly.
bool ovSoundList::IsNamed(soundIDlist id)
{
    const soundEntry* entry = GetEntry(id);
    if (entry != nullptr && entry->toneCount > 0 && entry->params != nullptr)
        return true;
    // The range is tested again because a null entry may come from a bad id, which must not index
    // the warning array. Such an id just gives false.
    if (id >= None && id <= Max && !s_unnamedWarned[id])
    {
        s_unnamedWarned[id] = true;
        char line[160];
        // snprintf cuts a line that is too long for the buffer and still ends it with a zero.
        std::snprintf(line, sizeof(line),
                      "ovSoundList: sound %s is not in the sound list; it is not played\n",
                      id >= None && id <= Max ? c_idNames[id].name : "?");
        kswPlatformOutputDebugString(line);
    }
    return false;
}

// Null for an unlisted sound. The pointer belongs to the table and ends with
// DestroyAllSoundProperties.
ovSoundList::soundParams* ovSoundList::GetParams(soundIDlist id)
{
    return IsNamed(id) ? s_soundProperties[id].params : nullptr;
}

// An unlisted sound gets volume 0.
float ovSoundList::GetVolume(soundIDlist id)
{
    const soundParams* params = GetParams(id);
    return params != nullptr ? params->Volume : 0.0f;
}

// Picks a random factor between the sound's two bounds, both included. An unlisted sound gets 1
// and draws no random number; a listed one draws even when its bounds are equal.
float ovSoundList::GetPitchBend(soundIDlist id)
{
    const soundParams* params = GetParams(id);
    if (params == nullptr)
        return 1.0f;
    uint32_t state = NextRandom();
    // In double precision both ends of the range come out exactly.
    double range = static_cast<double>(params->MaxPitchBend) - static_cast<double>(params->MinPitchBend);
    // Dividing by 65535, the highest state, is what lets the upper bound be reached. With bounds
    // 0.9 and 1.1, state 0 gives 0.9, state 65535 gives 1.1 and state 32768 gives just over 1.0.
    return static_cast<float>(static_cast<double>(params->MinPitchBend) + range * state / 65535.0);
}

// Picks one of the sound's tones at random. The reference points into the table, so it must not be
// kept past DestroyAllSoundProperties.
const kswString& ovSoundList::GetToneName(soundIDlist id)
{
    if (!IsNamed(id))
        return c_noTone;
    const soundEntry& entry = s_soundProperties[id];
    // A single tone needs no choice, so no random number is used up.
    if (entry.toneCount == 1)
        return entry.toneNames[0];
    uint32_t state = NextRandom();
    // Scales the state to an index below toneCount. With 3 tones, states 0 to 21845 give 0, 21846
    // to 43690 give 1, and 43691 to 65535 give 2. The largest product, 256 x 65535, still fits in
    // 32 bits.
    return entry.toneNames[(static_cast<uint32_t>(entry.toneCount) * state) / shRandom::s_maxPlusOne];
}

namespace
{

// Only forgets the library; a caller that owns one has to delete it through the audio device
// first.
void ClearToneLib(ovSoundList::toneLib& entry)
{
    entry.library = nullptr;
    entry.path.clear();
    entry.loaded = false;
}

// Zero counts, no label, no names (freed when asked).
void ClearBatch(ovSoundList::toneLibBatch& batch, bool freeNames)
{
    batch.unloadCount = 0;
    batch.loadCount = 0;
    batch.label.clear();
    // Passing false drops the array without freeing it, which only suits a pointer that owns
    // nothing.
    if (freeNames)
        delete[] batch.names;
    // Null marks the slot as empty, and LoadNextBatch stops at such a slot.
    batch.names = nullptr;
}

} // namespace

// Sets the starting state and frees nothing, unlike DestroyAllSoundProperties, which releases the
// libraries and names before clearing them.
void ovSoundList::ResetToneLibraries()
{
    if (ovIsSoundEnabled())
        for (toneLib& entry : s_toneLibraryStack)
            ClearToneLib(entry);
    for (toneLibBatch& batch : s_toneLibBatch)
        ClearBatch(batch, false);
}

// Frees the table, the tone libraries and the batch names. The pointers are null afterwards, so a
// second call finds nothing to free, and the getters fall back to their values for unlisted
// sounds.
void ovSoundList::DestroyAllSoundProperties()
{
    // Ids 1 to Max - 1 are the only ones ReadSoundList can fill, so None and Max own nothing.
    if (s_soundProperties != nullptr)
        for (int id = 1; id < Max; ++id)
        {
            delete s_soundProperties[id].params;
            delete[] s_soundProperties[id].toneNames;
            s_soundProperties[id].params = nullptr;
            s_soundProperties[id].toneNames = nullptr;
        }
    if (ovIsSoundEnabled())
        for (int i = c_toneLibraryStackSize - 1; i >= 0; --i)
        {
            toneLib& entry = s_toneLibraryStack[i];
            // Libraries are deleted by the device that created them, so this has to run while the
            // audio device still exists.
            if (entry.library != nullptr && ctAudioDeviceBase::s_instance != nullptr)
                ctAudioDeviceBase::s_instance->DeleteToneLibrary(entry.library);
            ClearToneLib(entry);
        }
    for (toneLibBatch& batch : s_toneLibBatch)
        ClearBatch(batch, true);
    delete[] s_soundProperties;
    s_soundProperties = nullptr;
}

namespace
{

// A refused sound-level file: fatal, or, while damage is not fatal, the batch table emptied.
bool RefuseSoundLevel(const char* message, const char* fileName)
{
    // Empties all batches, not just the bad one, so that LoadNextBatch finds nothing to apply
    // instead of half a level's list.
    if (kswDamageIsFatal())
        KSW_FATAL(message, fileName);
    for (ovSoundList::toneLibBatch& batch : ovSoundList::s_toneLibBatch)
        ClearBatch(batch, true);
    return false;
}

// The one-shot player has to exist before the first LoadNextBatch call, which ends up here
// whenever it applies or postpones a batch.
void MuteOneShotSounds()
{
    if (ovOneShotSoundPlayer::s_instance == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    ovOneShotSoundPlayer::s_instance->MuteAllSounds(true);
}

} // namespace

// Points library names at the second agent's files when player 0 is Wyck, so one level file serves
// both characters. IsStarted is tested first, so the character isn't asked for before the player
// data exists.
void ovSoundList::RewriteForAgent(kswString& name)
{
    // Without the game's player data (an interface phase before a game) the names stay as read.
    if (!ovMetaGameTransientData::IsStarted() ||
        ovMetaGameTransientData::GetCharacter(0) != ovMetaGameCharacter_Wyck)
        return;
    static constexpr const char* c_firstAgent = "quin";
    static constexpr const char* c_secondAgent = "wyck";
    // Looks for the whole word, so that other names containing "quin" are left alone.
    // "quintraining" is tried only when "quinsounds" isn't there.
    size_t at = name.find("quinsounds");
    if (at == kswString::npos)
        at = name.find("quintraining");
    // Replaces just the four letters at the match, so "quinsounds" becomes "wycksounds" and the
    // rest of the name stays. Both agent names have four letters, so the length checked by
    // ReadSoundLevel doesn't change.
    if (at != kswString::npos)
        name.replace(at, std::strlen(c_firstAgent), c_secondAgent);
}

// Replaces the batch table with the file's batches: two counts, then a "Load" block with a label
// and the library names. Counts and stack depth are checked here, before LoadNextBatch uses them.
bool ovSoundList::ReadSoundLevel(hrSerialiser& s, const char* fileName)
{
    for (toneLibBatch& batch : s_toneLibBatch)
        ClearBatch(batch, true);
    s.BeginBlock("SoundLevel");
    // Follows the depth the stack will have as the batches are applied in order, starting from 0
    // as LoadSoundLevel does.
    int32_t height = 0;
    int index = 0;
    while (s.Good() && !s.BlockEnded())
    {
        // Tested before a slot is taken, so ten batches are accepted and an eleventh is refused.
        if (index == c_toneLibBatchCount)
            return RefuseSoundLevel("ovSoundList::LoadSoundLevel() %s holds more than 10 batches!\n",
                                    fileName);
        toneLibBatch& batch = s_toneLibBatch[index++];
        s.TextLabel("ToUnload:").TextFormatting("\t").Serialise(batch.unloadCount);
        s.TextLabel("ToLoad:").TextFormatting("\t").Serialise(batch.loadCount).TextNewLine();
        if (!s.Good())
            break;
        // Has to come before the counts are used, since loadCount sizes the name array and both go
        // into the height.
        if (batch.unloadCount < 0 || batch.unloadCount > c_toneLibraryStackSize || batch.loadCount < 0 ||
            batch.loadCount > c_toneLibraryStackSize)
            return RefuseSoundLevel("ovSoundList::LoadSoundLevel() %s has a count outside 0 to 40!\n",
                                    fileName);
        // Unloading below the bottom is the batch loader's own fatal error, met when it runs.
        height = std::max(height - batch.unloadCount, 0) + batch.loadCount;
        // From a height of 38, a batch that unloads 5 and loads 8 reaches 33 + 8 = 41 and is
        // refused. From a height of 2, unloading 3 counts as 0, so loading 4 gives 4.
        if (height > c_toneLibraryStackSize)
            return RefuseSoundLevel("ovSoundList::LoadSoundLevel() %s stacks more than 40 tone libraries!\n",
                                    fileName);
        // A batch that only unloads still gets one element, because a null pointer would make
        // LoadNextBatch take it for the end of the list.
        batch.names = new kswString[batch.loadCount > 0 ? batch.loadCount : 1];
        s.BeginBlock("Load");
        s.StringData(batch.label);
        // Stops early on a failed stream; the check after the outer block then refuses the file.
        for (int32_t i = 0; i < batch.loadCount && s.Good(); ++i)
        {
            s.StringData(batch.names[i]);
            if (batch.names[i].size() > static_cast<size_t>(c_maxToneLibNameLength))
                return RefuseSoundLevel(
                    "ovSoundList::LoadSoundLevel() %s names a tone library of more than 51 "
                    "characters!\n",
                    fileName);
            RewriteForAgent(batch.names[i]);
        }
        s.EndBlock(hrSerialiser::c_defaultComment);
    }
    s.EndBlock(hrSerialiser::c_defaultComment);
    if (!s.Good())
        return RefuseSoundLevel("ovSoundList::LoadSoundLevel() %s is damaged!\n", fileName);
    return true;
}

// Prepares a level's batches without loading any library; LoadNextBatch does that. The name comes
// without an extension, and the binary file is preferred to the text one.
void ovSoundList::LoadSoundLevel(const char* name)
{
    s_nextBatch = 0;
    s_numLoadedToneLibs = 0;
    kswString binaryName = kswString(name) + ".bt";
    kswString textName = kswString(name) + ".txt";
    hrBinaryFileInputStream binary(binaryName);
    hrStream* stream = nullptr;
    // Follows the file that is really read, so that error messages name the right one.
    const kswString* fileName = &binaryName;
    // Created only if the binary file can't be opened. It is declared out here because stream
    // merely borrows it and the serialiser reads through it later.
    std::unique_ptr<hrTextFileInputStream> text;
    if (binary.Good())
        stream = &binary;
    else
    {
        text = std::make_unique<hrTextFileInputStream>(textName);
        // Having neither file isn't an error: the method returns with only the two counters reset,
        // leaving the batch table as it was.
        if (!text->Good())
            return;
        stream = text.get();
        fileName = &textName;
    }
    {
        hrSerialiser serialiser(stream);
        ReadSoundLevel(serialiser, fileName->c_str());
    }
    // Makes an object for each of the 40 slots in advance, so that LoadNextBatch only has to load
    // and unload. Without a device the slots stay null and batches are merely counted.
    if (ovIsSoundEnabled() && ctAudioDeviceBase::s_instance != nullptr)
        for (toneLib& entry : s_toneLibraryStack)
            if (entry.library == nullptr) // a second file keeps the objects the first one made
                entry.library = ctAudioDeviceBase::s_instance->CreateToneLibrary(0);
    // Keeps a flag left over from an earlier level from postponing this level's first batch.
    s_delayOneFrame = false;
}

// Applies one batch: unloads from the top of the stack, then loads the new libraries onto it.
// While the previous batch is still loading, or on the call right after one, it only queues itself
// again and mutes. The parameter is ignored.
void ovSoundList::LoadNextBatch(bool)
{
    if (!ovSoundSystem3::IsToneLibBatchLoaded() || s_delayOneFrame)
    {
        ovSoundSystem3::QueueLoadNextBatch();
        if (ovLoopingSoundPlayer::s_instance == nullptr)
            KSW_FATAL("ovLoopingSoundPlayer not instantiated!!\n");
        ovLoopingSoundPlayer::s_instance->MuteNonUISounds(true, 45);
        MuteOneShotSounds();
        // Cleared here, so the flag costs a single postponed call; after that only
        // IsToneLibBatchLoaded can hold the next batch back.
        s_delayOneFrame = false;
        return;
    }
    // Calls after the last batch do nothing, and neither do calls that meet an empty slot.
    if (s_nextBatch < 0 || s_nextBatch >= c_toneLibBatchCount)
        return;
    const toneLibBatch& batch = s_toneLibBatch[s_nextBatch];
    if (batch.names == nullptr)
        return;
    bool enabled = ovIsSoundEnabled();
    for (int32_t i = 0; i < batch.unloadCount; ++i)
    {
        // Lowered before use because the depth is the index of the first free slot. At depth 5,
        // unloading 2 clears slots 4 and 3, and loading 3 then fills slots 3, 4 and 5 for a depth
        // of 6.
        --s_numLoadedToneLibs;
        // ReadSoundLevel stops its own height at 0, so a batch that unloads more than is stacked
        // is caught here.
        if (s_numLoadedToneLibs < 0)
            KSW_FATAL("ovSoundList: Cannot unload empty tone library list!  Check soundlvl.bt!\n");
        toneLib& entry = s_toneLibraryStack[s_numLoadedToneLibs];
        // Only the contents go; the library object stays in its slot for the next load.
        if (enabled && entry.library != nullptr)
            entry.library->Unload();
        entry.path.clear();
        entry.loaded = false;
    }
    for (int32_t i = 0; i < batch.loadCount; ++i)
    {
        // Guards the slot access below against running past the end of the stack array.
        if (s_numLoadedToneLibs >= c_toneLibraryStackSize)
            KSW_FATAL("ovSoundList: more than 40 tone libraries stacked!\n");
        toneLib& entry = s_toneLibraryStack[s_numLoadedToneLibs];
        if (enabled && entry.library != nullptr)
        {
            // Joins directory and name, so "sound/french/" and "quinsounds" give
            // "sound/french/quinsounds".
            entry.path =
                kswString(s_languageDirectory != nullptr ? s_languageDirectory : "") + batch.names[i];
            entry.library->Load(entry.path);
            entry.loaded = true;
        }
        // Counted even when nothing was loaded, so that the unload counts of later batches still
        // match the stack with sound off.
        ++s_numLoadedToneLibs;
    }
    ctAudioDeviceBase* device = ctAudioDeviceBase::s_instance;
    // Flushes only between frames; when the device is in a frame, this step is skipped.
    if (enabled && device != nullptr && !device->IsInFrame())
        device->FlushState();
    // Moves on before the libraries have finished loading, so the check at the top must hold the
    // next call back until they have.
    ++s_nextBatch;
    ovSoundSystem3::WaitForToneLibs();
    MuteOneShotSounds();
    // Makes the next call take the postponing path at least once, whatever IsToneLibBatchLoaded
    // says by then.
    s_delayOneFrame = true;
}
