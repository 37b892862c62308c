#include "render/scene/SP_SceneOptimiser.h"

#include "render/scene/SP_SceneNode.h"

void spSceneOptimiser::Optimise(spSceneNode* root, uint32_t options, spGeometryDescription* description)
{
    spSceneOptimiserInfo info;
    info.m_options = options;
    spGeometryDescriptionReset(info.m_description);
    root->Optimise(info);
    if (description != nullptr)
        *description = info.m_description;
}
