/*
 * Gives a material its default values; the constructor clears the pool index and both list links
 * itself because Initialise leaves those three alone.
 */
#include "physics/PL_CollisionMaterial.h"

plCollisionMaterial::plCollisionMaterial() : m_index(0), m_next(nullptr), m_prev(nullptr)
{
    Initialise();
}

void plCollisionMaterial::Initialise()
{
    m_type = 1;
    m_testTypes = -1;
    m_reactTypes = -1;
    m_normaliseTypes = -1;
    m_suggestedMaxVelocity = 3.4028235e37f;
    m_mass = 1.0f;
    m_rebound = 0.5f;
    m_friction = 0.5f;
    m_positionJitter = 0.0f;
    m_orientationJitter = 0.0f;
    m_normaliseDirectionScale = mlVector3DOne;
    m_name = kswEmptyString;
    m_entities = nullptr;
    m_newContactEventsOnly = false;
}
