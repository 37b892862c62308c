/*
 * Keeps a collision body in step with a scene node and passes contacts back to the game. Shape
 * data flows one way: the prototype is copied into the working model, the path refers to that
 * model, and the entity is created from the path, the body and the material. Update writes the
 * node's world transform into the body, while contacts return from the entity through the notifier
 * to the handler. Because the entity is created with pointers to members of the node, it is
 * destroyed before they are freed. Register has to come before Enable, and a change to the
 * prototype has to reach the working model as well.
 */
#include "physics/nodes/PL_CollisionNode.h"

#include "physics/PL_CollisionEvent.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionModelBox.h"
#include "physics/PL_CollisionModelCylinder.h"
#include "physics/PL_CollisionModelPath.h"
#include "physics/PL_CollisionModelSphere.h"
#include "physics/PL_PhysicsKinematicBody.h"

#include "files/HR_Serialiser.h"
#include "render/device/SP_Validation.h"
#include "render/scene/SP_BoundingVolume.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneOptimiser.h"
#include "render/scene/SP_SceneSerialise.h"
#include "render/scene/SP_SceneUtil.h"
#include "render/scene/SP_SceneValidationInfo.h"
#include "support/KSW_Fatal.h"
#include "support/ML_Transform.h"
#include "support/SP_Wireframe.h"

// Shared by the nodes that have no handler of their own, so m_handler is never null and the
// notifier calls it without a test.
plxCollisionNode::CollisionHandler plxCollisionNode::defaultCollisionHandler;

namespace
{

const spSceneNodeClassRegistration c_collisionNodeClass("CollisionNode",
                                                        plxCollisionNode::GetStaticTypeInformation(),
                                                        &plxCollisionNodeMaker::CreateInstance);

constexpr uint32_t c_validateNodeVolume = 0x1;

} // namespace

// Empty bodies instead of pure virtuals let a game handler override just the contacts it cares
// about.
void plxCollisionNode::CollisionHandler::HandleCollisionNormalisation(plxCollisionNode*, const mlVector3D&) {}
void plxCollisionNode::CollisionHandler::HandleObjectCollision(ObjectCollisionData*) {}
void plxCollisionNode::CollisionHandler::HandleWorldCollision(WorldCollisionData*) {}

// Construction.

plxCollisionNode::plxCollisionNode()
{
    // The member initialisers have already set the pointers to null, so the deletes in Initialise
    // do nothing on this first call.
    Initialise(kswString());
}

plxCollisionNode::plxCollisionNode(const kswString& typeName, const mlVector3D& minCorner,
                                   const mlVector3D& maxCorner)
{
    Initialise(typeName);
    m_prototype = new plCollisionModelBox(minCorner, maxCorner);
    MakeWorkingModel();
}

plxCollisionNode::plxCollisionNode(const kswString& typeName, const mlVector3D& centre, float radius)
{
    Initialise(typeName);
    m_prototype = new plCollisionModelSphere(centre, radius);
    MakeWorkingModel();
}

plxCollisionNode::~plxCollisionNode()
{
    // The entity goes first, since it was created with the path and the body and was given the
    // notifier as its handler.
    DestroyEntity();
    delete m_model;
    delete m_path;
    delete m_prototype;
    delete m_notifier;
}

void plxCollisionNode::Initialise(const kswString& typeName)
{
    // Also works on a node already in use: the old entity has to go before its path, notifier and
    // body are replaced below.
    DestroyEntity();
    delete m_model;
    delete m_path;
    delete m_prototype;
    m_typeName = typeName;
    m_model = nullptr;
    m_prototype = nullptr;
    m_material = nullptr;
    m_path = nullptr;
    m_handler = &defaultCollisionHandler;
    delete m_notifier;
    m_notifier = new plxCollisionEventNotifier(this);
    // With this default, another node's handler receives this node's address as m_otherUserData
    // until SetUserData changes it.
    m_userData = this;
    m_physics = plPhysicsKinematicBody();
    m_scale = 1.0f;
    m_disabled = false;
    SetPosition(mlVector3D(0.0f, 0.0f, 0.01f));
}

// Runs after each replacement of the prototype object. Without a prototype both pointers end up
// null, which the other methods test before using them. Update later resizes the model in place,
// so the path goes on pointing to the same object.
void plxCollisionNode::MakeWorkingModel()
{
    delete m_model;
    m_model = nullptr;
    delete m_path;
    m_path = nullptr;
    if (m_prototype == nullptr)
        return;
    m_model = m_prototype->CreateCopy();
    m_path = new plCollisionModelPath(m_model);
}

void plxCollisionNode::DestroyEntity()
{
    if (m_entity != nullptr)
        plCollisionManager::DestroyCollisionEntity(m_entity);
    // Clearing the pointer makes a second call harmless; Disable followed by Deregister or the
    // destructor relies on that.
    m_entity = nullptr;
}

// Registration and enabling.

void plxCollisionNode::Register(kswString)
{
    // Looking the material up first lets nodes with the same type name share one. If it can be
    // neither found nor created, m_material stays null, the body keeps its default limits and a
    // later Enable is fatal.
    m_material = plCollisionManager::GetMaterial(m_typeName);
    if (m_material == nullptr)
        m_material = plCollisionManager::CreateMaterial(m_typeName);
    if (m_material == nullptr)
        return;
    m_physics.SetMaximumVelocity(m_material->m_suggestedMaxVelocity);
    m_physics.SetMass(m_material->m_mass);
}

void plxCollisionNode::Deregister()
{
    DestroyEntity();
}

void plxCollisionNode::Enable()
{
    if (m_material == nullptr)
        KSW_FATAL("plxCollisionNode::Enable() -- node of type \"%s\" enabled before Register()",
                  m_typeName.c_str());
    // A repeated Enable keeps the existing entity and merely brings it to the node's present
    // transform.
    if (m_entity == nullptr && m_path != nullptr)
    {
        m_entity = plCollisionManager::CreateCollisionEntity(&m_physics, m_path, m_material);
        if (m_entity != nullptr)
        {
            // A new entity knows nothing of the node's settings, so the notifier and the stored
            // user data are handed over each time one is made.
            m_entity->SetHandler(m_notifier);
            m_entity->SetUserData(m_userData);
        }
    }
    // Must be cleared before the Update below, which leaves the body alone while the flag is set.
    m_disabled = false;
    if (m_entity != nullptr)
    {
        // Update moves the body and Teleport then makes the entity adopt that position, so the two
        // can't be swapped.
        Update();
        m_entity->Teleport();
    }
}

void plxCollisionNode::Disable()
{
    DestroyEntity();
    // Set even when there was no entity, so that Update also stops moving the body until the next
    // Enable.
    m_disabled = true;
}

void plxCollisionNode::SetCollisionHandler(CollisionHandler* handler)
{
    m_handler = handler != nullptr ? handler : &defaultCollisionHandler;
}

void plxCollisionNode::SetUserData(void* userData)
{
    // Stored in the node as well, because the entity may not exist yet or may be made anew by a
    // later Enable.
    m_userData = userData;
    if (m_entity != nullptr)
        m_entity->SetUserData(userData);
}

void plxCollisionNode::SetStationary(bool stationary)
{
    // The node keeps no copy of this setting: a call without an entity has no effect, and an
    // entity made by a later Enable isn't told of it.
    if (m_entity != nullptr)
        m_entity->SetStationary(stationary);
}

void plxCollisionNode::GetDimensionData(mlVector3D& centre, float& radius) const
{
    if (m_model == nullptr)
        return;
    centre = m_model->GetCenter();
    radius = m_model->GetRadius();
}

void plxCollisionNode::Teleport()
{
    if (m_disabled || m_entity == nullptr)
        return;
    Update();
    m_entity->Teleport();
}

void plxCollisionNode::TeleportAll(spSceneNode* root)
{
    for (spSceneNode* node = root; node != nullptr; node = spSceneUtil::GetNextInTreeTraversal(root, node))
    {
        // The comparison is for exactly this type, which makes the cast valid; a derived class
        // with type information of its own is passed over.
        if (node->GetTypeInformation() == GetStaticTypeInformation())
            static_cast<plxCollisionNode*>(node)->Teleport();
    }
}

void plxCollisionNode::ReinitialiseCollisionModel(const plCollisionModelInitialiseData& data)
{
    if (m_model != nullptr)
        m_model->Initialise(data);
    // The prototype needs the new data too, since later rescaling and copying take their sizes
    // from it.
    if (m_prototype != nullptr)
        m_prototype->Initialise(data);
    Teleport();
}

kswString plxCollisionNode::GetBoundingVolumeDescription(const spBoundingVolume* volume)
{
    if (volume == nullptr)
        return "<infinite>";
    // The leading :: picks the global function; without it the name would find this member, which
    // takes a pointer.
    return ::GetBoundingVolumeDescription(*volume);
}

// Scene-node operations.

void plxCollisionNode::Update()
{
    spSceneNode::Update();
    // The base node has been updated by now, so a disabled node or one without a model still
    // behaves as an ordinary scene node.
    if (m_prototype == nullptr || m_disabled || GetScene() == nullptr)
        return;
    mlTransform toWorld;
    spSceneUtil::BuildLocalToWorldTransform(toWorld, this);
    if (toWorld.GetScale() != m_scale)
    {
        m_scale = toWorld.GetScale();
        // Sizes are taken from the prototype and not from the current model, so scales don't
        // multiply up: going from 1 to 2 and then to 3 gives three times the prototype, not six.
        m_model->CopySize(m_prototype, m_scale);
    }
    m_physics.SetPosition(toWorld.GetTranslation());
    // A sphere's body keeps the orientation it had; only the other kinds are turned with the node.
    if (m_prototype->GetType() != plCollisionModel::plCollisionModelType_Sphere)
        m_physics.SetOrientation(toWorld.GetRotation());
}

void plxCollisionNode::Render()
{
    spSceneNode::Render();
    if (m_prototype == nullptr)
        return;
    const mlVector3D c = m_prototype->GetCenter();
    spWireframe::SetColor(spColor(1.0f, 0.25f, 0.86f, 1.0f));
    switch (m_prototype->GetType())
    {
    case plCollisionModel::plCollisionModelType_Sphere:
        spWireframe::RenderSphere(c, m_prototype->GetRadius());
        break;
    case plCollisionModel::plCollisionModelType_Box:
    {
        const mlVector3D r = static_cast<const plCollisionModelBox*>(m_prototype)->GetRadii();
        spWireframe::RenderBox(c, r);
        // Red lines run from the box's centre along its radii, blue ones are unit axes at the
        // node's origin, so the gap between them shows how far the box is offset from the node.
        spWireframe::SetColor(spColorRed);
        spWireframe::RenderLine(c, c + mlVector3D(r.x, 0.0f, 0.0f));
        spWireframe::RenderLine(c, c + mlVector3D(0.0f, r.y, 0.0f));
        spWireframe::RenderLine(c, c + mlVector3D(0.0f, 0.0f, r.z));
        const mlVector3D origin(0.0f, 0.0f, 0.0f);
        spWireframe::SetColor(spColorBlue);
        spWireframe::RenderLine(origin, mlVectorX);
        spWireframe::RenderLine(origin, mlVectorY);
        spWireframe::RenderLine(origin, mlVectorZ);
        break;
    }
    case plCollisionModel::plCollisionModelType_Cylinder:
    {
        const auto* cylinder = static_cast<const plCollisionModelCylinder*>(m_prototype);
        // The wireframe takes the whole axis vector: a half length of 1.5 gives a vector of length
        // 3.
        spWireframe::RenderCylinder(c, cylinder->m_axis * (2.0f * cylinder->m_halfLength),
                                    cylinder->m_cylinderRadius, 10);
        break;
    }
    default:
        break;
    }
}

void plxCollisionNode::TransformCoordinates(const mlTransform& transform)
{
    spSceneNode::TransformCoordinates(transform);
    if (m_model == nullptr)
        return;
    m_prototype->TransformCoordinates(transform);
    delete m_model;
    m_model = m_prototype->CreateCopy();
    // The path still refers to the deleted model here. It is redirected instead of rebuilt because
    // an existing entity was created with this path object.
    m_path->SetSourceModel(m_model);
    // The fresh copy is at scale 1: the next Update applies the world scale again.
    m_scale = 1.0f;
}

void plxCollisionNode::Optimise(spSceneOptimiserInfo& info)
{
    // Set before the base call, so the scene node's own optimising already sees the new volume.
    if (m_model != nullptr && info.WantsNodeVolume(GetBoundingVolume()))
        SetBoundingVolume(spBoundingVolume(m_model->GetCenter(), m_model->GetRadius()));
    spSceneNode::Optimise(info);
}

void plxCollisionNode::Validate(spSceneValidationInfo& info)
{
    if ((info.m_flags & c_validateNodeVolume) != 0 && HasAttribute(spSceneNodeAttribute_Visible) &&
        m_model != nullptr)
    {
        const spBoundingVolume model(m_model->GetCenter(), m_model->GetRadius());
        // Both descriptions are temporaries that live until the end of the whole statement, so
        // their c_str() pointers stay valid during the call.
        if (!GetBoundingVolume().Contains(model))
            spValidationManager::ThrowError("collision model: %s \n exceeds node's bounding sphere: %s \n",
                                            GetBoundingVolumeDescription(&model).c_str(),
                                            GetBoundingVolumeDescription(&GetBoundingVolume()).c_str());
    }
    spSceneNode::Validate(info);
}

void plxCollisionNode::SerialiseData(hrSerialiser& s)
{
    // One routine serves reading and writing. Writing puts out the current version, so the
    // mismatch branch is there for reading.
    int version = c_codeVersion;
    s.TextFormatting("Version\t");
    s.Serialise(version);
    s.TextNewLine();
    if (version != c_codeVersion)
    {
        s.SeekBlockEnd();
        return;
    }
    s.TextFormatting("Type Name: ");
    s.StringData(m_typeName);
    s.TextNewLine();
    // A node without a model writes -1, which matches neither kind on reading and so yields a node
    // without a model again.
    int kind = m_prototype != nullptr ? m_prototype->GetType() : -1;
    spSerialise(s, kind, "modelType");
    if (s.Input())
    {
        // Only spheres and boxes come from files; another kind leaves the node without a model.
        delete m_prototype;
        m_prototype = nullptr;
        if (kind == plCollisionModel::plCollisionModelType_Box)
            m_prototype = new plCollisionModelBox;
        else if (kind == plCollisionModel::plCollisionModelType_Sphere)
            m_prototype = new plCollisionModelSphere;
    }
    if (m_prototype != nullptr)
    {
        m_prototype->Serialise(s);
    }
    else
    {
        // The empty block keeps the layout the same for every node. On reading, whatever it holds
        // is skipped, such as the data of a kind that isn't created above.
        s.BeginBlock("CollModel");
        if (s.Input())
            s.SeekBlockEnd();
        s.EndBlock(hrSerialiser::c_defaultComment);
    }
    // Has to wait until the prototype has read its data, as the working model is a copy of it.
    if (s.Input())
        MakeWorkingModel();
    spSceneNode::SerialiseData(s);
}

void plxCollisionNode::CloneData(spSceneNode* destination) const
{
    spSceneNode::CloneData(destination);
    // The destination must already be a collision node. It gets a prototype of its own, so neither
    // node frees the other's; handler and user data stay the destination's, and it needs its own
    // Register and Enable.
    plxCollisionNode* target = static_cast<plxCollisionNode*>(destination);
    target->m_typeName = m_typeName;
    delete target->m_prototype;
    target->m_prototype = m_prototype != nullptr ? m_prototype->CreateCopy() : nullptr;
    target->MakeWorkingModel();
}

// Notifier.

void plxCollisionEventNotifier::NormalisationHandler()
{
    // Drops callbacks that arrive after Disable.
    if (m_node->IsDisabled())
        return;
    m_node->GetCollisionHandler()->HandleCollisionNormalisation(m_node, m_node->GetPhysics()->GetPosition());
}

void plxCollisionEventNotifier::SceneCollisionHandler(const plCollisionEvent& event)
{
    if (m_node->IsDisabled())
        return;
    // The record lives on the stack for this one call, so a handler must copy whatever it wants to
    // keep. The values follow the order of the struct's fields.
    plxCollisionNode::WorldCollisionData data{m_node, event.GetPosition(), event.GetNormal(),
                                              static_cast<int>(event.GetSurfaceType()), event.GetMaterial()};
    m_node->GetCollisionHandler()->HandleWorldCollision(&data);
}

void plxCollisionEventNotifier::ObjectCollisionHandler(const plCollisionEvent& event)
{
    if (m_node->IsDisabled())
        return;
    // The other entity is used without a null test, so object events must carry one. The cast
    // gives the handler the writable pointer that was passed to SetUserData.
    const plCollisionEntity* other = event.GetOtherEntity();
    plxCollisionNode::ObjectCollisionData data{
        m_node,           event.GetPosition(), event.GetNormal(), const_cast<void*>(other->GetUserData()),
        other->GetType(), other->GetMaterial()};
    m_node->GetCollisionHandler()->HandleObjectCollision(&data);
}

spSceneNode* plxCollisionNodeMaker::CreateInstance()
{
    return new plxCollisionNode;
}
