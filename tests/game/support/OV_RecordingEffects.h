#pragma once
// The effect objects a body asks for, held or recorded for the test: an entrance and a gore burst
// that run until the test ends them, and a shadow caster that notes its requests.

#include "game/effects/OV_AlienExplosionSequence.h"
#include "game/effects/OV_InGameShadowCaster.h"
#include "game/effects/OV_TeleportInSequence.h"

#include <vector>

namespace ovTest
{

// An entrance that runs until the test ends it.
class HeldTeleport : public ovTeleportInSequence
{
public:
    void Begin(ovTeleportInType type, spSceneNode* body, const mlTransform& transform,
               ovSurfaceParticleTestManager::SurfaceParticleObject surfaceObject,
               ovCharacterGibSetType gibSet, ovCharacterSurfacePropertiesAnimation* surface) override
    {
        ++m_begins;
        m_body = body;
        ovTeleportInSequence::Begin(type, body, transform, surfaceObject, gibSet, surface);
    }
    void Update() override {}

    int m_begins = 0;
    spSceneNode* m_body = nullptr;
};

// A burst that runs until the test lets it finish.
class HeldBurst : public ovAlienExplosionSequence
{
public:
    void Begin(ovAlienExplosionType type, spSceneNode* node, const mlTransform& transform,
               ovSurfaceParticleTestManager::SurfaceParticleObject surfaceObject,
               ovCharacterGibSetType gibSet, ovCharacterSurfacePropertiesAnimation* surface,
               const spColor& color) override
    {
        ++m_begins;
        m_type = type;
        ovAlienExplosionSequence::Begin(type, node, transform, surfaceObject, gibSet, surface, color);
    }
    bool Release(bool force) override
    {
        if (force)
        {
            ++m_forced;
            End();
            return true;
        }
        ++m_releases;
        if (!m_done)
            return false;
        End();
        return true;
    }

    int m_begins = 0;
    int m_releases = 0;
    int m_forced = 0;
    bool m_done = false;
    ovAlienExplosionType m_type = ovAlienExplosionType_None;
};

class RecordingShadows : public ovInGameShadowCaster
{
public:
    RecordingShadows() : ovInGameShadowCaster(spColorBlack) {}
    void RequestBlobShadow(spSceneNode* node, float radius, ovBlobShadowType) override
    {
        m_requests.push_back(node);
        m_radius = radius;
    }
    void ReleaseBlobShadow(spSceneNode* node) override { m_releases.push_back(node); }

    std::vector<spSceneNode*> m_requests;
    std::vector<spSceneNode*> m_releases;
    float m_radius = 0.0f;
};

} // namespace ovTest
