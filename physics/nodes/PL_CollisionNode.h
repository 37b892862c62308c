#pragma once
// The scene node that gives a thing of the scene a collision shape. It owns a prototype model (a
// box or a sphere in the node's local space), a working copy at the node's world scale with a model
// path over it, and a kinematic body that follows the node's world transform on every Update. While
// enabled it has a collision entity in the collision manager, whose callbacks reach the game's
// handler as small data records. Scene files make these nodes under the class name "CollisionNode".
//
// Use: construct (box or sphere), SetTypeName, SetCollisionHandler, SetUserData, Register (the
// material named by the type name), Enable.
//
// Node data:
//   "Version\t" int (1; any other version skips the rest of the block, the scene node's data too)
//   "Type Name: " string line end
//   "modelType" int (0 sphere, 2 box; another kind leaves the node without a model)
//   the prototype's "CollModel" block (an empty one for a node without a model)
//   the scene node's data

#include "physics/PL_CollisionEntity.h"
#include "physics/PL_PhysicsKinematicBody.h"

#include "render/scene/SP_SceneNode.h"

#include "support/KSW_String.h"

class plCollisionMaterial;
class plCollisionModel;
class plCollisionModelPath;
class plxCollisionEventNotifier;
class spBoundingVolume;
struct plCollisionModelInitialiseData;

class plxCollisionNode : public spSceneNode
{
    SP_DECLARE_TYPE(plxCollisionNode)

public:
    static constexpr int c_codeVersion = 1;

    // A world contact.
    struct WorldCollisionData
    {
        plxCollisionNode* m_node;
        mlVector3D m_position;
        mlVector3D m_normal;
        int m_surfaceType;
        plCollisionMaterial* m_material; // the surface's
    };

    // A contact with another entity.
    struct ObjectCollisionData
    {
        plxCollisionNode* m_node;
        mlVector3D m_position;
        mlVector3D m_normal;
        void* m_otherUserData; // normally the other node or its owner
        int m_otherType;
        plCollisionMaterial* m_otherMaterial;
    };

    // The game's receiver of a node's contacts; every operation does nothing here.
    class CollisionHandler
    {
    public:
        virtual ~CollisionHandler() = default;
        virtual void HandleCollisionNormalisation(plxCollisionNode* node, const mlVector3D& position);
        virtual void HandleObjectCollision(ObjectCollisionData* data);
        virtual void HandleWorldCollision(WorldCollisionData* data);
    };

    // A node without a model (Initialise with an empty type name): what the scene-node factory makes.
    plxCollisionNode();
    // A box node between the two corners.
    plxCollisionNode(const kswString& typeName, const mlVector3D& minCorner, const mlVector3D& maxCorner);
    // A sphere node.
    plxCollisionNode(const kswString& typeName, const mlVector3D& centre, float radius);
    // Destroys the entity and frees the models, the path, the body and the notifier.
    ~plxCollisionNode() override;
    plxCollisionNode(const plxCollisionNode&) = delete;
    plxCollisionNode& operator=(const plxCollisionNode&) = delete;

    // The set-up shared by every constructor, without a model: type name, default handler, a fresh
    // body, a new notifier, the node's user data, scale 1, enabled, position (0, 0, 0.01).
    void Initialise(const kswString& typeName);

    // Finds or creates the material named by the type name (the argument is not consulted) and gives
    // the body its maximum speed and mass.
    void Register(kswString typeName);
    // Destroys the entity, if any; the disabled flag is unchanged.
    void Deregister();
    // Creates the entity when there is none (not for a node without a model), then moves it to the
    // node's transform. Fatal before Register.
    void Enable();
    // Destroys the entity, if any, and mutes the callbacks.
    void Disable();
    bool IsDisabled() const { return m_disabled; }

    // Not owned; null gives the default handler.
    void SetCollisionHandler(CollisionHandler* handler);
    CollisionHandler* GetCollisionHandler() const { return m_handler; }
    // Also the entity's user data, at once when there is an entity.
    void SetUserData(void* userData);
    void* GetUserData() const { return m_userData; }
    void SetTypeName(kswString typeName) { m_typeName = typeName; }
    kswString GetTypeName() const { return m_typeName; }
    // Forwarded to the entity when there is one.
    void SetStationary(bool stationary);
    plCollisionModel* GetCollisionModel() const { return m_model; }
    plCollisionModel* GetPrototype() const { return m_prototype; }
    plPhysicsKinematicBody* GetPhysics() { return &m_physics; }
    const plPhysicsKinematicBody* GetPhysics() const { return &m_physics; }
    plCollisionEntity* GetEntity() const { return m_entity; }
    plCollisionMaterial* GetMaterial() const { return m_material; }
    // The working model's centre and radius; unchanged without a model.
    void GetDimensionData(mlVector3D& centre, float& radius) const;

    // When enabled with an entity: Update, then the entity takes the body's transform at once.
    void Teleport();
    // Teleport of every enabled collision node of the tree under root, root included.
    static void TeleportAll(spSceneNode* root);
    // Re-initialises the working model and the prototype, then teleports as above.
    void ReinitialiseCollisionModel(const plCollisionModelInitialiseData& data);
    void SetIdentifier(kswString) {}

    // "<infinite>" for null, otherwise "[(x,y,z) r=radius]" with six decimals.
    static kswString GetBoundingVolumeDescription(const spBoundingVolume* volume);

    // Moves the body to the node's world transform, rescaling the working model when the world scale
    // changed. Nothing without a model, while disabled or outside a scene.
    void Update() override;
    // The prototype's wireframe in the node's space.
    void Render() override;
    // Moves the prototype too; the working model is copied from it again.
    void TransformCoordinates(const mlTransform& transform) override;
    // The node's own volume becomes the model's sphere when the optimiser asks for node volumes.
    void Optimise(spSceneOptimiserInfo& info) override;
    // Reports a model that the node's own volume does not hold.
    void Validate(spSceneValidationInfo& info) override;
    void SerialiseData(hrSerialiser& s) override;
    // The type name and the models are copied; entity, material and body are not.
    void CloneData(spSceneNode* destination) const override;

    // The handler every node starts with.
    static CollisionHandler defaultCollisionHandler;

private:
    // The working copy of the prototype and a path over it (none without a prototype).
    void MakeWorkingModel();
    void DestroyEntity();

    kswString m_typeName;
    void* m_userData = nullptr;
    plCollisionModel* m_model = nullptr;
    plCollisionModel* m_prototype = nullptr;
    plCollisionModelPath* m_path = nullptr;
    plCollisionEntity* m_entity = nullptr;
    plCollisionMaterial* m_material = nullptr;
    CollisionHandler* m_handler = &defaultCollisionHandler;
    plxCollisionEventNotifier* m_notifier = nullptr;
    float m_scale = 1.0f;
    bool m_disabled = false;
    // The body that carries the node's transform.
    plPhysicsKinematicBody m_physics;
};

// The entity's handler: forwards the entity's callbacks to the node's handler while the node is
// enabled.
class plxCollisionEventNotifier : public plCollisionEntity::CollisionHandler
{
public:
    explicit plxCollisionEventNotifier(plxCollisionNode* node) : m_node(node) {}

    void NormalisationHandler() override;
    void SceneCollisionHandler(const plCollisionEvent& event) override;
    void ObjectCollisionHandler(const plCollisionEvent& event) override;

private:
    plxCollisionNode* m_node;
};

class plxCollisionNodeMaker
{
public:
    // A node without a model; its data brings the model.
    static spSceneNode* CreateInstance();
};
