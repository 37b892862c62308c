#pragma once
// The impact record that collision handlers hand to a projectile's impact sound and effect
// operations.

#include "support/ML_Vector.h"

#include <cstdint>

class plxCollisionNode;
class spSceneNode;

class ovImpactEffectBase
{
public:
    struct ImpactEvent
    {
        mlVector3D m_position = mlVector3DZero;
        mlVector3D m_normal = mlVector3DZero;
        // The projectile's forward axis at the impact.
        mlVector3D m_direction = mlVector3DZero;
        // The projectile's level; -1 for none.
        int32_t m_level = -1;
        // The struck creature's node and its body's collision node, or null.
        spSceneNode* m_hitNode = nullptr;
        plxCollisionNode* m_hitCollisionNode = nullptr;
        // The world contact's surface flags; 0 for object contacts.
        uint32_t m_surfaceFlags = 0;
        // The other node's collision type flags; 0 for world contacts.
        uint32_t m_collisionType = 0;
    };
};
