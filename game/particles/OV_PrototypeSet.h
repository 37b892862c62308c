#pragma once
// The prototypes a tree uses through instance nodes, also through prototypes used inside
// prototypes, each with how often it was met, so that work done on a loaded model or level section
// can reach the shared geometry as well as the tree.

#include <cstddef>
#include <cstdint>
#include <vector>

class spSceneNode;
class spSceneNodePrototype;

struct ovPrototypeReference
{
    spSceneNodePrototype* m_prototype;
    int32_t m_count;
};

class ovPrototypeSet
{
public:
    // Empty, with room for 32 references.
    ovPrototypeSet();
    // Frees the list, not the prototypes.
    ~ovPrototypeSet() = default;
    ovPrototypeSet(const ovPrototypeSet&) = delete;
    ovPrototypeSet& operator=(const ovPrototypeSet&) = delete;

    // Adds the prototype of every instance node of the tree, in pre-order.
    void Gather(spSceneNode& tree);
    // A listed prototype counts once more; a new one is appended with count 1 and its own tree
    // gathered.
    void Add(spSceneNodePrototype& prototype);
    // Appends the other set's references in order (equal prototypes are not merged); adding a set
    // to itself changes nothing.
    ovPrototypeSet& operator+=(const ovPrototypeSet& other);

    const std::vector<ovPrototypeReference>& GetReferences() const { return m_references; }
    int GetCount() const { return static_cast<int>(m_references.size()); }
    spSceneNodePrototype* GetPrototype(int index) const
    {
        return m_references[static_cast<std::size_t>(index)].m_prototype;
    }

private:
    std::vector<ovPrototypeReference> m_references;
};
