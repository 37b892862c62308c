#pragma once
// Gib sets: the pooled scheduled objects that hold the flying pieces of one creature kind and set
// them off together. Each kind's class builds its pieces once, when its pool is made at the start of
// the in-game run, so no model loads during play. Game code reaches them by kind only: Occur,
// GibName and GibCount.

#include "game/effects/OV_CharacterGib.h"
#include "game/particles/OV_ScheduledObjectArchive.h"

#include <cstdint>

class spMeshSurface;

// The kinds; 9 means a creature has no gib set, and 10 asks a teleport-in for no effect.
enum ovCharacterGibSetType : int32_t
{
    ovCharacterGibSetType_Riduri = 0,
    ovCharacterGibSetType_Vivizore = 1,
    ovCharacterGibSetType_Ruvazuva = 2,
    ovCharacterGibSetType_Dezuzuz = 3,
    ovCharacterGibSetType_DezuzuzDeath = 4,
    ovCharacterGibSetType_Zudured = 5,
    ovCharacterGibSetType_SharkGuy = 6,
    ovCharacterGibSetType_Mech = 7,
    ovCharacterGibSetType_HoverDroid = 8,
    ovCharacterGibSetType_Default = 9,
    ovCharacterGibSetType_None = 10,
};

// Which mesh surfaces of a prototype become pieces.
class ovMeshSurfaceSelection
{
public:
    virtual ~ovMeshSurfaceSelection() = default;
    virtual bool operator()(const spMeshSurface& surface) const = 0;
};

// Every surface except the Mech's head, face, feet and its pilot.
class ovMeshSurfaceSelection_MeshGibSet : public ovMeshSurfaceSelection
{
public:
    bool operator()(const spMeshSurface& surface) const override;
};

class ovCharacterGibSet : public ovScheduledObject
{
public:
    // An array of the capacity, empty.
    explicit ovCharacterGibSet(int32_t capacity);
    // Deletes every piece.
    ~ovCharacterGibSet() override;

    // A free set of the kind begun with every piece begun alike; null (nothing happens) when none is
    // free, the kind has no pool, or for kinds 9 and 10.
    static ovCharacterGibSet* Occur(int32_t kind, ovCharacterGibOccurance occurance, spSceneNode* node,
                                    const mlVector3D& position, float force, const mlVector3D& velocity,
                                    const mlVector3D& point);
    // The pieces of the kind's first pooled set; 0 without a pool.
    static int32_t GibCount(int32_t kind);
    // The name of the kind's index-th piece (its model's first child's, else the model's); "" without
    // a pool, a model, or for an index outside the count.
    static const char* GibName(int32_t kind, int32_t index);

    // Every piece steps; with none active after that the set ends.
    void Update() override;
    // Every piece culls itself; the pieces draw through their own trees.
    void Cull() override;
    // Every piece back to rest, then the set back to its pool.
    void End() override;

    // A piece of the model; a full set ignores it.
    virtual void AddGib(const char* modelName, ovSoundList::soundIDlist sound, ovCharacterGibCollisionType collision);
    // A piece around the node (owned from now on); a full set deletes it.
    virtual void AddGib(spSceneNode* node, ovSoundList::soundIDlist sound, ovCharacterGibCollisionType collision);
    // A piece for each mesh surface of the prototype's tree that the selection takes (all without
    // one), each around a copy of that surface alone; nothing without the prototype.
    virtual void AddFullActorGibs(const char* prototype, ovSoundList::soundIDlist sound,
                                  ovCharacterGibCollisionType collision, const ovMeshSurfaceSelection* selection);

    int32_t GetGibCount() const { return m_gibCount; }
    int32_t GetCapacity() const { return m_capacity; }
    ovCharacterGib* GetGib(int index) const { return m_gibs[index]; }

protected:
    // Appends a piece built by the kind's class (no capacity check).
    void Append(ovCharacterGib* gib) { m_gibs[m_gibCount++] = gib; }

private:
    ovCharacterGib** m_gibs;
    int32_t m_capacity;
    int32_t m_gibCount = 0;
};

// A free set of the kind, or its first pooled set whatever its state; null for kinds outside 0 to 8
// or without a pool.
ovCharacterGibSet* ovFindFreeGibSet(int32_t kind);
ovCharacterGibSet* ovFindFirstGibSet(int32_t kind);

class ovRiduriGibSet : public ovCharacterGibSet
{
public:
    ovRiduriGibSet();
    static ovScheduledObject* CreationMethod();
};

class ovVivizoreGibSet : public ovCharacterGibSet
{
public:
    ovVivizoreGibSet();
    static ovScheduledObject* CreationMethod();
};

class ovRuvazuvaGibSet : public ovCharacterGibSet
{
public:
    ovRuvazuvaGibSet();
    static ovScheduledObject* CreationMethod();
};

class ovDezuzuzGibSet : public ovCharacterGibSet
{
public:
    ovDezuzuzGibSet();
    static ovScheduledObject* CreationMethod();
};

class ovDezuzuzDeathGibSet : public ovCharacterGibSet
{
public:
    ovDezuzuzDeathGibSet();
    static ovScheduledObject* CreationMethod();
};

class ovZuduredGibSet : public ovCharacterGibSet
{
public:
    ovZuduredGibSet();
    static ovScheduledObject* CreationMethod();
};

class ovSharkGuyGibSet : public ovCharacterGibSet
{
public:
    ovSharkGuyGibSet();
    static ovScheduledObject* CreationMethod();
};

class ovMechGibSet : public ovCharacterGibSet
{
public:
    ovMechGibSet();
    static ovScheduledObject* CreationMethod();
};

class ovHoverDroidGibSet : public ovCharacterGibSet
{
public:
    ovHoverDroidGibSet();
    static ovScheduledObject* CreationMethod();
};
