/*
 * Gives creature code one shared spelling for the keys it looks up in placement objects, the
 * "creature" dictionary, animation sets and scene trees, so a reader and the data can't drift
 * apart through a mistyped literal. The class is only a scope for static constants; their values
 * are set where they are defined, not here. The species data and the destructible portal test a
 * field with GetData or read it through ovGetMarrowData, passing c_str() and a default. Since the
 * members are objects of a string class, initialisers of globals in other source files must not
 * rely on them being constructed yet.
 */
#pragma once
// The names the level data and the creature classes share: the placement fields creatures read,
// the animation and scene-node names their bodies look up, and the event of a kill credited to the
// player.

#include "support/KSW_String.h"

class ovCreatureDB
{
public:
    // No object can be made; members are reached as ovCreatureDB::name.
    ovCreatureDB() = delete;

    // Placement fields.
    static const kswString c_activationAlwaysName;
    static const kswString c_generateName;
    // Links a dictionary object to a creature class: InitialiseSpeciesData turns its string into a
    // type record and skips an object that lacks the field or whose name matches no type.
    static const kswString c_scriptClassName;
    // The portal reads this straight from its placement, with the zero vector as default, and puts
    // both its model and its collision node there.
    static const kswString c_positionName;
    // The portal turns only its model by this; its collision node gets the position alone.
    static const kswString c_orientationName;
    // Stored as species data only when the object has the field, so a missing one leaves
    // GetInteger to return its caller's default instead of a stored 0.
    static const kswString c_scorePointsName;
    // The portal's starting health before the level's difficulty multiplier. It is a separate key
    // from c_healthPointsName, which the portal doesn't read.
    static const kswString c_healthName;
    static const kswString c_patrolNodeName;
    static const kswString c_healthPointsName;
    static const kswString c_weaponTypeName;
    static const kswString c_activationEventName;
    static const kswString c_activationProximityName;
    static const kswString c_randomPickupDropName;
    // Species value of a class; the same element in a creature's own record wins over it.
    static const kswString c_clipSizeName;
    static const kswString c_teleportInName;
    static const kswString c_repeatCountName;
    static const kswString c_actionOptionName;
    static const kswString c_nextCommandName;
    static const kswString c_autoLinkOutName;
    static const kswString c_requiresPathfindingName;
    static const kswString c_triggerEventName;
    static const kswString c_triggerEvent2Name;
    static const kswString c_collisionRadiusName;
    static const kswString c_activateCameraTriggersName;
    static const kswString c_pickupPointsName;
    static const kswString c_pickupRespawnName;
    static const kswString c_pickupRespawnTimeName;
    static const kswString c_pickupWeaponTypeName;
    static const kswString c_pickupWeaponLevelName;
    static const kswString c_pickupTimeoutName;
    static const kswString c_hoverHeight;
    static const kswString c_circleDistance;
    static const kswString c_dropBombDistance;
    static const kswString c_suicideEventName;
    static const kswString c_sectorGeneratorID;
    static const kswString c_numberOfCyclesName;
    static const kswString c_explicitSpawningControlName;
    static const kswString c_timerDelayName;
    static const kswString c_cycleTimerDelayName;
    static const kswString c_spawnListName;
    static const kswString c_eventWhenAllDeadName;
    static const kswString c_friendsGroupName;
    static const kswString c_creaturesToSpawnName;
    static const kswString c_linksName;
    static const kswString c_spawnerLinksName;
    static const kswString c_barrierActivationEvent;
    static const kswString c_barrierDeactivationEvent;
    static const kswString c_barrierHeight;
    static const kswString c_barrierWidth;
    static const kswString c_barrierHasMirror;
    static const kswString c_surveillanceCamDefaultPitch;
    static const kswString c_surveillanceCamMaxPitch;
    static const kswString c_surveillanceCamMaxBearing;
    static const kswString c_surveillanceCamScanSpeed;
    static const kswString c_surveillanceCamCylinderRadius;
    static const kswString c_surveillanceCamDeactivationEvent;
    static const kswString c_surveillanceCamDetectionEvent;
    static const kswString c_plantGuyMirrorFloor;
    static const kswString c_liftCraneId;
    static const kswString c_liftCraneLink;
    static const kswString c_obstacleRayLink;
    static const kswString c_obstacleSize;

    // Animation names.
    static const kswString c_animName_ALERT;
    static const kswString c_animName_AMBUSH;
    static const kswString c_animName_BATTLEWAIT;
    static const kswString c_animName_BATTLETOPATROL;
    static const kswString c_animName_BOTHSHOOTLOOP;
    static const kswString c_animName_BOWL;
    static const kswString c_animName_DIE;
    static const kswString c_animName_HIT;
    static const kswString c_animName_HOVER;
    static const kswString c_animName_HOWL;
    static const kswString c_animName_HITDIE;
    static const kswString c_animName_LSIDELEAP;
    static const kswString c_animName_LSIDESTEP;
    static const kswString c_animName_LSHOOTLOOP;
    static const kswString c_animName_MACHINEGUN;
    // A member of its own beside c_animName_MACHINEGUN, so swapping one for the other can change
    // which animation a lookup finds.
    static const kswString c_animName_MACHGUN;
    static const kswString c_animName_PATROLNEUTRAL;
    static const kswString c_animName_PATROLWAIT;
    static const kswString c_animName_PATROLWAITA;
    static const kswString c_animName_PATROLWAITB;
    static const kswString c_animName_PATROLWAITC;
    static const kswString c_animName_POPUP;
    static const kswString c_animName_RELOAD;
    static const kswString c_animName_RSIDELEAP;
    static const kswString c_animName_RSIDESTEP;
    static const kswString c_animName_RSHOOTLOOP;
    static const kswString c_animName_SHOOT;
    static const kswString c_animName_SHOOTA;
    static const kswString c_animName_SHOOTB;
    static const kswString c_animName_SHOOTC;
    // The loop variants are A, B, C and R; unlike c_animName_SHOOT there is no plain member
    // without a letter.
    static const kswString c_animName_SHOOTLOOPA;
    static const kswString c_animName_SHOOTLOOPB;
    static const kswString c_animName_SHOOTLOOPC;
    static const kswString c_animName_SHOOTLOOPR;
    static const kswString c_animName_SPAWN;
    static const kswString c_animName_SURPRISE;
    static const kswString c_animName_THROW;
    static const kswString c_animName_TUMBLEL;
    static const kswString c_animName_TUMBLER;
    static const kswString c_animName_TURN90LR;
    static const kswString c_animName_WAIT;
    static const kswString c_animName_WAITCLUB;
    static const kswString c_animName_WALK;

    // Scene-node names ("FULCRUM" and "Fulcrum" are two names).
    static const kswString c_nodeName_CollGeo_MeleeWeapon;
    static const kswString c_nodeName_Enthoran;
    static const kswString c_nodeName_Kelortian;
    static const kswString c_nodeName_Drepp;
    static const kswString c_nodeName_FIRE;
    static const kswString c_nodeName_FIRE_L;
    static const kswString c_nodeName_FIRE_R;
    static const kswString c_nodeName_FULCRUM;
    static const kswString c_nodeName_Fulcrum;
    static const kswString c_nodeName_God;
    static const kswString c_nodeName_Grenade_geo;
    static const kswString c_nodeName_LFIRE;
    static const kswString c_nodeName_RFIRE;

    // Goes with the kill credit, which needs an active creature and a death caused by the player.
    // A creature that goes from active to dying and then to dead is credited at the first change
    // only, and one without a body is credited without this event.
    static const kswString c_eventName_CKBP;
};
