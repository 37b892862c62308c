#pragma once
// The level's interactive scenery as a node of the game scene. The incidental objects themselves are
// not built yet: the scene keeps the clip distances of its detail levels, reads no prototypes and
// places no objects.

#include "game/incidentals/OV_IncidentalScene.h"

#include "render/scene/SP_SceneNode.h"

class dkDatabase;
class hrSerialiser;

class ovIncidentalSceneInGame : public spSceneNode, public ovIncidentalScene
{
    SP_DECLARE_TYPE(ovIncidentalSceneInGame)

public:
    static constexpr int c_lodCount = 9;

    ovIncidentalSceneInGame() = default;
    ~ovIncidentalSceneInGame() override = default;

    virtual void Startup() {}
    virtual void Shutdown() {}

    void SerialisePrototypeSet(hrSerialiser&, bool) {}
    void ResolvePrototypes() {}
    void Gather(dkDatabase&) {}
    void DestroyAllObjects() {}
    void CreateEvent() {}
    void ReleaseEvent() {}

    // Level 0 to 8; others are ignored.
    void SetClipDistanceForLOD(int level, float distance)
    {
        if (level >= 0 && level < c_lodCount)
            m_clipDistances[level] = distance;
    }
    float GetClipDistanceForLOD(int level) const { return m_clipDistances[level]; }

private:
    float m_clipDistances[c_lodCount] = {};
};
