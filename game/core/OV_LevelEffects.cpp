// The level's effects objects: fog layers, fire wires and tyre fires placed by the sub-level's
// "_FX" model.

#include "game/core/OV_LevelManager.h"

#include "game/core/OV_Game.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/core/OV_View.h"
#include "game/effects/OV_SunVisual.h"
#include "game/materials/OV_DynamicLightingControl.h"
#include "game/materials/OV_EffectsObjectsScene.h"
#include "game/materials/OV_EnvironmentalStateManager.h"
#include "game/materials/OV_FogLayer.h"
#include "game/materials/OV_ModelArchive.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_PickUtil.h"
#include "game/particles/OV_SceneNodeUtil.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/particles/behaviours/OV_TyreFireBehaviours.h"

#include "files/HR_Directory.h"
#include "render/scene/SP_MeshSurface.h"
#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"

#include <algorithm>

namespace
{

// Passed to Begin for the fire and both kinds of smoke, so the three parts of a tyre fire get the
// same duration.
constexpr float c_tyreFireDuration = 120.0f;

const kswString c_surfaceFog = "SurfaceFog";
const kswString c_fireStart = "firestart";
const kswString c_fireEnd = "fireend";
const kswString c_tyreFire = "tyrefire";

// The first tyre fire of the level, for the trace of where it shows.
bool s_tyreFireStarted = false;
// Valid only while s_tyreFireStarted is true. A new start clears the flag but leaves the old
// position here, so a reader must test the flag first.
mlVector3D s_firstTyreFire(0.0f, 0.0f, 0.0f);
// The box of the first fog layer, likewise.
bool s_fogStarted = false;
spBoundingBox s_firstFog;

// Starts one behaviour of the event at the position when its pool has a free one and a stem fits.
template <typename Behaviour>
void StartTyreFirePart(ovGraphicsEventsManager::EventType type, const mlVector3D& position)
{
    // The cast is not checked, so the caller must pair the event type with the behaviour class
    // registered for it.
    auto* behaviour = static_cast<Behaviour*>(ovGraphicsEventsManager::GetBehaviour(type));
    ovParticleGroupArchive* stems = ovParticleGroupArchive::s_instance;
    if (behaviour == nullptr || stems == nullptr)
        return;
    // The behaviour requests a stem and the archive looks for it. When there is none this part is
    // left out quietly, and the other parts of the same tyre fire can still start.
    ovParticleEmitterStem* stem = stems->FindStem(behaviour->Request());
    if (stem != nullptr)
        behaviour->Begin(*stem, position, c_tyreFireDuration);
}

} // namespace

// Loads the effects model, starts fog, fire wires and tyre fires from the objects placed in it,
// and gives the model back. Reset calls it again after ending the scheduled objects, so the two
// flags are cleared first; otherwise the traces would describe objects of the run before.
void ovLevelManager::Startup_EffectsObjectsScene()
{
    s_tyreFireStarted = false;
    s_fogStarted = false;
    ovModelArchive* archive = ovModelArchive::GetInstance();
    if (archive == nullptr)
        return;
    kswString file;
    kswString directory;
    ovMetaGameTransientData::GetSubLevelFileName(file);
    ovMetaGameTransientData::GetSubLevelDirectoryName(directory);
    // The model has the sub-level's own file name with "_FX" added and lies in the same directory.
    // A level without one is reported and goes on without effects objects.
    const ovModelDescription description(file + "_FX", directory, 4, ovManagedNodeType_None);
    spSceneNode* model = archive->Load(description);
    if (model == nullptr)
    {
        kswReportFileFallback("level", "effects model",
                              hrDirectory::FilePath(directory + "/" + file + "_FX.zip").c_str(),
                              "missing or damaged", "the level has no effects objects");
        return;
    }
    {
        // The scene is built over the model's nodes, so this inner block ends its life before the
        // model is released below.
        const ovEffectsObjectsScene scene(*model, "FX_");
        ovScheduledObjectArchive* scheduled = ovScheduledObjectArchive::GetInstance();
        for (int i = 0; scheduled != nullptr; ++i)
        {
            // The index counts the objects that match the name. A search past the last of them
            // gives an object without a node, which ends the loop.
            const ovEffectsObject* object = scene.FindObject(c_surfaceFog, i);
            if (object->m_node == nullptr)
                break;
            spMeshSurface* mesh = object->m_meshSurface;
            // An object without a mesh is passed over rather than ending the loop, so fog objects
            // with a higher index are still found.
            if (mesh == nullptr)
                continue;
            spBoundingBox box = ovSceneNodeUtil::CalculateLocalBoundingBox(*mesh);
            // Two opposite corners are enough to carry over, but their order may change. With no
            // shift, a box from (0, 0, 0) to (4, 2, 1) turned half round the vertical gives (0, 0,
            // 0) and (-4, -2, 1), which is stored as (-4, -2, 0) to (0, 0, 1).
            const mlVector3D a = object->m_transform.TransformPoint(box.m_min);
            const mlVector3D b = object->m_transform.TransformPoint(box.m_max);
            // A turned object can carry a corner past the other: the box keeps its least and greatest.
            box.m_min = mlVector3D(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
            box.m_max = mlVector3D(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
            // The first element's surface stands for the whole mesh. A mesh without elements, or
            // an element without properties, gives the fog default surface properties.
            const spSurfaceProperties* surface =
                mesh->GetElementCount() > 0 ? mesh->GetElement(0).GetSurfaceProperties() : nullptr;
            if (!s_fogStarted)
            {
                s_fogStarted = true;
                s_firstFog = box;
            }
            auto* fog = new ovFogLayer;
            // The layer is handed to the archive before it begins, and Reset later ends the
            // archive's objects through EndAll.
            scheduled->AddFloatingObject(*fog);
            fog->Begin(box, scene.GetSoftLightSet(), surface != nullptr ? *surface : spSurfaceProperties());
        }
        for (int i = 0; scheduled != nullptr; ++i)
        {
            const ovEffectsObject* start = nullptr;
            const ovEffectsObject* end = nullptr;
            // The index picks the pair of start and end objects. Both pointers are read only after
            // the search has succeeded.
            if (!scene.FindConnectedObjects(c_fireStart, c_fireEnd, start, end, i))
                break;
            auto* wire = new ovFireWire;
            scheduled->AddFloatingObject(*wire);
            wire->Begin(start->m_transform.m_translation, end->m_transform.m_translation);
            // Counted for the trace alone: a wire of six points of which four have a flame burns
            // 4.
            int flames = 0;
            for (int k = 0; k < wire->GetPointCount(); ++k)
                flames += wire->GetPoint(k).m_flame != nullptr ? 1 : 0;
            const ovDynamicLightingControl* lighting = ovDynamicLightingControl::s_instance;
            // The wire counts as lit when the creatures' domain has a set of static point lights.
            // This affects the wording of the trace and not the wire itself.
            const bool lit = lighting != nullptr &&
                             lighting->GetStaticPointLightSourceSet(ovDynamicLightingDomain_Creatures) != nullptr;
            kswTraceOutput("ovLevelManager -- a fire wire of %d points from (%.1f, %.1f, %.1f) burns %d flames, %s\n",
                           wire->GetPointCount(), wire->GetStart().x, wire->GetStart().y, wire->GetStart().z, flames,
                           lit ? "its points lit" : "unlit");
        }
        // FindObjectPosition returns a position and no sign of success, so the null object's
        // position serves as the mark for none. An exact comparison is right here, because the
        // values are compared with that same stored position and not with a computed one.
        const mlVector3D nowhere = scene.GetNullObject().m_transform.m_translation;
        // Unlike the two loops above, this one does not depend on the scheduled-object archive,
        // because tyre fires are started through the graphics events' behaviours.
        for (int i = 0;; ++i)
        {
            const mlVector3D p = scene.FindObjectPosition(c_tyreFire, i);
            if (p.x == nowhere.x && p.y == nowhere.y && p.z == nowhere.z)
                break;
            if (!s_tyreFireStarted)
            {
                s_tyreFireStarted = true;
                s_firstTyreFire = p;
            }
            // The three parts are stacked on one spot: for a tyre fire at height 2 the fire starts
            // at 2, the smoke base at 3 and the smoke at 5. Each part can fail to start without
            // holding back the others.
            StartTyreFirePart<ovParticleEmitterBehaviour_TyreFire>(
                ovGraphicsEventsManager::EventType_TyreFire, p);
            StartTyreFirePart<ovParticleEmitterBehaviour_TyreFireSmokeBase>(
                ovGraphicsEventsManager::EventType_TyreFireSmokeBase, p + mlVector3D(0.0f, 0.0f, 1.0f));
            StartTyreFirePart<ovParticleEmitterBehaviour_TyreFireSmoke>(
                ovGraphicsEventsManager::EventType_TyreFireSmoke, p + mlVector3D(0.0f, 0.0f, 3.0f));
        }
    }
    // Comes last, since the loops above read nodes, meshes and surfaces that belong to the model.
    archive->ReleaseAndRemoveFromCache(*model);
}

// Projects a box round the first tyre fire, 4 units wide and deep and 5 high with the fire in the
// middle of its floor, and traces the screen rectangle that encloses it. If one corner cannot be
// projected nothing is traced, since a rectangle from the rest would be too small.
void ovLevelManager::TraceTyreFireOnScreen() const
{
    const ovGame* game = ovGame::s_instance;
    if (!s_tyreFireStarted || game == nullptr || game->GetViewCount() < 1 || game->GetView(0) == nullptr ||
        game->GetView(0)->GetSceneDisplay() == nullptr)
        return;
    // The limits start far beyond any screen position and the wrong way round, so the first corner
    // sets all four.
    float left = 1e9f;
    float top = 1e9f;
    float right = -1e9f;
    float bottom = -1e9f;
    for (int corner = 0; corner < 8; ++corner)
    {
        // The three bits of the counter choose the sides in x, y and z. Corner 5 has bits 1 and 4
        // set and gives (2, -2, 5).
        const mlVector3D offset(corner & 1 ? 2.0f : -2.0f, corner & 2 ? 2.0f : -2.0f, corner & 4 ? 5.0f : 0.0f);
        mlVector2D screen;
        if (!ovPickUtil::WorldToScreenCoord(*game->GetView(0)->GetSceneDisplay(), s_firstTyreFire + offset, screen))
            return;
        left = std::min(left, screen.x);
        right = std::max(right, screen.x);
        top = std::min(top, screen.y);
        bottom = std::max(bottom, screen.y);
    }
    kswTraceOutput("ovLevelManager -- the tyre fire shows within (%.1f, %.1f) to (%.1f, %.1f)\n", left, top, right,
                   bottom);
}

void ovLevelManager::TraceFogOnScreen() const
{
    const ovGame* game = ovGame::s_instance;
    if (!s_fogStarted || game == nullptr || game->GetViewCount() < 1 || game->GetView(0) == nullptr ||
        game->GetView(0)->GetSceneDisplay() == nullptr)
        return;
    float left = 1e9f;
    float top = 1e9f;
    float right = -1e9f;
    float bottom = -1e9f;
    for (int corner = 0; corner < 8; ++corner)
    {
        // The bits choose between the greatest and the least coordinate of the world box: corner 3
        // takes the greatest x and y with the least z.
        const mlVector3D point(corner & 1 ? s_firstFog.m_max.x : s_firstFog.m_min.x,
                               corner & 2 ? s_firstFog.m_max.y : s_firstFog.m_min.y,
                               corner & 4 ? s_firstFog.m_max.z : s_firstFog.m_min.z);
        mlVector2D screen;
        if (!ovPickUtil::WorldToScreenCoord(*game->GetView(0)->GetSceneDisplay(), point, screen))
            return;
        left = std::min(left, screen.x);
        right = std::max(right, screen.x);
        top = std::min(top, screen.y);
        bottom = std::max(bottom, screen.y);
    }
    kswTraceOutput("ovLevelManager -- the fog layer shows within (%.1f, %.1f) to (%.1f, %.1f)\n", left, top, right,
                   bottom);
}

void ovLevelManager::TraceSunOnScreen() const
{
    const ovGame* game = ovGame::s_instance;
    const ovBasicEnvironmentalStateManager* environment = ovBasicEnvironmentalStateManager::GetInstance();
    // The environment is tested before its sun state is read, and a sun that is switched off gives
    // no trace.
    if (environment == nullptr || !environment->GetSunState().m_enabled || game == nullptr ||
        game->GetViewCount() < 1 || game->GetView(0) == nullptr || game->GetView(0)->GetSceneDisplay() == nullptr)
        return;
    // The flare's square, whichever way it faces: a cube of its half size round the sun.
    const ovSunState& sun = environment->GetSunState();
    // A sun of radius 4 gives a half size of 10, so the cube measures 20 along each side.
    const float h = 2.5f * sun.m_radius;
    float left = 1e9f;
    float top = 1e9f;
    float right = -1e9f;
    float bottom = -1e9f;
    for (int corner = 0; corner < 8; ++corner)
    {
        const mlVector3D offset(corner & 1 ? h : -h, corner & 2 ? h : -h, corner & 4 ? h : -h);
        mlVector2D screen;
        if (!ovPickUtil::WorldToScreenCoord(*game->GetView(0)->GetSceneDisplay(), sun.m_position + offset, screen))
            return;
        left = std::min(left, screen.x);
        right = std::max(right, screen.x);
        top = std::min(top, screen.y);
        bottom = std::max(bottom, screen.y);
    }
    // The centre is projected by itself, because in perspective the middle of the rectangle need
    // not be where the sun's centre shows.
    mlVector2D centre;
    if (!ovPickUtil::WorldToScreenCoord(*game->GetView(0)->GetSceneDisplay(), sun.m_position, centre))
        return;
    kswTraceOutput("ovLevelManager -- the sun shows at (%.1f, %.1f) within (%.1f, %.1f) to (%.1f, %.1f)\n",
                   centre.x, centre.y, left, top, right, bottom);
}
