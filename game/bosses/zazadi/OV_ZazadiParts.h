#pragma once
// What the Zazadi's body and its parts share: clip handling that passes over a missing clip, showing
// and hiding a part, and the place of a node.

#include "animation/BK_AnimationController.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

class bkAnimationActor;
class plxCollisionNode;
class spSceneNode;

// The clip of that name on the actor; null without either.
bkAnimationController* ovZazadiClip(bkAnimationActor* actor, const char* name);
void ovZazadiSetType(bkAnimationController* clip, bkAnimationPlaybackType type);
void ovZazadiPlay(bkAnimationController* clip, bool playing);
// Forward or reversed, from the time given (a negative time: from the clip's end), playing.
void ovZazadiPlayFrom(bkAnimationController* clip, float time, bool reverse = false);
float ovZazadiTimeOf(const bkAnimationController* clip);
// A missing clip counts as ended.
bool ovZazadiFinishesWithin(const bkAnimationController* clip, float seconds);

// Shown: the actor runs and the node draws; hidden: frozen and not drawn.
void ovZazadiShow(bkAnimationActor* actor, bool shown);
bool ovZazadiIsShown(const bkAnimationActor* actor);

// The translation and rotation of the node's transform; the origin and identity without one.
mlVector3D ovZazadiTranslationOf(const spSceneNode* node);
mlQuaternion ovZazadiRotationOf(const spSceneNode* node);
// The node's world position; the origin for null.
mlVector3D ovZazadiWorldPosition(const spSceneNode* node);
// The node when it is a collision node; null otherwise.
plxCollisionNode* ovZazadiCollisionNode(spSceneNode* node);
// A collision node of the tree switched on or off; nothing for null.
void ovZazadiEnableCollision(plxCollisionNode* node, bool enabled);

class ovCreatureBase;

// The first player; null without one.
ovCreatureBase* ovZazadiPlayer();
// The player's velocity; none for a creature that is not the player's.
mlVector3D ovZazadiPlayerVelocity(const ovCreatureBase& player);
// The player's velocity times the distance over the speed: where it will be when a shot from the
// place arrives, a metre above its feet.
mlVector3D ovZazadiLeadAim(const ovCreatureBase& player, const mlVector3D& from, float speed);
