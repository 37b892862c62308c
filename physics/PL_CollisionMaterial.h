#pragma once
// How one class of collidable things behaves: its type bits, the types it is tested against, reacts
// to and is pushed out of, rebound, friction and the values handed to a collision node's particle.
// Types of at least 0x1000000 belong to the world databases' materials; entity materials use the low
// 24 bits. Materials live in the collision manager's pool and head the lists of their entities.

#include "support/KSW_String.h"
#include "support/ML_Vector.h"

#include <cstdint>

class plCollisionEntity;

class plCollisionMaterial
{
public:
    static constexpr uint32_t c_firstWorldType = 0x1000000;

    // No links, then Initialise.
    plCollisionMaterial();
    plCollisionMaterial(const plCollisionMaterial&) = delete;
    plCollisionMaterial& operator=(const plCollisionMaterial&) = delete;

    // The defaults: type 1, every mask all bits, rebound and friction 0.5, empty name. The pool index
    // and the list links are kept.
    void Initialise();

    void SetFriction(float friction) { m_friction = friction; }
    float GetFriction() const { return m_friction; }
    void SetRebound(float rebound) { m_rebound = rebound; }
    float GetRebound() const { return m_rebound; }
    void SetSuggestedMaxVelocity(float velocity) { m_suggestedMaxVelocity = velocity; }
    void SetNormaliseDirectionScale(const mlVector3D& scale) { m_normaliseDirectionScale = scale; }
    const kswString& GetName() const { return m_name; }

    int m_type;
    int m_testTypes;
    int m_reactTypes;
    int m_normaliseTypes;
    float m_suggestedMaxVelocity;
    float m_mass;
    float m_rebound;
    float m_friction;
    float m_positionJitter;    // 0 switches position smoothing off
    float m_orientationJitter; // 0 switches orientation smoothing off
    mlVector3D m_normaliseDirectionScale;
    kswString m_name;
    plCollisionEntity* m_entities; // head of the entities using the material
    int m_index;                   // pool index, given at manager start-up
    plCollisionMaterial* m_next;   // links of the manager's free or used list (kswLinkList)
    plCollisionMaterial* m_prev;
    bool m_newContactEventsOnly; // no event from a pair that already touched in its previous test
};
