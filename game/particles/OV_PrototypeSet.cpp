/*
 * Lists the prototypes reached from a scene tree. Gather passes what it finds to Add, and Add
 * calls Gather again for the tree of a prototype it hasn't listed yet.
 */
#include "game/particles/OV_PrototypeSet.h"

#include "render/scene/SP_SceneNodeInstance.h"
#include "render/scene/SP_SceneUtil.h"

ovPrototypeSet::ovPrototypeSet()
{
    m_references.reserve(32);
}

void ovPrototypeSet::Gather(spSceneNode& tree)
{
    for (spSceneNode* node = &tree; node != nullptr; node = spSceneUtil::GetNextInTreeTraversal(&tree, node))
        if (const spSceneNodeInstance* instance = node->AsSceneNodeInstance())
            if (spSceneNodePrototype* prototype = instance->GetPrototype())
                Add(*prototype);
}

void ovPrototypeSet::Add(spSceneNodePrototype& prototype)
{
    for (ovPrototypeReference& reference : m_references)
        if (reference.m_prototype == &prototype)
        {
            ++reference.m_count;
            return;
        }
    // Must be listed before its tree is gathered: a prototype that contains itself is then only
    // counted, and the recursion ends.
    m_references.push_back({&prototype, 1});
    if (spSceneNode* root = prototype.GetRoot())
        Gather(*root);
}

ovPrototypeSet& ovPrototypeSet::operator+=(const ovPrototypeSet& other)
{
    // Inserting a vector's own range into itself is not allowed.
    if (&other == this)
        return *this;
    m_references.reserve(m_references.size() + other.m_references.size());
    m_references.insert(m_references.end(), other.m_references.begin(), other.m_references.end());
    return *this;
}
