#pragma once
// The cull that lights an incidental object like a creature: while the object's node is culled, one
// of a fixed pool of lighting-domain switchers (the creatures' domain, sampled at the object) brackets
// its display-list entries, so the level's moving lights fall on it. The pool is handed out afresh
// each frame; objects beyond the pool's 128 are drawn without one. Beyond its level of detail's
// distance from the camera an object is rejected before any node work.

#include "game/incidentals/OV_IncidentalLogic.h"

#include <cstdint>

class ovDynamicLightingDomainSwitcher;

class ovIncidentalCullLogic_DynamicLighting : public ovIncidentalCullLogic
{
public:
    static constexpr int c_switcherCount = 128;

    // The pool of switchers, none used.
    explicit ovIncidentalCullLogic_DynamicLighting(const kswString& name);
    ~ovIncidentalCullLogic_DynamicLighting() override;

    // Culls the object's node (its actor, else its prototype's tree, else its own node) at the object's
    // placement inside the next free switcher; the node is put back, a node without a transform of its
    // own lifted by 1e-5. An object with no node at all is not drawn. Fatal without the rendering info.
    void Execute(ovIncidentalObject& object, ovIncidentalScene& scene, float farClip) const override;
    // Every switcher free again.
    void BeginFrame() const override { m_switchersUsed = 0; }

    int GetSwitchersUsed() const { return m_switchersUsed; }
    ovDynamicLightingDomainSwitcher* GetSwitcher(int index) const { return m_switchers[index]; }

private:
    ovDynamicLightingDomainSwitcher* m_switchers[c_switcherCount];
    mutable int32_t m_switchersUsed = 0;
};
