/*
 * Replaces a visible object by separate debris objects, one for each child of a randomly picked
 * alternative scene that gets a slot. The pieces take their placement, detail level and culling
 * from the object, which is therefore retired only after the loop.
 */
#include "game/incidentals/OV_IncidentalMessageHandlerLogic_GlassDestruction.h"

#include "game/incidentals/OV_IncidentalObject.h"
#include "game/incidentals/OV_IncidentalScene.h"
#include "game/incidentals/OV_IncidentalUtil.h"

#include "render/scene/SP_SceneNode.h"
#include "shell/SH_Random.h"
#include "support/KSW_Fatal.h"

#include <algorithm>

namespace
{

// Limits per axis, so a vector can be up to about 17.3 long.
constexpr float c_glassPieceSpin = 10.0f;
constexpr float c_glassPiecePush = 10.0f;

// Each axis in [-limit, limit], drawn z, y, x.
mlVector3D GlassDraw(shRandom& random, float limit)
{
    mlVector3D v;
    v.z = random.GetFloat(-limit, limit);
    v.y = random.GetFloat(-limit, limit);
    v.x = random.GetFloat(-limit, limit);
    return v;
}

} // namespace

void ovIncidentalMessageHandlerLogic_GlassDestruction::Execute(ovIncidentalObject& object, ovIncidentalScene& scene,
                                                                const char*, const char*) const
{
    if (object.m_visibility != 1)
        return;
    const ovIncidentalPrototype* prototype = scene.Prototype(object.m_prototypeIndex);
    if (prototype == nullptr)
        return;
    shRandom* random = shRandom::GetInstance();
    if (random == nullptr)
        KSW_FATAL("shRandom not instantiated!\n");
    const int count = std::clamp(prototype->m_alternativeSceneCount, 0, ovIncidentalPrototype::c_maxAlternativeScenes);
    spSceneNode* alternative = prototype->m_alternativeScenes[random->GetIntegerBelow(static_cast<uint32_t>(count))];
    if (alternative == nullptr)
        return;

    // Looked up once, since the same index serves every piece.
    const int gib = scene.LogicSet().FindUpdater("Gib");
    for (spSceneNode* child = alternative->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        ovIncidentalObject* piece = scene.CreateObject(false);
        if (piece == nullptr)
            continue;
        // The child's placement within the scene is combined with the object's own, and the body
        // is then set to match, so the piece starts where the glass was.
        mlCombineTransform(piece->m_transform, child->GetLocalToParentTransformOrIdentity(), object.m_transform);
        piece->m_body.SetOrientation(piece->m_transform.GetRotation());
        piece->m_body.SetPosition(piece->m_transform.GetTranslation());
        piece->m_lodIndex = object.m_lodIndex;
        // The node stays part of the prototype's tree; the piece only refers to it.
        piece->m_sceneNode = child;
        piece->m_body.SetAngularVelocity(GlassDraw(*random, c_glassPieceSpin));
        piece->m_body.ApplyForce(GlassDraw(*random, c_glassPiecePush));
        ovIncidentalUtil::ApplyUpdateLogic(*piece, scene, gib, true);
        ovIncidentalUtil::ApplyCullLogic(*piece, scene, object.m_cullerIndex, true);
    }
    ovIncidentalUtil::DecommissionObject(object, scene);
}
