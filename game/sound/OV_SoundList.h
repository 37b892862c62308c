#pragma once
// The game's sound ids and the sound list: every sound the game can play is one id of a fixed
// enumeration; the sound list file ("soundlst.bt" or "soundlst.txt") gives each id its tones, its
// minimum distance, its volume and its pitch-bend range. The class also keeps the tone-library
// stack and the per-level batches of tone libraries, and the language folder of the sound files.
// Everything is static; the game sound system builds the table after its start-up and destroys it
// at its shutdown.

#include "support/KSW_String.h"

#include <cstdint>

class ctToneLibrary;
class hrSerialiser;

// True while the configuration lets the game use the sound library at all; with it off the game's
// sound layer keeps its bookkeeping and never calls the library.
bool ovIsSoundEnabled();

class ovSoundList
{
public:
    enum soundIDlist : int32_t
    {
        None = 0,
        Rocket_Explode = 1,
        Ruvazuva_Weapon_Homing = 2,
        Pea_Fire = 3,
        Pea_Fire_FullPower = 4,
        Pea_Explode = 5,
        Cone_Fire = 6,
        Homing_Attack = 7,
        Homing_FullPower = 8,
        Reload_Generic = 9,
        Spread_Weapon = 10,
        Spread_Weapon_FullPower = 11,
        Zidoder_Weapon = 12,
        AreaEffect_Fire = 13,
        AreaEffect_FullPower = 14,
        AreaEffect_Explode = 15,
        Zidoder_PowerUp = 16,
        Zidoder_Power_Up_Complete = 17,
        Zidoder_Targeting = 18,
        Red_LockOn = 19,
        FlameThrower = 20,
        Explosion_Misc = 21,
        Explosion_SciFi = 22,
        Explosion13 = 23,
        Teleport_No_Gun = 24,
        Teleport_With_Gun = 25,
        Teleporter = 26,
        Teleport_Flash = 27,
        Gib_Metal = 28,
        Gib_Plastic = 29,
        Gib_Aluminium = 30,
        Gib_Flat = 31,
        Boxes_Explode_Cardboard = 32,
        Quin_Die = 33,
        Quin_WeaponPickup = 34,
        Quin_HealthPickup = 35,
        Wyck_Die = 36,
        Wyck_WeaponPickup = 37,
        Wyck_HealthPickup = 38,
        Pickup_Health = 39,
        Pickup_Weapon = 40,
        Pickup_Pop = 41,
        Pickup_Pop_All = 42,
        Riduri_Hurt = 43,
        Riduri_Die = 44,
        Riduri_Idle = 45,
        Riduri_Attack = 46,
        Riduri_Fire = 47,
        Riduri_Walk = 48,
        Riduri_Fall = 49,
        Blue_Riduri_Hit = 50,
        Blue_Riduri_Surprise = 51,
        Blue_Riduri_Idle = 52,
        Blue_Riduri_Weapon = 53,
        Corn_Idle = 54,
        Corn_Hurt = 55,
        Corn_Attack = 56,
        Corn_Weapon = 57,
        Zevodivivu_Throw = 58,
        Zevodivivu_Bowl = 59,
        Zevodivivu_Grenade = 60,
        Zevodivivu_Die = 61,
        Zevodivivu_Alert = 62,
        Zevodivivu_Hurt = 63,
        Zevodivivu_Fall = 64,
        Mulkoran_Hurt = 65,
        Mulkoran_Die = 66,
        Mulkoran_Fall = 67,
        Mulkoran_Bat = 68,
        Mulkoran_Bat_Impact = 69,
        Zoror_Die = 70,
        Zoror_Giggle = 71,
        Zoror_BigExplode = 72,
        Zoror_BombBeep = 73,
        Zoror_Yell = 74,
        Zoror_AnticYell = 75,
        Vovudedo_Shot = 76,
        Vovudedo_Rescued = 77,
        Vovudedo_Die = 78,
        Ruvazuva_Hurt = 79,
        Ruvazuva_Die = 80,
        Ruvazuva_Fire1 = 81,
        Ruvazuva_Fire2 = 82,
        Ruvazuva_Angry1 = 83,
        Ruvazuva_Angry2 = 84,
        Ruvazuva_Angry3 = 85,
        Ruvazuva_Engage = 86,
        Ruvazuva_Patrol = 87,
        Ruvazuva_Fall = 88,
        Ruvazuva_Taunt = 89,
        Ruvazuva_Weapon_Explode = 90,
        Ruvazuva_Shield = 91,
        Ruvazuva_Shield_Impact = 92,
        Enthoran_Attack = 93,
        Enthoran_Hurt = 94,
        Enthoran_Fly = 95,
        Vivizore_Die = 96,
        Vivizore_Walk = 97,
        Vivizore_Active = 98,
        Vivizore_Scream1 = 99,
        Vivizore_Hatch = 100,
        Vivizore_Gibs = 101,
        Drepp_Fly = 102,
        Drepp_Hit = 103,
        Drepp_Die = 104,
        Drepp_Attack = 105,
        Drepp_Attack_Hit = 106,
        Brainoid_Step = 107,
        Brainoid_Mutter = 108,
        Brainoid_Hit = 109,
        Brainoid_Die = 110,
        Dezuzuz_Die = 111,
        Dezuzuz_Walk = 112,
        Dezuzuz_Hurt = 113,
        Dezuzuz_Attack = 114,
        Dezuzuz_AttackEnd = 115,
        Dezuzuz_AttackBoth = 116,
        Dezuzuz_AttackEndBoth = 117,
        Dezuzuz_Alert = 118,
        Mech_Damage1 = 119,
        Mech_Damage2 = 120,
        Mech_Walk = 121,
        Mech_Walk2 = 122,
        Mech_Leap = 123,
        Mech_Stomp = 124,
        Mech_LegLift = 125,
        Mech_BlasterFire1 = 126,
        Mech_BlasterFire2 = 127,
        Mech_SuperCannonFire = 128,
        Mech_BlasterHit = 129,
        Mech_Jerk = 130,
        Mech_SwivelLoop = 131,
        Mech_Explosion = 132,
        Mech_FinalExplosion = 133,
        Rottermite_Hurt = 134,
        Rottermite_Die = 135,
        Rottermite_Leap = 136,
        Rottermite_FlameBreath = 137,
        Rottermite_Egg_Shake = 138,
        Schnoova_Hit = 139,
        Schnoova_Die = 140,
        Schnoova_Gun = 141,
        Schnoova_Idle = 142,
        HoverDroid_Hover = 143,
        HoverDroid_Wait = 144,
        HoverDroid_Gun = 145,
        HoverDroid_Turn = 146,
        HoverDroid_Shield = 147,
        HoverDroid_ShieldImpact = 148,
        SharkGuy_Gun = 149,
        SharkGuy_Gun_Volley = 150,
        SharkGuy_Gun_Volley_End = 151,
        SharkGuy_Attack = 152,
        SharkGuy_Hurt = 153,
        SharkGuy_Idle = 154,
        SharkGuy_Die = 155,
        DogPoo_Attack = 156,
        DogPoo_Surprise = 157,
        DogPoo_Idle = 158,
        DogPoo_Hurt = 159,
        DogPoo_Weapon = 160,
        Zudured_Harpoon = 161,
        Zudured_Harpoon_Volley = 162,
        Zudured_Harpoon_Volley_End = 163,
        Zudured_Attack = 164,
        Zudured_Idle = 165,
        Zudured_Die = 166,
        Zivuvod_Short_Attack = 167,
        Zivuvod_Short_Hurt = 168,
        Zivuvod_Short_Die = 169,
        Zivuvod_Tall_Attack = 170,
        Zivuvod_Tall_Hurt = 171,
        Zivuvod_Tall_Die = 172,
        Zivuvod_Tall_Weapon_Attack = 173,
        Zivuvod_Short_Weapon_Attack = 174,
        Zivuvod_Weapon_Sustain = 175,
        PlantGuy_Gun_Volley = 176,
        PlantGuy_Gun_Volley_End = 177,
        Kelortian_Hover = 178,
        Kelortian_Die = 179,
        Kelortian_Bomb_Drop = 180,
        Kelortian_Bomb_Explode = 181,
        Kelortian_Attack = 182,
        Kelortian_Explode = 183,
        Skrag_Move = 184,
        Skrag_Scream = 185,
        Mutant_Laser = 186,
        Mutant_Laser_Attack = 187,
        Mutant_Thump = 188,
        Spit_Fall = 189,
        Mutant_RoarA = 190,
        Mutant_RoarB = 191,
        Mutant_RoarC = 192,
        Door_Slam = 193,
        Vuzado_Weapon_Attack = 194,
        Vuzado_Weapon_Sustain = 195,
        Vuzado_Glow = 196,
        ComputerExplode = 197,
        SparkLoop = 198,
        GumballsBouncing = 199,
        FilingCabinetHit = 200,
        BarrelExplodeBig = 201,
        BarrelExplodeSmall = 202,
        SpeakerExplode = 203,
        LampHit = 204,
        GrokksOfficeFan = 205,
        UI_Select = 206,
        UI_Navigate = 207,
        UI_Cancel = 208,
        UI_Invalid = 209,
        UI_Slider = 210,
        UI_DialogueTest = 211,
        Footstep_Concrete = 212,
        Footstep_Steel = 213,
        Footstep_Water = 214,
        Walk_Carpet = 215,
        Footstep_Goop = 216,
        Footstep_Gravel = 217,
        Footstep_Wood = 218,
        Alien_Boot_Step = 219,
        Alien_Spongey_Step = 220,
        Alien_Shoe_Step = 221,
        Alien_Clump_Step = 222,
        Breaking_Glass = 223,
        Breaking_Wood = 224,
        Breaking_Metal = 225,
        GoopSplat = 226,
        GoopExplode = 227,
        GoopExplode2 = 228,
        GoopExplode_Pop = 229,
        Death_Fire = 230,
        Barrier_Hum = 231,
        Barrier_Off = 232,
        Barrier_Smash_Plastic = 233,
        Crate_Door = 234,
        Warehouse_Door = 235,
        Office_Door = 236,
        ZuvizGun_PutDown = 237,
        Carpark_Ambience1 = 238,
        Carpark_Ambience2 = 239,
        Steam_Jet = 240,
        Elevator = 241,
        Suspension_bounce = 242,
        Car_Explode = 243,
        Rain = 244,
        Rain_on_glass = 245,
        Helicopter = 246,
        Queen_Howl = 247,
        Queen_Death_Howl = 248,
        Queen_Bark = 249,
        Queen_FlameBreath = 250,
        Queen_GroanShort = 251,
        Queen_GroanLong = 252,
        Queen_Tentacle_Attack = 253,
        TyreFire = 254,
        Queen_Tentacle_Explode = 255,
        Minigun_Fire = 256,
        Minigun_Warning = 257,
        Elevator_Open = 258,
        Lift_ButtonPress = 259,
        Door_Access = 260,
        Door_Access_Compute = 261,
        Sirens = 262,
        Streets_Fire = 263,
        Hydrant = 264,
        Bridge_Collapse = 265,
        Train_Move = 266,
        Train_Stop = 267,
        Train_Start = 268,
        ComputerRoom_Ambience1 = 269,
        ComputerRoom_Ambience2 = 270,
        Industrial_Computer = 271,
        Industrial_Computer2 = 272,
        Door_Automatic_Small = 273,
        Ponds_Announce = 274,
        Nuclear_Machine = 275,
        Typing = 276,
        Videogame = 277,
        Splash = 278,
        Reactor_Bubbling = 279,
        Reactor_Hum = 280,
        Mutant_Arm = 281,
        Cave_Stream = 282,
        Cave_Water_Trickle = 283,
        Door_Automatic_Large = 284,
        Cave_Steam = 285,
        Waterfall = 286,
        Alienship_Beam = 287,
        LTD_DoorOpen = 288,
        LTD_DoorClose = 289,
        LTD_Drive = 290,
        LTD_SkidStop = 291,
        Quin_Door_08 = 292,
        Quin_Door_09 = 293,
        Quin_Door_10 = 294,
        Quin_Door_11 = 295,
        Quin_Door_13 = 296,
        Quin_Door_16 = 297,
        Quin_Door_17 = 298,
        Quin_Door_18 = 299,
        Quin_Door_19 = 300,
        Wyck_Door_07 = 301,
        Wyck_Door_08 = 302,
        Wyck_Door_09 = 303,
        Wyck_Door_10 = 304,
        Wyck_Door_11 = 305,
        Wyck_Door_14 = 306,
        Wyck_Door_16 = 307,
        Wyck_Door_18 = 308,
        Quin_Train_Success = 309,
        Wyck_Train_Success = 310,
        Vos_Train_Fail = 311,
        Vos_Train_SectorA = 312,
        Vos_Train_SectorB = 313,
        Vos_Train_SectorC = 314,
        Vos_Train_SectorD = 315,
        Vos_Train_SectorE = 316,
        Vos_Train_SectorF = 317,
        Vos_Weapon_Upgrade = 318,
        Vos_Weapon_UpgradeMax = 319,
        Scene_Change = 320,
        Zuviz_Hum = 321,
        Zuviz_Dock_16 = 322,
        Quin_Dock_01 = 323,
        Zuviz_Dock_01 = 324,
        Quin_Dock_02 = 325,
        Zuviz_Dock_02 = 326,
        Quin_Dock_03 = 327,
        Quin_Dock_04 = 328,
        Zuviz_Dock_03 = 329,
        Zuviz_Dock_04 = 330,
        Quin_Dock_06 = 331,
        Wyck_Dock_01 = 332,
        Zuviz_Dock_05 = 333,
        Wyck_Dock_02 = 334,
        Wyck_Dock_03 = 335,
        Zuviz_Dock_06 = 336,
        Zuviz_Dock_07 = 337,
        Wyck_Dock_05 = 338,
        Wyck_Dock_06 = 339,
        Zuviz_Breathing = 340,
        Zuviz_Dock_08 = 341,
        Quin_Dock_07 = 342,
        Zuviz_Dock_09 = 343,
        Quin_Dock_08 = 344,
        Zuviz_Dock_10 = 345,
        Wyck_Dock_07 = 346,
        Wyck_Dock_08 = 347,
        Mech_Arise = 348,
        Quin_Dock_09 = 349,
        Quin_Dock_10 = 350,
        Zuviz_Dock_11 = 351,
        Quin_Dock_11 = 352,
        Wyck_Dock_09 = 353,
        Wyck_Dock_10 = 354,
        Zuviz_Dock_12 = 355,
        Zuviz_Dock_13 = 356,
        Quin_Dock_12 = 357,
        Quin_Dock_13 = 358,
        Zuviz_Dock_14 = 359,
        Wyck_Dock_11a = 360,
        Wyck_Dock_11b = 361,
        Wyck_Dock_11c = 362,
        Zuviz_Dock_15 = 363,
        Wyck_Nuke_01 = 364,
        Quin_Nuke_01 = 365,
        Wyck_Nuke_02 = 366,
        Quin_Nuke_02 = 367,
        Wyck_Nuke_03 = 368,
        Wyck_Nuke_04 = 369,
        Quin_Nuke_03 = 370,
        Wyck_Nuke_05 = 371,
        Quin_Nuke_04 = 372,
        Quin_Nuke_05 = 373,
        Wyck_Nuke_06 = 374,
        Quin_Nuke_06 = 375,
        Quin_Nuke_07 = 376,
        Wyck_Nuke_07 = 377,
        Quin_Nuke_08 = 378,
        Quin_Nuke_09 = 379,
        Ralph_Nuke_01 = 380,
        Quin_Nuke_10 = 381,
        Quin_Nuke_11 = 382,
        Denar_Nuke_01 = 383,
        Quin_Nuke_23 = 384,
        Glignar_Nuke_01 = 385,
        Quin_Nuke_12 = 386,
        Wyck_Nuke_08 = 387,
        Ralph_Nuke_02 = 388,
        Wyck_Nuke_09 = 389,
        Wyck_Nuke_10 = 390,
        Wyck_Nuke_19 = 391,
        Wyck_Nuke_11 = 392,
        Quin_Nuke_13 = 393,
        Quin_Nuke_14 = 394,
        Wyck_Nuke_20 = 395,
        Quin_Nuke_15 = 396,
        Quin_Nuke_16 = 397,
        Quin_Nuke_17 = 398,
        Quin_Nuke_18 = 399,
        Wyck_Nuke_12 = 400,
        Wyck_Nuke_13 = 401,
        Quin_Nuke_19 = 402,
        Wyck_Nuke_14 = 403,
        Quin_Nuke_20 = 404,
        Wyck_Nuke_15 = 405,
        Wyck_Nuke_16 = 406,
        Wyck_Nuke_17 = 407,
        Quin_Nuke_21 = 408,
        Quin_Nuke_22 = 409,
        Wyck_Nuke_18 = 410,
        Wyck_Glob_01 = 411,
        Quin_Glob_01 = 412,
        Wyck_Glob_02 = 413,
        Wyck_Glob_03 = 414,
        Quin_Glob_02 = 415,
        Quin_Glob_03 = 416,
        Quin_Glob_04 = 417,
        Girl_Glob_01 = 418,
        Wyck_Glob_04 = 419,
        Quin_Glob_05 = 420,
        Wyck_Glob_05 = 421,
        Quin_Glob_06 = 422,
        Wyck_Glob_06 = 423,
        Boy_Glob_01 = 424,
        Wyck_Glob_07 = 425,
        Quin_Glob_07 = 426,
        Wyck_Glob_08 = 427,
        Quin_Glob_08 = 428,
        Wyck_Glob_09 = 429,
        Quin_Glob_09 = 430,
        Quin_Glob_24 = 431,
        Wyck_Glob_24 = 432,
        Wyck_Glob_25 = 433,
        Quin_Glob_25 = 434,
        Quin_Glob_10 = 435,
        Wyck_Glob_10 = 436,
        Quin_Glob_11 = 437,
        Wyck_Glob_11 = 438,
        Quin_Glob_12 = 439,
        Quin_Glob_13 = 440,
        Wyck_Glob_12 = 441,
        Quin_Glob_14 = 442,
        Wyck_Glob_13 = 443,
        Quin_Glob_15 = 444,
        Wyck_Glob_14 = 445,
        Ipanema_Instrumental = 446,
        Ipanema_Vox = 447,
        Quin_Glob_16 = 448,
        Wyck_Glob_15 = 449,
        Quin_Glob_17 = 450,
        Dezev_Glob_01 = 451,
        Quin_Glob_18 = 452,
        Dezev_Glob_02 = 453,
        Wyck_Glob_16 = 454,
        Quin_Glob_19 = 455,
        Wyck_Glob_17 = 456,
        Wyck_Glob_18 = 457,
        Wyck_Glob_19 = 458,
        Dezev_Glob_03 = 459,
        Quin_Glob_20 = 460,
        Dezev_Glob_04 = 461,
        Quin_Glob_21 = 462,
        Dezev_Glob_05 = 463,
        Quin_Glob_22 = 464,
        Wyck_Glob_20 = 465,
        Dezev_Glob_06 = 466,
        Wyck_Glob_21 = 467,
        Quin_Glob_23 = 468,
        Wyck_Glob_22 = 469,
        Wyck_Glob_23 = 470,
        Wyck_NY_01 = 471,
        Dezev_NY_01 = 472,
        Quin_NY_01 = 473,
        Wyck_NY_02 = 474,
        Dezev_NY_02 = 475,
        Wyck_NY_03 = 476,
        Quin_NY_02 = 477,
        Quin_NY_03 = 478,
        Shark_NY_01 = 479,
        Wyck_NY_04 = 480,
        Shark_NY_02 = 481,
        Wyck_NY_05 = 482,
        Dezev_NY_07 = 483,
        Quin_NY_04 = 484,
        Quin_NY_05 = 485,
        Wyck_NY_06 = 486,
        Dezev_NY_03 = 487,
        Wyck_NY_07 = 488,
        Quin_NY_07 = 489,
        Dezev_NY_04 = 490,
        Quin_NY_08 = 491,
        Dezev_NY_05 = 492,
        Dezev_NY_08 = 493,
        Wyck_NY_08 = 494,
        Wyck_NY_09 = 495,
        Dezev_NY_06 = 496,
        Quin_Ship_01 = 497,
        Quin_Ship_02 = 498,
        Wyck_Ship_01 = 499,
        Wyck_Ship_03 = 500,
        Quin_Ship_07 = 501,
        Quin_Ship_08 = 502,
        Wyck_Ship_07 = 503,
        Wyck_Ship_08 = 504,
        Quin_Ship_03 = 505,
        Quin_Ship_04 = 506,
        Zazadi_Ship_01 = 507,
        Quin_Ship_05 = 508,
        Wyck_Ship_04 = 509,
        Zazadi_Ship_02 = 510,
        Wyck_Ship_05 = 511,
        Lilzazadi_Ship_01 = 512,
        Quin_Ship_06 = 513,
        Wyck_Ship_06 = 514,
        Vos_Intro_01 = 515,
        Quin_Intro_01 = 516,
        Vos_Intro_02 = 517,
        Wyck_Intro_01 = 518,
        Vos_Intro_03 = 519,
        Vos_Intro_04 = 520,
        Quin_Intro_02 = 521,
        Vos_Intro_05 = 522,
        Vos_Intro_06 = 523,
        Wyck_Intro_02 = 524,
        Vos_Intro_07 = 525,
        Vos_Intro_08 = 526,
        Quin_Intro_03 = 527,
        Wyck_Intro_03 = 528,
        Quin_Final_01 = 529,
        Vos_Final_01 = 530,
        Wyck_Final_01 = 531,
        Wyck_Final_02 = 532,
        Quin_Final_02 = 533,
        Quin_Final_03 = 534,
        Wyck_Final_03 = 535,
        Quin_Final_04 = 536,
        Wyck_Final_04 = 537,
        Quin_Final_05 = 538,
        Wyck_Final_05 = 539,
        Wyck_Final_06 = 540,
        Quin_Final_06 = 541,
        Vos_Final_02 = 542,
        Quin_Final_07 = 543,
        Wyck_Final_07 = 544,
        Quin_Final_08 = 545,
        Wyck_Final_08 = 546,
        Quin_Final_09 = 547,
        Wyck_Final_09 = 548,
        Quin_Final_10 = 549,
        Wyck_Final_10 = 550,
        Max = 551,
    };

    // Smaller is more important; callers pass 5 as the ordinary value.
    using soundPriority = int32_t;

    // Class bits of an id.
    enum : uint32_t
    {
        c_classDialogue = 1, // loudness scaled by the master dialogue volume
        c_classSfx = 2,      // scaled by the master sound-effects volume (when not dialogue)
        c_classUI = 4,       // played at the listening position with priority 0
        c_classLooping = 32, // only the looping player starts it
    };

    struct soundParams
    {
        float MinDist;
        float Volume;
        float MinPitchBend;
        float MaxPitchBend;
    };

    struct soundEntry
    {
        kswString* toneNames; // owned array; null until the list names the sound
        soundParams* params;  // owned; null until the list names the sound
        int32_t toneCount;
        const char* name;
        uint32_t classBits;
    };

    // One entry of the tone-library stack.
    struct toneLib
    {
        ctToneLibrary* library;
        kswString path;
        bool loaded;
    };

    // One batch of a sound-level file.
    struct toneLibBatch
    {
        int32_t unloadCount;
        int32_t loadCount;
        kswString label;
        kswString* names; // owned array of loadCount names; null when empty
    };

    static constexpr int c_idCount = Max + 1;
    static constexpr int32_t c_maxToneCount = 256;
    static constexpr int c_toneLibraryStackSize = 40;
    static constexpr int c_toneLibBatchCount = 10;
    static constexpr int c_maxToneLibNameLength = 51;

    static const char* const c_englishSoundsDirectory;
    static const char* const c_frenchSoundsDirectory;
    static const char* const c_germanSoundsDirectory;
    static const char* const c_italianSoundsDirectory;
    static const char* const c_spanishSoundsDirectory;

    // Builds the table: names and class bits, the sound list, the language folder; empties the
    // tone-library stack and batches. Fatal: no list file, a damaged list, an unknown language.
    static void SetAllSoundProperties();
    // Frees the table, the tone libraries (through the device) and the batches.
    static void DestroyAllSoundProperties();
    // The id of the name (exact, case included; "None" and "Max" are not names). Fatal when none
    // matches. Load time only.
    static soundIDlist GetSoundIDFromString(const kswString& name);
    // A random pitch bend in the sound's range; 1.0 for an id the list does not name.
    static float GetPitchBend(soundIDlist id);
    // The tone to sound for one start; empty for an id the list does not name.
    static const kswString& GetToneName(soundIDlist id);

    // The two filling steps of SetAllSoundProperties.
    static void SetSoundIDNames();
    static void LoadSoundList();
    // Reads a list from the serialiser into the table (names set). Damage is fatal, or, while
    // damage is not fatal (kswDamageIsFatal), ends the reading with false.
    static bool ReadSoundList(hrSerialiser& serialiser);

    // Empties the stack entries and the batch table (nothing is freed here).
    static void ResetToneLibraries();

    // Reads the sound-level file name + ".bt" (else name + ".txt") into the batch table and, with
    // sound enabled, makes the 40 library objects (kept when a previous call made them). No file:
    // nothing is read. Fatal, naming the file: more than 10 batches, a count outside 0 to 40, a batch
    // that would stack more than 40 libraries, a name over 51 characters, a damaged file.
    static void LoadSoundLevel(const char* name);
    // Reads the batches of a sound-level file from the serialiser; fileName only names it in
    // messages. False (table emptied) when the file is refused while damage is not fatal.
    static bool ReadSoundLevel(hrSerialiser& serialiser, const char* fileName);
    // Carries out the next batch, or, while the last one still loads or right after one was carried
    // out, queues the request and mutes the sounds. The argument is not used.
    static void LoadNextBatch(bool unused = false);
    // The name with the first agent's library rewritten for the second agent when player 0 plays
    // character 1: "quinsounds" first, else "quintraining".
    static void RewriteForAgent(kswString& name);

    // The language folder ("sound/english/" ...) of a language id; null for an unknown one.
    static const char* LanguageDirectory(int language);
    static const char* GetLanguageDirectory() { return s_languageDirectory; }

    // Direct reads of the table (null before SetAllSoundProperties).
    static const soundEntry* GetEntry(soundIDlist id);
    static uint32_t GetClassBits(soundIDlist id);
    // True when the list named the sound; otherwise warns once for the id and returns false.
    static bool IsNamed(soundIDlist id);
    // The sound's parameters; null for an id the list does not name.
    static soundParams* GetParams(soundIDlist id);
    // The emitter volume the players start the sound with: 0 for an id the list does not name.
    static float GetVolume(soundIDlist id);

    static soundEntry* s_soundProperties;
    static const char* s_languageDirectory;
    static toneLib s_toneLibraryStack[c_toneLibraryStackSize];
    static toneLibBatch s_toneLibBatch[c_toneLibBatchCount];
    static int32_t s_nextBatch;
    static int32_t s_numLoadedToneLibs;
    static bool s_delayOneFrame;

    // The id of the name as GetSoundIDFromString finds it; None when none matches.
    static soundIDlist FindSoundID(const kswString& name);

private:
    static uint32_t NextRandom();
};
