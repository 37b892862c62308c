#pragma once
// The beam of a Dezev tentacle's laser, pooled in the scheduled-object archive. It follows the laser
// node it was begun on until killed; it draws nothing yet.

#include "game/particles/OV_ScheduledObjectArchive.h"

class spSceneNode;

class ovDezevCageBeam : public ovScheduledObject
{
public:
    static ovScheduledObject* CreationMethod() { return new ovDezevCageBeam; }

    // Active on the node.
    void Begin(spSceneNode* node);
    // Idle, the node forgotten.
    void Kill();

    spSceneNode* GetNode() const { return m_node; }

private:
    spSceneNode* m_node = nullptr;
};
