#pragma once
// The prototypes a tree's instance nodes use, each once, so that work done on a loaded model can
// reach the shared geometry as well as the tree.

#include <vector>

class spSceneNode;
class spSceneNodePrototype;

class ovPrototypeSet
{
public:
    ovPrototypeSet() = default;
    ~ovPrototypeSet() = default;
    ovPrototypeSet(const ovPrototypeSet&) = delete;
    ovPrototypeSet& operator=(const ovPrototypeSet&) = delete;

    // Adds the prototype of every instance node of the tree not yet in the set, depth first.
    void Gather(spSceneNode& tree);

    const std::vector<spSceneNodePrototype*>& GetPrototypes() const { return m_prototypes; }

private:
    std::vector<spSceneNodePrototype*> m_prototypes;
};
