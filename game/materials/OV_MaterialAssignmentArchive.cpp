#include "game/materials/OV_MaterialAssignmentArchive.h"

#include "game/particles/OV_PrototypeSet.h"

#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneNodeInstance.h"
#include "render/scene/SP_SceneUtil.h"
#include "render/scene/SP_VertexSet.h"

bool g_ovEnableQuadricREFL = false;

ovMaterialAssignmentArchive::ovMaterialAssignmentArchive()
{
    m_assignments.reserve(16);
}

ovMaterialAssignmentArchive::~ovMaterialAssignmentArchive()
{
    for (ovMaterialAssignment* assignment : m_assignments)
        delete assignment;
}

void ovMaterialAssignmentArchive::InitialiseMaterialSynthesis(spSceneNode& root,
                                                              const kswString& modelName) const
{
    for (spSceneNode* node = &root; node != nullptr; node = spSceneUtil::GetNextInTreeTraversal(&root, node))
        for (const ovMaterialAssignment* assignment : m_assignments)
            if (assignment->Suits(*node, modelName))
                assignment->Assign(*node, modelName);
}

void ovMaterialAssignmentArchive::InitialiseMaterialSynthesis(ovPrototypeSet& set,
                                                              const kswString& modelName) const
{
    for (int i = 0; i < set.GetCount(); ++i)
        if (spSceneNode* root = set.GetPrototype(i)->GetRoot())
            InitialiseMaterialSynthesis(*root, modelName);
}

void ovMaterialAssignmentArchive::AssignVertexSetAttributes(spSceneNode& root,
                                                            const kswString& modelName) const
{
    for (spSceneNode* node = &root; node != nullptr; node = spSceneUtil::GetNextInTreeTraversal(&root, node))
    {
        spMeshSurface* surface = spMeshSurfaceUtil::DynamicCastToMeshSurface(node);
        if (surface == nullptr || surface->GetVertexSet() == nullptr)
            continue;
        uint32_t required = 0;
        for (const ovMaterialAssignment* assignment : m_assignments)
            if (assignment->Suits(*node, modelName))
                required |= assignment->RequiredVertexAttributes();
        spVertexSet* set = surface->GetVertexSet();
        set->SetAttribute(required & c_managedVertexAttributes, true);
        set->SetAttribute(~required & c_managedVertexAttributes, false);
    }
}

void ovInitialiseMaterialAssignmentArchiveForCreatures(ovMaterialAssignmentArchive&) {}
