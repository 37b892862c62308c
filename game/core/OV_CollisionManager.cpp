/*
 * Runs the collision library for the game: start-up brings it up and builds the materials from one
 * table, and each update passes the elapsed time on. BSP worlds are added afterwards; they share
 * one material and receive the reaction attached so far. Ground queries read the scene's height
 * data, and the node handler sorts contacts into object and world ones before handing them to the
 * _Internal functions. Startup has to come before worlds or reactions are added, because both are
 * kept in s_instance, which Shutdown deletes.
 */
#include "game/core/OV_CollisionManager.h"

#include "game/core/OV_Game.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneGBSP.h"

#include "shell/SH_GameConfig.h"

#include "support/KSW_Fatal.h"

// These are the names the materials are created under. The table below refers to them by address,
// so a row needs the constant itself and not an equal string. c_strGBSP has no row; its material
// is made with the first BSP world.
const kswString ovCollisionEntity::c_strAgent = "CharacterEntity";
const kswString ovCollisionEntity::c_strAlien = "AlienEntity";
const kswString ovCollisionEntity::c_strAlienBackground = "AlienBackground";
const kswString ovCollisionEntity::c_strPhysicsAlien = "PhysicsAlienEntity";
const kswString ovCollisionEntity::c_strBoss = "BossEntity";
const kswString ovCollisionEntity::c_strCharacterGib = "CharacterGib";
const kswString ovCollisionEntity::c_strDynamicBackground = "DynamicBackgroundEntity";
const kswString ovCollisionEntity::c_strDynamicBackgroundReactToPlayer = "DynamicBackgroundReactToPlayer";
const kswString ovCollisionEntity::c_strDynamicBackground_Grill = "DynamicBackground_Grill";
const kswString ovCollisionEntity::c_strIncidental = "Incidental";
const kswString ovCollisionEntity::c_strIncidentalGib = "IncidentalGib";
const kswString ovCollisionEntity::c_strIncidentalBox = "IncidentalBox";
const kswString ovCollisionEntity::c_strIncidentalCrumbleGib = "IncidentalCrumbleGib";
const kswString ovCollisionEntity::c_strIncidentalBackground = "IncidentalBackground";
const kswString ovCollisionEntity::c_strIncidentalRailTrain = "IncidentalRailTrain";
const kswString ovCollisionEntity::c_strPlayerWeapon = "PlayerWeaponEntity";
const kswString ovCollisionEntity::c_strAlienWeapon = "AlienWeaponEntity";
const kswString ovCollisionEntity::c_strAlienWeaponTwo = "AlienWeaponEntityTwo";
const kswString ovCollisionEntity::c_strAlienWeaponNoWorldCollision = "AlienWeaponNoWorldCollision";
const kswString ovCollisionEntity::c_strAlienWeaponPhysicalProjectile = "AlienWeaponPhysicalProjectile";
const kswString ovCollisionEntity::c_strAlienWeaponVsPlayerWeapon = "AlienWeaponVsWeapon";
const kswString ovCollisionEntity::c_strShield = "ShieldEntity";
const kswString ovCollisionEntity::c_strBounceyWeapon = "BounceyWeaponEntity";
const kswString ovCollisionEntity::c_strTrigger = "Trigger";
const kswString ovCollisionEntity::c_strPickupMoving = "PickupMoving";
const kswString ovCollisionEntity::c_strPickupStationary = "PickupStationary";
const kswString ovCollisionEntity::c_strGBSP = "GBSP";

// Non-null exactly between Startup and Shutdown, which is how both detect a call out of turn.
ovCollisionManager::Instance* ovCollisionManager::s_instance = nullptr;

namespace
{

constexpr float c_default = -1.0f; // keep the library's rebound or friction

// One material's settings. The type is a bit and the masks are sets of such bits: c_strShield has
// type 0x40 and pair mask 0x8, the type of c_strPlayerWeapon, whose own pair mask 0x511ECC4
// contains 0x40 in return.
struct MaterialRow
{
    const kswString* name;
    int type;
    int pairMask;
    // Differs from pairMask in two rows only: c_strAgent gains 0x8 and c_strPlayerWeapon gains
    // 0x2, each the other's type, so player weapons and characters are paired in multiplayer
    // alone.
    int pairMaskMultiplayer;
    int reactMask;
    int normaliseMask;
    bool newContactEventsOnly;
    float maxVelocity;
    float rebound;
    float friction;
};

// Types are not unique: 0x80, 0x800 and 0x40000 each serve two rows, so a mask naming one of them
// takes in both materials. When a type bit changes, every mask that names it has to change too, in
// both pair columns and in the react and normalise columns.
const MaterialRow c_materials[] = {
    {&ovCollisionEntity::c_strAgent, 0x2, 0x3D9BFB7, 0x3D9BFBF, 0, 0x311B886, true, 20.0f, c_default,
     c_default},
    {&ovCollisionEntity::c_strAlien, 0x4, 0x100180A, 0x100180A, 0, 0, true, 10.0f, c_default, c_default},
    {&ovCollisionEntity::c_strAlienBackground, 0x8000, 0x110180A, 0x110180A, 0, 0x1101800, true, 10.0f,
     c_default, c_default},
    {&ovCollisionEntity::c_strPhysicsAlien, 0x4000, 0x110180A, 0x110180A, 0x1101800, 0x1101800, false, 20.0f,
     1.5f, 0.2f},
    {&ovCollisionEntity::c_strBoss, 0x2000, 0xC00E, 0xC00E, 0, 0xC006, false, 3.0f, c_default, c_default},
    {&ovCollisionEntity::c_strCharacterGib, 0x20000, 0x5101800, 0x5101800, 0x5101800, 0x5101800, false,
     100.0f, 0.25f, 0.35f},
    {&ovCollisionEntity::c_strDynamicBackground, 0x800, 0, 0, 0, 0, false, 10.0f, c_default, c_default},
    {&ovCollisionEntity::c_strDynamicBackgroundReactToPlayer, 0x800, 0xA, 0xA, 0xA, 0, false, 10.0f,
     c_default, c_default},
    {&ovCollisionEntity::c_strDynamicBackground_Grill, 0x1000, 0, 0, 0, 0, false, 10.0f, c_default,
     c_default},
    {&ovCollisionEntity::c_strIncidental, 0x80, 0x5101808, 0x5101808, 0x5101800, 0x5101800, false, 10.0f,
     0.0f, 0.0f},
    {&ovCollisionEntity::c_strIncidentalGib, 0x40000, 0x5101808, 0x5101808, 0x5101800, 0x5101800, false,
     100.0f, 0.5f, 0.8f},
    {&ovCollisionEntity::c_strIncidentalBox, 0x80, 0x8, 0x8, 0, 0, false, 10.0f, 0.4f, 0.4f},
    {&ovCollisionEntity::c_strIncidentalCrumbleGib, 0x40000, 0x5141800, 0x5141800, 0x5141800, 0x5141800,
     false, 10.0f, 0.2f, 1.2f},
    {&ovCollisionEntity::c_strIncidentalBackground, 0x100000, 0x2, 0x2, 0, 0, false, 10.0f, 0.0f, 0.0f},
    {&ovCollisionEntity::c_strIncidentalRailTrain, 0x800000, 0, 0, 0, 0, false, 50.0f, 0.0f, 0.0f},
    {&ovCollisionEntity::c_strPlayerWeapon, 0x8, 0x511ECC4, 0x511ECC6, 0, 0, true, 100.0f, c_default,
     c_default},
    {&ovCollisionEntity::c_strAlienWeapon, 0x10, 0x5110882, 0x5110882, 0, 0, true, 100.0f, c_default,
     c_default},
    {&ovCollisionEntity::c_strAlienWeaponTwo, 0x20, 0x511E806, 0x511E806, 0, 0, true, 100.0f, c_default,
     c_default},
    {&ovCollisionEntity::c_strAlienWeaponNoWorldCollision, 0x80000, 0x1E006, 0x1E006, 0, 0, true, 100.0f,
     c_default, c_default},
    {&ovCollisionEntity::c_strAlienWeaponPhysicalProjectile, 0x400000, 0x510E886, 0x510E886, 0x510E886,
     0x510E886, true, 100.0f, c_default, c_default},
    {&ovCollisionEntity::c_strAlienWeaponVsPlayerWeapon, 0x400, 0xA, 0xA, 0, 0, true, 100.0f, c_default,
     c_default},
    {&ovCollisionEntity::c_strShield, 0x40, 0x8, 0x8, 0, 0, false, 100.0f, c_default, c_default},
    {&ovCollisionEntity::c_strBounceyWeapon, 0x200000, 0x5100800, 0x5100800, 0x5100800, 0x5100800, true,
     100.0f, 0.6f, 0.1f},
    {&ovCollisionEntity::c_strTrigger, 0x1, 0x2, 0x2, 0, 0, false, 0.0f, c_default, c_default},
    {&ovCollisionEntity::c_strPickupMoving, 0x100, 0x5101802, 0x5101802, 0x5101800, 0x5101800, false, 10.0f,
     0.8f, 0.1f},
    {&ovCollisionEntity::c_strPickupStationary, 0x200, 0x2, 0x2, 0, 0, false, 1.0f, c_default, c_default},
};

} // namespace

// The library has to be up before CreateMaterials, which creates its materials through it.
void ovCollisionManager::Startup()
{
    if (s_instance != nullptr)
        KSW_FATAL("ovCollisionManager::Startup() -- Startup/Shutdown mismatch");
    s_instance = new Instance;
    plCollisionManager::Startup(3000, 15000, 1000, 50);
    plCollisionScene::Startup();
    plCollisionManager::SetPairPassCount(1);
    plCollisionManager::SetMaxSceneFacesPassCount(6);
    // The multiplayer setting is read once, here. The configuration must be filled in by now, as a
    // later change leaves the masks as they are; without a configuration the single-player masks
    // are used.
    CreateMaterials(shGameConfig::s_instance != nullptr && shGameConfig::s_instance->m_multiplayer);
}

// Meant to run once per Startup, since creating a material under a name already in use stops the
// program.
void ovCollisionManager::CreateMaterials(bool multiplayer)
{
    for (const MaterialRow& row : c_materials)
    {
        plCollisionMaterial* material = plCollisionManager::CreateMaterial(*row.name);
        material->m_type = row.type;
        material->m_testTypes = multiplayer ? row.pairMaskMultiplayer : row.pairMask;
        material->m_reactTypes = row.reactMask;
        material->m_normaliseTypes = row.normaliseMask;
        material->m_newContactEventsOnly = row.newContactEventsOnly;
        material->SetSuggestedMaxVelocity(row.maxVelocity);
        // Exact comparison works because a row holds either the constant itself or a real value.
        // Zero is a real value: c_strIncidental sets both rebound and friction to 0.
        if (row.rebound != c_default)
            material->SetRebound(row.rebound);
        if (row.friction != c_default)
            material->SetFriction(row.friction);
        // Characters are pushed out of penetration only across the ground, never along z.
        if (row.name == &ovCollisionEntity::c_strAgent)
            material->SetNormaliseDirectionScale(mlVector3D(1.0f, 1.0f, 0.0f));
    }
}

// Takes the library down in the reverse order of Startup. The list of databases and the attached
// reaction go with the instance, so a reaction has to be attached again after the next Startup.
void ovCollisionManager::Shutdown()
{
    if (s_instance == nullptr)
        KSW_FATAL("ovCollisionManager::Shutdown() -- Startup/Shutdown mismatch");
    plCollisionScene::Shutdown();
    plCollisionManager::Shutdown();
    delete s_instance;
    s_instance = nullptr;
}

// Only checks the order of calls; the scene node is not used.
void ovCollisionManager::Activate(spSceneNode* scene)
{
    (void)scene;
    if (s_instance == nullptr)
        KSW_FATAL("ovCollisionManager::Activate() -- Must call Startup first");
}

void ovCollisionManager::Update(float seconds)
{
    plCollisionManager::Tick(seconds);
}

// Needs Startup first. The returned database is also registered with the collision scene and kept
// in the instance's list, so the caller is not its only holder.
plxCollisionSceneGBSP* ovCollisionManager::CreateDatabaseForGBSP(plxGBSPWorld& tree)
{
    // One material serves every BSP world of the run: a second level section would otherwise stop
    // on the name already in use.
    plCollisionMaterial* material = plCollisionManager::GetMaterial(ovCollisionEntity::c_strGBSP);
    if (material == nullptr)
    {
        material = plCollisionManager::CreateMaterial(ovCollisionEntity::c_strGBSP);
        // The world's own masks are empty; the other materials name it instead. The pair mask of
        // c_strAlienWeapon, 0x5110882, contains this 0x10000 bit, for instance.
        material->m_type = 0x10000;
        material->m_testTypes = 0;
        material->m_reactTypes = 0;
        material->m_normaliseTypes = 0;
        material->SetSuggestedMaxVelocity(100.0f);
    }
    auto* database = new plxCollisionSceneGBSP(tree, material);
    plCollisionScene::RegisterDatabase(database);
    // The list lets AttachReaction reach worlds that exist already, and the check after it gives a
    // new world the reaction attached earlier. Together they make the order of the two calls
    // irrelevant.
    s_instance->m_databases.push_back(database);
    if (s_instance->m_reaction != nullptr)
        database->SetReaction(s_instance->m_reaction);
    return database;
}

// Replaces the reaction on the worlds made so far and remembers it for those still to come.
void ovCollisionManager::AttachReaction(plxCollisionSceneGBSPIntersectionReaction* reaction)
{
    s_instance->m_reaction = reaction;
    for (plxCollisionSceneGBSP* database : s_instance->m_databases)
        database->SetReaction(reaction);
}

// Looks up the ground under the point. The height is a distance down from the point, so a point at
// z 10 with height 3 gives ground at z 7. The hint is an area number carried from call to call: it
// is read as the starting area and overwritten with the one found. A null hint starts from area 0
// and reports nothing back.
void ovCollisionManager::CalculateGroundPlaneAndPosition(const mlVector3D& point, mlVector3D& position,
                                                         mlVector4D& plane, long* hint)
{
    plHeightMapResult result{};
    plCollisionScene::GetHeightMapData(result, point, hint != nullptr ? *hint : 0);
    if (hint != nullptr)
        *hint = result.m_area;
    position = mlVector3D(point.x, point.y, point.z - result.m_height);
    // The fourth component is the dot product of normal and position, so a point p on the plane
    // satisfies normal * p = w. Flat ground at z 7 with normal (0, 0, 1) gives w = 7, not -7.
    plane = mlVector4D(result.m_normal.x, result.m_normal.y, result.m_normal.z, result.m_normal * position);
}

// Does the full lookup and drops the plane; a caller that wants both saves a query by using
// CalculateGroundPlaneAndPosition.
mlVector3D ovCollisionManager::CalculateGroundPosition(const mlVector3D& point, long* hint)
{
    mlVector3D position;
    mlVector4D plane;
    CalculateGroundPlaneAndPosition(point, position, plane, hint);
    return position;
}

mlVector4D ovCollisionManager::CalculateGroundPlane(const mlVector3D& point, long* hint)
{
    mlVector3D position;
    mlVector4D plane;
    CalculateGroundPlaneAndPosition(point, position, plane, hint);
    return plane;
}

void ovCollisionNodeHandler::HandleCollisionNormalisation(plxCollisionNode* node, const mlVector3D& direction)
{
    HandleCollisionNormalisation_Internal(node, direction);
}

// Stamps the simulation step first, so contacts rerouted to the world handler count as object
// collisions as well. HandleWorldCollision leaves the stamp alone.
void ovCollisionNodeHandler::HandleObjectCollision(plxCollisionNode::ObjectCollisionData* data)
{
    m_lastObjectCollisionStep = static_cast<float>(ovGame::GetSimulationFrameCounter());
    // One shared bit with the background mask is enough to reroute the contact.
    if ((static_cast<uint32_t>(data->m_otherType) & ovCollisionManager::c_backgroundMask) != 0)
    {
        // A background object, a grill or the scene: the object meets it as it meets the world. No
        // particular surface; the other's material stands for the surface's.
        plxCollisionNode::WorldCollisionData world{};
        world.m_node = data->m_node;
        world.m_position = data->m_position;
        world.m_normal = data->m_normal;
        world.m_surfaceType = 0;
        world.m_material = data->m_otherMaterial;
        // The record is a local of this block, so the handler must copy what it wants to keep. The
        // return after it stops the same contact from also reaching the object handler.
        HandleWorldCollision_Internal(&world);
        return;
    }
    HandleObjectCollision_Internal(data);
}

void ovCollisionNodeHandler::HandleWorldCollision(plxCollisionNode::WorldCollisionData* data)
{
    HandleWorldCollision_Internal(data);
}

// Empty bodies: an event that ends in one of these three has no effect.
void ovCollisionNodeHandler::HandleCollisionNormalisation_Internal(plxCollisionNode*, const mlVector3D&) {}
void ovCollisionNodeHandler::HandleObjectCollision_Internal(plxCollisionNode::ObjectCollisionData*) {}
void ovCollisionNodeHandler::HandleWorldCollision_Internal(plxCollisionNode::WorldCollisionData*) {}
