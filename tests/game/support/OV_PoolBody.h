#pragma once
// Bodies that pools can build without models: the actor factory's rows get a maker of a plain body
// with a scene node of its own while a ScopedActorMakers lives.

#include "game/actors/OV_ActorBase.h"
#include "game/actors/OV_ActorFactory.h"

#include "render/scene/SP_SceneNode.h"

#include <utility>
#include <vector>

namespace ovTest
{

class PoolBody : public ovActorBase
{
public:
    PoolBody() : m_serial(s_made++) { ++s_live; }
    ~PoolBody() override { --s_live; }

    static ovActorBase* Make() { return new PoolBody; }

    void Initialise(const mlVector3D&, const mlQuaternion&, ovCreatureBase* creature) override
    {
        m_creature = creature;
    }
    void Uninitialise() override
    {
        ++m_uninitialised;
        m_creature = nullptr;
    }
    void Update(float) override {}
    float GetHealth() const override { return 1.0f; }
    void SetHealth(float) override {}
    float GetMaxHealth() const override { return 1.0f; }
    bool IsDead() const override { return false; }
    ovCreatureBase* GetCreature() override { return m_creature; }
    void SetActive(bool) override {}
    mlVector3D GetPosition() override { return m_node.GetPosition(); }
    mlQuaternion GetOrientation() override { return m_node.GetOrientation(); }
    mlTransform GetTransform() override { return m_node.GetLocalToParentTransformOrIdentity(); }
    spSceneNode* GetNode() override { return &m_node; }
    bkAnimationActor* GetActor() override { return nullptr; }
    bool ValidTarget() const override { return false; }
    int GetTargetPositionCount() override { return 0; }
    bool GetTargetPosition(int, mlVector3D&) override { return false; }

    spSceneNode m_node;
    ovCreatureBase* m_creature = nullptr;
    int m_uninitialised = 0;
    int m_serial; // in order of making

    // Bodies alive now, and made so far.
    static inline int s_live = 0;
    static inline int s_made = 0;
};

// Every name given makes a PoolBody until the object goes.
class ScopedActorMakers
{
public:
    ScopedActorMakers(std::initializer_list<const char*> names, ovActorFactory::Maker maker = &PoolBody::Make)
    {
        for (const char* name : names)
        {
            m_saved.emplace_back(name, ovActorFactory::FindMaker(name));
            ovActorFactory::RegisterMaker(name, maker);
        }
    }
    // The makers the names had before: the game's kinds registered by an earlier pool stay.
    ~ScopedActorMakers()
    {
        for (const auto& [name, maker] : m_saved)
            ovActorFactory::RegisterMaker(name, maker);
    }
    ScopedActorMakers(const ScopedActorMakers&) = delete;
    ScopedActorMakers& operator=(const ScopedActorMakers&) = delete;

private:
    std::vector<std::pair<kswString, ovActorFactory::Maker>> m_saved;
};

} // namespace ovTest
