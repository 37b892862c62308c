#pragma once
// The points of a character's surface particle set shown as small glowing sprites riding on the body
// parts they were sampled from. Points appear at a fixed rate in the set's order, so that the glow
// spreads over the body. Scheduled objects; the burn of a teleport-in derives from it.

#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/particles/OV_SurfaceParticleTestManager.h"

#include "support/ML_Transform.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;
class ovSurfaceParticleSet;
class ovSurfacePositionData;
class spSceneNode;

class ovAttachedSurfaceParticles : public ovScheduledObject
{
public:
    static constexpr int c_maxParts = 32;
    static constexpr int c_colourCount = 128;

    struct Part
    {
        ovSurfaceParticleSet* m_set;
        int32_t m_shownCount;
        spSceneNode* m_node;
        bool m_enabled;
        mlTransform m_currentTransform;
        mlTransform m_previousTransform;
    };

    ovAttachedSurfaceParticles() = default;
    ~ovAttachedSurfaceParticles() override = default;

    // Binds the object's set tree to the carrier's parts; no point shows yet.
    void Begin(ovSurfaceParticleTestManager::SurfaceParticleObject kind, spSceneNode& carrier);
    // Ages, lets points appear, follows every part.
    void Update() override;
    // The points shown of every enabled part, at its current transform.
    void Render() override;
    // The block the points draw with; none here.
    virtual ovGenericInterfaceReduced_RenderStateBlock* GetStateBlock() const { return nullptr; }

    int GetTransformCount() const { return m_partCount; }
    const mlTransform& GetCurrentTransform(int part) const { return m_parts[part].m_currentTransform; }
    const mlTransform& GetPreviousTransform(int part) const { return m_parts[part].m_previousTransform; }
    const Part& GetPart(int part) const { return m_parts[part]; }
    int GetOrderPosition() const { return m_orderPosition; }
    float GetParticleSize() const { return m_particleSize; }
    float GetAge() const { return m_age; }
    float GetAlpha() const { return m_alpha; }

    // Binds the set (when its hint is one of the 32 parts) to the node found under the given one by
    // the set's node name, then its children to that node (to the given one when none was found).
    void AddSubSets(ovSurfaceParticleSet& set, spSceneNode& node);
    // The first count points of the array as sprites placed by the transform.
    void RenderData(const ovSurfacePositionData& data, int count, const mlTransform& transform,
                    const ovGenericInterfaceReduced_RenderStateBlock* block);

    // The burn gradient in device order (channels halved, red in the low byte), alpha 0.
    static const uint32_t* ColourTable();

protected:
    Part m_parts[c_maxParts] = {};
    int m_partCount = 0;
    spSceneNode* m_carrier = nullptr;
    ovSurfaceParticleSet* m_set = nullptr;
    const int32_t* m_order = nullptr;
    int32_t m_orderCount = 0;
    int32_t m_orderPosition = 0;
    float m_particleSize = 1.0f;
    float m_releaseRate = 0.0f;
    float m_age = 0.0f;
    float m_alpha = 0.4f;
};
