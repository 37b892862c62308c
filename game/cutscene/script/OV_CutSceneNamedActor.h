#pragma once
// A name a cut-scene script declares for something it moves or commands: a model made for the script
// or a global actor, the player, the game camera, the sub-scene's camera, a level creature borrowed
// while the script needs it, a node of the level scene or a particle effect. It gives statements the
// node to move, the animation actor to animate and the interface commands call.
//
// Definition lines: "actor" name source (source "Player", "Camera", "SecondaryCamera", "SceneNode" or
// a prototype / global-actor name), "creature" name creature-actor-name, "ParticleEffect" name model.

#include "game/creatures/OV_CreatureBase.h"

#include "support/KSW_String.h"

class bkAnimationActor;
class hrSerialiser;
class ovActorBase;
class ovCutSceneCommand;
class ovCutSceneInterface;
class spSceneNode;
class spxEffectGroup;

class ovCutSceneNamedActor
{
public:
    enum Kind
    {
        Kind_Actor = 0,
        Kind_Player = 1,
        Kind_Camera = 2,
        Kind_SecondaryCamera = 3,
        Kind_Creature = 4,
        Kind_SceneNode = 5,
        Kind_Particle = 6,
        Kind_Undecided = 7,
    };

    // Kind undecided, nothing held, an empty interface.
    ovCutSceneNamedActor();
    // Gives a borrowed creature back; deletes a made actor or effect group, then the interface.
    ~ovCutSceneNamedActor();
    ovCutSceneNamedActor(const ovCutSceneNamedActor&) = delete;
    ovCutSceneNamedActor& operator=(const ovCutSceneNamedActor&) = delete;

    // Reads the definition line that starts at position, then Init. False drops the actor: fewer
    // than three words (logged, compile-error flag set) or a failed Init.
    bool LoadSource(const kswString& text, size_t position);
    // Serialise, then Init.
    bool Load(hrSerialiser& s);
    // Kind code (1 creature, 2 particle effect, 0 otherwise), name, source name.
    void Serialise(hrSerialiser& s);
    // Decides the kind from the source and sets it up; false when a particle model is no effect group.
    bool Init();
    // The animation actor of kind 0: the prototype "AnimProto_" + source, hidden, under "Creature".
    void CreateActor();

    // The animation actor (a creature is borrowed first).
    bkAnimationActor* GetActor();
    // Without borrowing: kind 0's made actor, else the held creature's body's animation actor.
    bkAnimationActor* GetActorSafe() const;
    // The node the actor moves (a creature is borrowed first); null for an undecided kind without a
    // bound node.
    spSceneNode* GetSceneNode();
    // The functions commands may call on this actor; a creature is borrowed and adds its own first.
    ovCutSceneInterface* GetInterface();
    // The interface's answer to the command (a creature is borrowed first).
    int TryCommand(ovCutSceneCommand& command);
    ovCreatureBase* GetCreatureNoBorrow() const { return m_creature; }

    const char* GetName() const { return m_name.c_str(); }
    void SetName(const kswString& name) { m_name = name; }
    const char* GetSourceName() const { return m_sourceName.c_str(); }
    Kind GetType() const { return m_kind; }
    void SetType(Kind kind) { m_kind = kind; }
    // Binds the level node of a scene-node actor (not owned).
    void SetNode(spSceneNode* node) { m_sceneNode = node; }
    void Pause(bool pause) { m_paused = pause; }
    bool IsPaused() const { return m_paused; }
    bool IsBorrowed() const { return m_borrowed; }
    // Clears (hide) or sets the node's drawn bit; the camera is never hidden.
    void Hide(bool hide);
    // Steps a borrowed creature, which the creature system leaves alone while it is lent.
    void Update(float dt);

    void CreatureBorrow();
    void CreatureReturn();
    // The sub-scene camera's functions: run the sub-scene with the main scene under it, showing it
    // on the named actor's meshes; move the named actor into it; stop it, putting everything back.
    void ActivateSubscene(const kswString& actorName);
    void AttachToSubscene(const kswString& actorName);
    void DeactivateSubscene();

    // Shows or hides every active creature with an actor and the player, and switches creature
    // updates on or off with them.
    static void AllCreaturesVisible(bool visible);

private:
    kswString m_name;
    kswString m_sourceName;
    bkAnimationActor* m_animationActor = nullptr;
    ovCreatureBase* m_creature = nullptr;
    ovCreatureBase::Status m_savedStatus = ovCreatureBase::StatusInactive;
    ovActorBase* m_actor = nullptr;
    ovCutSceneInterface* m_interface;
    bool m_paused = false;
    bool m_borrowed = false;
    bool m_interfacePrepared = false;
    bool m_returnRegistered = false;
    // Whether CreateActor made the animation actor (a global actor is not ours to delete).
    bool m_madeActor = false;
    Kind m_kind = Kind_Undecided;
    spxEffectGroup* m_effectGroup = nullptr;
    spSceneNode* m_sceneNode = nullptr;
    // Where ActivateSubscene took the main scene from, to put it back.
    spSceneNode* m_mainSceneParent = nullptr;
};
