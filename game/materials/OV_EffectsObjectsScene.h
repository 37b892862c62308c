#pragma once
// The named placements of a level's effects model: every node whose name carries the prefix becomes
// an effects object with its name (prefix and index suffix cut off), its index, the group level of
// its nearest "L<digit>" ancestor, its node and mesh surface and its transform relative to the
// gathered root; soft-image lights among them form the soft light set. Valid only while the model
// is loaded.

#include "support/KSW_String.h"
#include "support/ML_Transform.h"

#include <vector>

class spLightSoftImage;
class spMeshSurface;
class spSceneNode;

struct ovEffectsObject
{
    int32_t m_level = 0;
    kswString m_name;
    spMeshSurface* m_meshSurface = nullptr;
    spSceneNode* m_node = nullptr;
    mlTransform m_transform;
    int32_t m_index = 0;
};

class ovEffectsObjectsScene
{
public:
    // The object answered when nothing matches: no node, at (100000, 100000, 100000).
    static constexpr float c_nowhere = 100000.0f;

    ovEffectsObjectsScene(spSceneNode& root, const kswString& prefix);
    ovEffectsObjectsScene(const ovEffectsObjectsScene&) = delete;
    ovEffectsObjectsScene& operator=(const ovEffectsObjectsScene&) = delete;

    // The n-th object (from 0, in gathering order) of the name, without regard to case; the null
    // object when there are fewer.
    const ovEffectsObject* FindObject(const kswString& name, int n) const;
    mlVector3D FindObjectPosition(const kswString& name, int n) const;
    // The n-th pair of an object named first and the first object named second with the same index;
    // first-name objects without a partner are skipped. False when there is no n-th pair.
    bool FindConnectedObjects(const kswString& first, const kswString& second, const ovEffectsObject*& a,
                              const ovEffectsObject*& b, int n) const;
    const std::vector<spLightSoftImage*>& GetSoftLightSet() const { return m_softLights; }
    const std::vector<ovEffectsObject>& GetObjects() const { return m_objects; }
    const ovEffectsObject& GetNullObject() const { return m_null; }

private:
    void GatherObjects(spSceneNode& root, spSceneNode& node, int level);

    std::vector<ovEffectsObject> m_objects;
    std::vector<spLightSoftImage*> m_softLights;
    ovEffectsObject m_null;
    kswString m_prefix;
};
