#pragma once
// A name a cut-scene script declares for something it moves or commands. Only what statements need
// exists yet: the name, the kind, the actor's own command interface and the scene node it is bound
// to; borrowing creatures, made actors, cameras and particle effects come with the script loader.

#include "support/KSW_String.h"

class ovCutSceneCommand;
class ovCutSceneInterface;
class spSceneNode;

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

    // Kind undecided, no node, an empty interface.
    ovCutSceneNamedActor();
    ~ovCutSceneNamedActor();
    ovCutSceneNamedActor(const ovCutSceneNamedActor&) = delete;
    ovCutSceneNamedActor& operator=(const ovCutSceneNamedActor&) = delete;

    const char* GetName() const { return m_name.c_str(); }
    void SetName(const kswString& name) { m_name = name; }
    Kind GetType() const { return m_kind; }
    void SetType(Kind kind) { m_kind = kind; }
    // Binds the node the actor stands for (not owned).
    void SetNode(spSceneNode* node) { m_node = node; }
    // The bound node, null when none.
    spSceneNode* GetSceneNode() const { return m_node; }
    // The functions commands may call on this actor.
    ovCutSceneInterface* GetInterface() { return m_interface; }
    // The interface's answer to the command.
    int TryCommand(ovCutSceneCommand& command);

    // Shows or hides every active creature with an actor and the player, and switches creature
    // updates on or off with them.
    static void AllCreaturesVisible(bool visible);

private:
    kswString m_name;
    Kind m_kind = Kind_Undecided;
    spSceneNode* m_node = nullptr;
    ovCutSceneInterface* m_interface;
};
