#include "game/particles/OV_PrototypeSet.h"

#include "render/scene/SP_SceneNodeInstance.h"

#include <algorithm>

void ovPrototypeSet::Gather(spSceneNode& tree)
{
    if (tree.GetTypeInformation() == spSceneNodeInstance::GetStaticTypeInformation())
    {
        spSceneNodePrototype* prototype = static_cast<spSceneNodeInstance&>(tree).GetPrototype();
        if (prototype != nullptr &&
            std::find(m_prototypes.begin(), m_prototypes.end(), prototype) == m_prototypes.end())
            m_prototypes.push_back(prototype);
    }
    for (spSceneNode* child = tree.GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        Gather(*child);
}
