#pragma once
// The game's front to the collision library: starts it with the game's sizes and collision
// materials, registers the level's BSP world as a collision database, ticks the library once per
// simulation step and answers ground queries. ovCollisionNodeHandler is the base of every game
// object's collision callback: hits on background objects reach the object as world hits.

#include "physics/nodes/PL_CollisionNode.h"

#include "support/KSW_String.h"
#include "support/ML_Vector.h"

#include <cstdint>
#include <memory>
#include <vector>

class plxCollisionSceneGBSP;
class plxCollisionSceneGBSPIntersectionReaction;
class plxGBSPWorld;
class spSceneNode;

// The names of the game's collision materials; every game object registers its collision node
// under one of them.
class ovCollisionEntity
{
public:
    static const kswString c_strAgent;
    static const kswString c_strAlien;
    static const kswString c_strAlienBackground;
    static const kswString c_strPhysicsAlien;
    static const kswString c_strBoss;
    static const kswString c_strCharacterGib;
    static const kswString c_strDynamicBackground;
    static const kswString c_strDynamicBackgroundReactToPlayer;
    static const kswString c_strDynamicBackground_Grill;
    static const kswString c_strIncidental;
    static const kswString c_strIncidentalGib;
    static const kswString c_strIncidentalBox;
    static const kswString c_strIncidentalCrumbleGib;
    static const kswString c_strIncidentalBackground;
    static const kswString c_strIncidentalRailTrain;
    static const kswString c_strPlayerWeapon;
    static const kswString c_strAlienWeapon;
    static const kswString c_strAlienWeaponTwo;
    static const kswString c_strAlienWeaponNoWorldCollision;
    static const kswString c_strAlienWeaponPhysicalProjectile;
    static const kswString c_strAlienWeaponVsPlayerWeapon;
    static const kswString c_strShield;
    static const kswString c_strBounceyWeapon;
    static const kswString c_strTrigger;
    static const kswString c_strPickupMoving;
    static const kswString c_strPickupStationary;
    static const kswString c_strGBSP;
};

class ovCollisionManager
{
public:
    // Types of background things: hits on them count as world hits.
    static constexpr uint32_t c_backgroundMask = 0x5101800;

    // Starts the collision library and the collision scene and creates the game's materials (the
    // multiplayer masks follow the configuration). Fatal when started already.
    static void Startup();
    // Stops the scene and the library (the scene deletes the databases). Fatal when not started.
    static void Shutdown();
    static bool IsStarted() { return s_instance != nullptr; }
    // Fatal before Startup; nothing else.
    static void Activate(spSceneNode* scene);
    // One step of the collision library, which calls the collision handlers.
    static void Update(float seconds);
    // Registers a BSP world (not owned; it outlives the database) as a collision database with a
    // new "GBSP" material and gives it the attached reaction.
    static plxCollisionSceneGBSP* CreateDatabaseForGBSP(plxGBSPWorld& tree);
    // Gives the reaction to every registered BSP database and to those registered later.
    static void AttachReaction(plxCollisionSceneGBSPIntersectionReaction* reaction);
    // The reaction given last, or null.
    static plxCollisionSceneGBSPIntersectionReaction* GetReaction() { return s_instance->m_reaction; }
    // The ground below the point: its position and its plane (normal, distance). With a hint, the
    // query starts there and the face found is written back; without, it starts from face 0.
    static mlVector3D CalculateGroundPosition(const mlVector3D& point, long* hint = nullptr);
    static mlVector4D CalculateGroundPlane(const mlVector3D& point, long* hint = nullptr);
    static void CalculateGroundPlaneAndPosition(const mlVector3D& point, mlVector3D& position,
                                                mlVector4D& plane, long* hint = nullptr);

    static const std::vector<plxCollisionSceneGBSP*>& GetDatabases() { return s_instance->m_databases; }

private:
    struct Instance
    {
        std::vector<plxCollisionSceneGBSP*> m_databases;
        plxCollisionSceneGBSPIntersectionReaction* m_reaction = nullptr;
    };
    static void CreateMaterials(bool multiplayer);

    static Instance* s_instance;
};

// The base of a game object's collision callback. The hooks do nothing here.
class ovCollisionNodeHandler : public plxCollisionNode::CollisionHandler
{
public:
    ~ovCollisionNodeHandler() override = default;
    void HandleCollisionNormalisation(plxCollisionNode* node, const mlVector3D& direction) override;
    // Records the step; a hit on a background type goes to the world hook, any other to the object
    // hook.
    void HandleObjectCollision(plxCollisionNode::ObjectCollisionData* data) override;
    void HandleWorldCollision(plxCollisionNode::WorldCollisionData* data) override;

    virtual void HandleCollisionNormalisation_Internal(plxCollisionNode* node, const mlVector3D& direction);
    virtual void HandleObjectCollision_Internal(plxCollisionNode::ObjectCollisionData* data);
    virtual void HandleWorldCollision_Internal(plxCollisionNode::WorldCollisionData* data);

    float GetLastObjectCollisionStep() const { return m_lastObjectCollisionStep; }

protected:
    float m_lastObjectCollisionStep = -1.0f;
};
