/*
 * Turns a character's body part into a free rigid body that bounces, fades and ends, or runs an
 * edge-converge effect on the part itself. The constructors wrap the model in helper nodes and
 * build a collision shape around its centre; Begin finds and hides the matching part, places the
 * body there and pushes it. Update then works as a state machine: waiting and floating pieces both
 * turn into a burst, which runs until its life is up. Cull draws the piece and records whether
 * anything was seen, and the next burst update ends an unseen piece.
 */
#include "game/effects/OV_CharacterGib.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Game.h"
#include "game/effects/OV_CharacterSurfacePropertiesAnimation.h"
#include "game/materials/OV_EdgeGlow.h"
#include "game/materials/OV_GenericEdgeGlowMaterial.h"
#include "game/materials/OV_ModelArchive.h"
#include "game/materials/OV_SceneTreeManager.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_SceneNodeUtil.h"
#include "game/particles/behaviours/OV_SmallCircleSmokeBehaviours.h"
#include "game/sound/OV_OneShotSoundPlayer.h"

#include "physics/PL_CollisionEntity.h"
#include "physics/PL_CollisionEvent.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionModelBox.h"
#include "physics/PL_CollisionModelPath.h"
#include "physics/PL_CollisionModelSphere.h"
#include "render/device/SP_Immediate.h"
#include "render/scene/SP_CameraSpaceFrustum.h"
#include "render/scene/SP_DisplayList.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneTraversal.h"
#include "render/scene/SP_SceneUtil.h"
#include "shell/SH_Random.h"

#include "support/KSW_Fatal.h"

#include <algorithm>
#include <cmath>
#include <strings.h>

namespace
{

constexpr float c_gravity = 9.8f;
// The largest bounding radius a volume may hold; beyond it the volume is unbounded.
constexpr float c_unboundedRadius = 3.4028235e37f;
// Edges whose faces meet at a dot product above this are not sharp.
constexpr float c_sharpEdgeDot = 0.0625f;
constexpr int32_t c_bouncePriority = 5;
// The attribute of a node the traversal shows; a body part a piece replaces loses it.
constexpr uint32_t c_shownBit = 0x2;

// Uniform in 0..1. The overload that takes a vector shares the name but draws nothing: it
// normalises its argument.
float Unit()
{
    return shRandom::GetInstance()->GetFloat(0.0f, 1.0f);
}

ovOneShotSoundPlayer& SoundPlayer()
{
    ovOneShotSoundPlayer* player = ovOneShotSoundPlayer::s_instance;
    if (player == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    return *player;
}

// A vector too short to normalise gives zero, so a force built from it vanishes instead of turning
// into NaN.
mlVector3D Unit(const mlVector3D& v)
{
    mlVector3D u = v;
    if (!u.NormaliseSafe())
        return mlVector3DZero;
    return u;
}

// An offset with each component uniform in -range..range, drawn z, y, x.
mlVector3D Jitter(float range)
{
    const float z = shRandom::GetInstance()->GetFloat(-range, range);
    const float y = shRandom::GetInstance()->GetFloat(-range, range);
    const float x = shRandom::GetInstance()->GetFloat(-range, range);
    return mlVector3D(x, y, z);
}

} // namespace

// The point is drawn in a cube before it is normalised, so directions toward the corners come up
// somewhat more often than those along the axes.
mlVector3D ovCharacterGib::RandomUnitVector()
{
    return Unit(Jitter(1.0f));
}

// An impulse of 25 gives 0.5, one of 50 or more full volume. Only the upper end is clamped, so the
// impulse is expected not to be negative.
float ovCharacterGib::BounceVolume(float impulse)
{
    return std::min(impulse / 50.0f, 1.0f);
}

// Loads the model by name. Without an archive or a loaded model the gib is still built, but it has
// nothing to draw and no edges.
ovCharacterGib::ovCharacterGib(const char* modelName, ovCharacterGibCollisionType collisionType,
                               ovSoundList::soundIDlist sound)
    : m_bounceSound(sound)
{
    const ovModelDescription description(modelName, "/animation/parts", 400, ovManagedNodeType_CharacterGibs);
    ovModelArchive* archive = ovModelArchive::GetInstance();
    m_model = archive != nullptr ? archive->Load(description) : nullptr;
    // Tells the destructor whether to hand the model back to the archive or delete it.
    m_modelFromArchive = m_model != nullptr;
    m_topNode = m_model;
    ovSceneTreeManager* trees = ovSceneTreeManager::GetInstance();
    spTextureGroup* group = trees != nullptr ? trees->GetTextureGroup(ovManagedNodeType_CharacterGibs) : nullptr;
    spTextureGroupRegion* region = trees != nullptr ? trees->GetTextureRegion(ovManagedNodeType_CharacterGibs) : nullptr;
    // The finished chain runs from the surface animation through the switcher to the model, and
    // m_topNode stands for its upper end.
    if (m_model != nullptr && group != nullptr && region != nullptr)
    {
        m_switcher = new ovTextureGroupSwitcher(*group, *region);
        m_model->SetParent(m_switcher);
        m_topNode = m_switcher;
    }
    Initialise(collisionType, sound);

    const std::vector<ovGeometryEdge>* shared = archive != nullptr ? archive->GetEdgeSet(description) : nullptr;
    if (shared == nullptr || m_model == nullptr)
        return;
    // The sharp edges only, in a copy of the gib's own: the archive's set stays whole for its other users.
    m_edges = new std::vector<ovGeometryEdge>;
    // A dot product of 0.0625 is an angle of about 86.4 degrees between the normals: a cube's
    // edges (dot 0) are kept, a seam in a flat face (dot 1) is dropped.
    for (const ovGeometryEdge& edge : *shared)
        if (edge.m_faceNormal0 * edge.m_faceNormal1 <= c_sharpEdgeDot)
            m_edges->push_back(edge);
    m_edgeConverge = new ovEdgeConvergeTeleportIn(*m_edges);
    if (spMeshSurface* surface = ovFindFirstNodeOfType<spMeshSurface>(*m_model))
    {
        const spBoundingVolume& volume = surface->GetBoundingVolume();
        // The effect keeps its own scale unless the surface has a bounding sphere with a real
        // radius.
        const float radius = volume.GetSphereRadius();
        if (volume.GetType() == spBoundingVolumeType_Sphere && radius >= 0.0f && radius != c_unboundedRadius)
            m_edgeConverge->SetEffectScale(radius);
    }
}

// Wraps a node the caller already has. Its local transform is reset, so that the body's transform
// alone places the piece; no switcher and no edge effect are made here.
ovCharacterGib::ovCharacterGib(spSceneNode* node, ovCharacterGibCollisionType collisionType,
                               ovSoundList::soundIDlist sound)
    : m_model(node), m_topNode(node), m_bounceSound(sound)
{
    if (m_model != nullptr)
        m_model->SetLocalToParentTransform(mlTransformIdentity);
    Initialise(collisionType, sound);
}

ovCharacterGib::~ovCharacterGib()
{
    // The effect may still hang below a part of the character, so it leaves that tree before it is
    // deleted, and it goes before the edges it was built on.
    DetachEdgeConverge();
    delete m_edgeConverge;
    delete m_edges;
    // The model leaves the gib's tree first, so that the animation's deletion leaves it alone.
    if (m_model != nullptr)
        m_model->SetParent(nullptr);
    if (m_modelFromArchive && ovModelArchive::GetInstance() != nullptr)
        ovModelArchive::GetInstance()->ReleaseModel(*m_model);
    else
        delete m_model;
    // Unhooked from the animation as well, so that neither of the two deletes below reaches the
    // other node.
    if (m_switcher != nullptr)
        m_switcher->SetParent(nullptr);
    delete m_surfaceAnimation;
    delete m_switcher;
    // Torn down from user to used: the entity was made from the path, and the path from the box or
    // the sphere.
    DestroyCollisionEntity();
    delete m_modelPath;
    delete m_boxModel;
    delete m_sphereModel;
}

// The setup both constructors share: puts the animation on top of the tree, resets the run state
// and measures the model. It allocates without freeing earlier objects, so it is meant to run once
// per gib.
void ovCharacterGib::Initialise(ovCharacterGibCollisionType collisionType, ovSoundList::soundIDlist sound)
{
    m_surfaceAnimation = new ovCharacterSurfacePropertiesAnimation;
    if (m_topNode != nullptr)
    {
        m_topNode->SetParent(m_surfaceAnimation, spSceneNode::c_first);
        m_surfaceAnimation->CreateData();
        m_topNode = m_surfaceAnimation;
    }
    m_active = false;
    m_visible = false;
    m_scale = 1.0f;
    m_lastContactTime = -1.0f;
    m_age = 0.0f;
    m_collisionType = collisionType;
    m_bounceSound = sound;
    m_point = mlVector3DZero;
    m_contactFrames = 0;
    m_life = c_life;

    mlVector3D minimum(0.0f, 0.0f, 0.0f);
    mlVector3D maximum(0.0f, 0.0f, 0.0f);
    if (m_model != nullptr)
    {
        spSceneNode* boxNode = m_model->GetFirstChild() != nullptr ? m_model->GetFirstChild() : m_model;
        const spBoundingBox box = ovSceneNodeUtil::FindPrecalculatedLocalBoundingBoxTree(*boxNode);
        minimum = box.m_min;
        maximum = box.m_max;
        // Without a precalculated box, one is made from the bounding sphere, flatter in z: a
        // radius of 1 gives half extents 0.7, 0.7 and 0.4. Written as a negation, the test catches
        // a NaN too.
        if (!(minimum.x < maximum.x))
        {
            const spBoundingVolume& volume = boxNode->GetBoundingVolume();
            const float r = volume.GetSphereRadius();
            const mlVector3D c = volume.GetSphereCentre();
            const mlVector3D extent(0.7f * r, 0.7f * r, 0.4f * r);
            minimum = c - extent;
            maximum = c + extent;
        }
    }
    // An x range of -1 to 3 gives half extent 2 and centre 1. The body sits at this centre, not at
    // the model's origin.
    m_halfExtents = (maximum - minimum) * 0.5f;
    m_centre = (maximum + minimum) * 0.5f;

    // Both shapes are built around the origin, since the body's position already stands for the
    // box centre. Another collision type makes no shape, so the piece gets no entity and flies
    // without contacts.
    if (collisionType == 0)
        m_boxModel = new plCollisionModelBox(minimum - m_centre, maximum - m_centre);
    else if (collisionType == 1)
    {
        const mlVector3D size = maximum - minimum;
        m_sphereModel = new plCollisionModelSphere(mlVector3DZero, 0.5f * std::max({size.x, size.y, size.z}));
    }
    if (m_boxModel != nullptr)
        m_modelPath = new plCollisionModelPath(m_boxModel);
    else if (m_sphereModel != nullptr)
        m_modelPath = new plCollisionModelPath(m_sphereModel);

    // Two opposite shifts: ModelToWorld uses the first to draw the model around the body, Begin
    // the second to find the body's start from the part's transform.
    m_modelToCentre = mlTransform(mlQuaternionIdentity, mlVector3DZero - m_centre, 1.0f);
    m_centreToModel = mlTransform(mlQuaternionIdentity, m_centre, 1.0f);

    if (m_model != nullptr)
    {
        ovDeleteNodesOfType<ovEdgeGlow>(*m_model);
        ovDeleteNodesOfType<ovGenericEdgeGlow>(*m_model);
    }
}

// Begin looks for the body part by this name; an empty one matches no part.
const char* ovCharacterGib::GetPieceName() const
{
    if (m_model == nullptr)
        return "";
    return m_model->GetFirstChild() != nullptr ? m_model->GetFirstChild()->GetName() : m_model->GetName();
}

// Clearing the pointer lets Stop, Begin and the destructor each call this without destroying an
// entity twice.
void ovCharacterGib::DestroyCollisionEntity()
{
    if (m_collisionEntity != nullptr)
        plCollisionManager::DestroyCollisionEntity(m_collisionEntity);
    m_collisionEntity = nullptr;
}

// Only unhooks the effect; the gib still owns it and can attach it again in a later Begin.
void ovCharacterGib::DetachEdgeConverge()
{
    if (m_edgeConverge != nullptr && m_edgeConverge->GetParent() != nullptr)
        m_edgeConverge->SetParent(nullptr);
}

// Ends the piece at once. The body part that Begin hid is not shown again here.
void ovCharacterGib::Stop()
{
    m_active = false;
    DestroyCollisionEntity();
    if (m_surfaceAnimation != nullptr)
        m_surfaceAnimation->Reappear();
    DetachEdgeConverge();
}

// A burst pushes the piece away from position with the given force; floating and waiting pieces
// ignore both and work from point. The velocity is added for each rigid-body start, but not for an
// edge converge.
void ovCharacterGib::Begin(ovCharacterGibOccurance occurance, spSceneNode* node, const mlVector3D& position,
                           float force, const mlVector3D& velocity, const mlVector3D& point)
{
    m_occurance = occurance;
    m_point = point;
    m_age = 0.0f;
    m_active = true;
    m_visible = true;
    m_lastContactTime = -1.0f;
    m_contactFrames = 0;
    m_life = c_life;

    // The body part: the first node of the character's tree named as the piece, case ignored.
    const char* name = GetPieceName();
    spSceneNode* part = nullptr;
    for (spSceneNode* n = node; n != nullptr && name[0] != '\0'; n = spSceneUtil::GetNextInTreeTraversal(node, n))
        if (strcasecmp(n->GetName(), name) == 0)
        {
            part = n;
            break;
        }
    // Without a part the piece starts where the character stands in its scene.
    spSceneNode* anchor = part != nullptr ? part : node;
    mlTransform partTransform(mlTransformIdentity);
    if (anchor != nullptr && anchor->GetScene() != nullptr)
        spSceneUtil::BuildTransform(partTransform, anchor, anchor->GetScene());

    if (occurance == ovCharacterGibOccurance_EdgeConverge)
    {
        // The effect hangs below the body part, which stays shown, and no rigid body is set up. If
        // the effect or the part is missing, or there are too many edges, the gib goes idle
        // straight away.
        if (m_edgeConverge != nullptr && part != nullptr &&
            static_cast<int32_t>(m_edges->size()) < c_maxConvergeEdges)
        {
            m_edgeConverge->SetParent(part, spSceneNode::c_first);
            m_edgeConverge->SetEffectTime(0.0f);
            if (m_surfaceAnimation != nullptr)
                m_surfaceAnimation->Reappear();
        }
        else
            m_active = false;
        return;
    }

    if (part != nullptr)
    {
        // A part that is already hidden gets no piece, so a second gib for the same part stops
        // here instead of doubling it.
        if (!part->HasAttribute(c_shownBit))
        {
            Stop();
            return;
        }
        part->SetAttribute(c_shownBit, false);
    }

    m_body.Initialise();
    m_body.SetMaximumAngularVelocity(100.0f);
    const float maximumVelocity = 100.0f;
    m_body.SetMaximumVelocity(maximumVelocity);
    mlTransform start;
    // The body starts at the box centre as it lies in the scene, with the part's rotation; the
    // scale is kept apart in m_scale for the shapes and for drawing.
    mlCombineTransform(start, m_centreToModel, partTransform);
    m_body.SetPosition(start.GetTranslation());
    m_body.SetOrientation(start.GetRotation());
    m_scale = start.GetScale();

    // Sized from the unscaled half extents at each start, so the scales of successive runs do not
    // multiply.
    if (m_boxModel != nullptr)
    {
        m_boxModel->SetCenter(mlVector3DZero);
        m_boxModel->SetRadii(m_halfExtents * m_scale);
    }
    if (m_sphereModel != nullptr)
    {
        m_sphereModel->SetCenter(mlVector3DZero);
        m_sphereModel->SetRadius(m_scale * std::max({m_halfExtents.x, m_halfExtents.y, m_halfExtents.z}));
    }
    if (m_modelPath != nullptr)
    {
        // An entity left from an earlier run goes first, or it would be lost when the pointer is
        // overwritten.
        DestroyCollisionEntity();
        plCollisionMaterial* material = plCollisionManager::GetMaterial(ovCollisionEntity::c_strCharacterGib);
        m_collisionEntity = plCollisionManager::CreateCollisionEntity(&m_body, m_modelPath, material);
        if (m_collisionEntity != nullptr)
        {
            m_collisionEntity->SetStationary(false);
            m_collisionEntity->SetVisible(true);
            m_collisionEntity->SetTorqueAttenuation(0.65f);
            m_collisionEntity->Teleport();
        }
    }

    m_body.SetCenterOfMassOffset(mlVector3DZero);
    float radius = 0.2f;
    if (m_boxModel != nullptr || m_sphereModel == nullptr)
    {
        // The radius of a ball with the box's volume, as 0.2387324 is 3 / (4 pi). Sides count as
        // at least 0.25: a piece of 1 x 0.5 x 0.1 is taken as 1 x 0.5 x 0.25, volume 0.125, radius
        // about 0.31.
        const mlVector3D size(std::max(2.0f * m_scale * m_halfExtents.x, 0.25f),
                              std::max(2.0f * m_scale * m_halfExtents.y, 0.25f),
                              std::max(2.0f * m_scale * m_halfExtents.z, 0.25f));
        radius = std::cbrt(0.2387324f * size.x * size.y * size.z);
    }
    else
        radius = std::max(m_scale * std::max({m_halfExtents.x, m_halfExtents.y, m_halfExtents.z}), 0.2f);
    m_body.SetInertiaAsSphere(0.25f, 1.2f * radius);

    if (occurance == ovCharacterGibOccurance_Burst)
    {
        // Outward and upward weigh the same, so a piece level with the burst leaves at about 45
        // degrees, give or take the scatter. One exactly at the burst position has no outward part
        // and goes roughly straight up.
        const mlVector3D away = Unit(m_body.GetPosition() - position);
        const mlVector3D u = RandomUnitVector();
        const mlVector3D direction = Unit(away + mlVectorZ + u * 0.3f);
        m_body.ApplyForce(direction * force);
        m_body.SetAngularVelocity(RandomUnitVector() * 7.5f);
    }
    // The push is integrated before the velocity is added, so the given velocity comes on top of
    // whatever the burst produced.
    m_body.Integrate(1.0f);
    m_body.SetVelocity(m_body.GetVelocity() + velocity);
    if (m_surfaceAnimation != nullptr)
        m_surfaceAnimation->Reappear();
}

void ovCharacterGib::Update()
{
    if (!m_active)
        return;
    const float dt = ovGame::GetStepTime();
    // Floating and waiting pieces set the age back to zero when they turn into a burst, so the
    // burst's life is counted from that moment.
    m_age += dt;
    switch (m_occurance)
    {
    case ovCharacterGibOccurance_Burst:
        UpdateBurst(dt);
        break;
    case ovCharacterGibOccurance_FloatAway:
        UpdateFloatAway(dt);
        break;
    case ovCharacterGibOccurance_EdgeConverge:
        if (m_edgeConverge != nullptr)
            m_edgeConverge->SetEffectTime(m_age);
        // After one second the effect is unhooked, so that the character's tree no longer holds
        // it.
        if (m_age > 1.0f)
        {
            DetachEdgeConverge();
            m_active = false;
        }
        break;
    case ovCharacterGibOccurance_Wait:
        UpdateWait();
        break;
    default:
        break;
    }
}

void ovCharacterGib::UpdateBurst(float dt)
{
    // m_life is where the fade starts, and the fade takes one second more. If contacts cut the
    // life to 1.2 s, the opacity at 1.5 s is 0.7 and the piece ends past 2.2 s. Begin sets
    // m_visible, so a piece is not dropped before its first Cull.
    if (m_age > m_life + 1.0f || !m_visible)
    {
        m_active = false;
        return;
    }
    if (m_age > m_life && m_surfaceAnimation != nullptr)
        m_surfaceAnimation->SetFixedOpacity(1.0f - (m_age - m_life), ovCharacterSurfacePropertiesAnimation::FadeTo_StraightAlpha, 0);
    // Gravity is multiplied by the mass and accelerates all pieces alike; the drag below is not,
    // so it slows light pieces more.
    m_body.ApplyForce(mlVector3D(0.0f, 0.0f, -c_gravity * m_body.GetMass()));
    m_body.ApplyForce(m_body.GetVelocity() * -0.05f);
    m_body.Tick(dt);
    Contacts();
}

// Handles the first contact event after a tick. It counts updates with a contact, not separate
// bounces, so a piece lying still keeps counting and soon starts to fade.
void ovCharacterGib::Contacts()
{
    if (m_collisionEntity == nullptr)
        return;
    const plCollisionEvent* event = m_collisionEntity->GetFirstEvent(-1);
    if (event == nullptr)
        return;
    ++m_contactFrames;
    // The minimum keeps the age at which the limit was first reached; later contacts, at greater
    // ages, cannot put the fade off.
    if (m_contactFrames >= c_contactFramesToFade)
        m_life = std::min(m_life, m_age);
    // Only early contacts that are far enough apart are heard, so a rolling or resting piece does
    // not rattle.
    if (m_contactFrames > c_soundingContacts || m_age - m_lastContactTime <= c_contactInterval)
        return;
    if (Unit() < 0.5f)
        Puff(event->GetPosition(), event->GetNormal());
    ovOneShotSoundPlayer& player = SoundPlayer();
    // An id of 0 is taken to mean that no voice started, and then there is no volume to set.
    const uint32_t id = player.PlayVoice(m_bounceSound, event->GetPosition(), c_bouncePriority);
    if (id != 0)
        player.SetVoiceVolume(id, BounceVolume(event->GetImpulse()));
    // Set only for contacts that got this far, so the interval runs from the last one handled, not
    // from the last touch.
    m_lastContactTime = m_age;
}

// Smoke is optional: without the behaviour, the archive or a stem for the request, the contact
// simply has none.
void ovCharacterGib::Puff(const mlVector3D& position, const mlVector3D& normal)
{
    auto* smoke = static_cast<ovParticleEmitterBehaviour_SmallCircleSmoke*>(
        ovGraphicsEventsManager::GetBehaviour(ovGraphicsEventsManager::EventType_SmallCircleSmoke));
    ovParticleGroupArchive* stems = ovParticleGroupArchive::s_instance;
    if (smoke == nullptr || stems == nullptr)
        return;
    if (ovParticleEmitterStem* stem = stems->FindStem(smoke->Request()))
        smoke->Begin(*stem, position, normal);
}

void ovCharacterGib::UpdateFloatAway(float dt)
{
    if (m_age <= 4.5f)
    {
        // The threshold sinks from 3 to -1 over 4.5 s, so the highest pieces start to rise first;
        // at 2.25 s it stands at 1. A piece still below it is not ticked and hangs where it is.
        const float height = m_body.GetPosition().z - m_point.z;
        const float threshold = 3.0f - 4.0f * m_age / 4.5f;
        if (height <= threshold)
            return;
        // Eases the lift in over half a unit: 0.25 above the threshold gives half strength.
        const float strength = std::min((height - threshold) / 0.5f, 1.0f);
        m_body.ApplyForce(m_body.GetVelocity() * -75.0f);
        m_body.ApplyTorque(m_body.GetAngularVelocity() * -0.5f);
        const mlVector3D n = Unit(mlVectorZ + (m_body.GetPosition() - m_point) * 0.5f);
        const mlVector3D o = Jitter(0.2f);
        // Applied slightly off the centre, so the lift makes the piece tumble as well. No gravity
        // acts in this phase.
        m_body.ApplyForceAt(n * (5.0f * strength * m_body.GetMass()), m_body.GetPosition() + o);
        m_body.Tick(dt);
        return;
    }
    // The floating is over: the piece becomes a burst, thrown toward a spot 2 above m_point.
    // Halving z after normalising flattens the throw and also weakens it a little.
    m_age = 0.0f;
    m_occurance = ovCharacterGibOccurance_Burst;
    const mlVector3D target = m_point + mlVector3D(0.0f, 0.0f, 2.0f);
    mlVector3D d = Unit(target - m_body.GetPosition());
    d.z *= 0.5f;
    const float strength = 200.0f + 200.0f * Unit();
    const mlVector3D o = Jitter(0.125f);
    m_body.ApplyForceAt(d * strength, m_body.GetPosition() + o);
    m_body.Integrate(1.0f);
}

void ovCharacterGib::UpdateWait()
{
    // The chance is per update, not per second, so a piece waits ten updates on average. Until
    // then its body is not ticked and stays where Begin put it.
    if (!(Unit() < 0.1f))
        return;
    m_age = 0.0f;
    m_occurance = ovCharacterGibOccurance_Burst;
    // Away from m_point with a little scatter, so waiting pieces leave one by one in all
    // directions around it.
    const mlVector3D d = Unit(m_body.GetPosition() - m_point);
    const mlVector3D direction = Unit(d + RandomUnitVector() * 0.3f);
    m_body.ApplyForce(direction * (500.0f + 300.0f * Unit()));
    m_body.Integrate(1.0f);
    m_body.SetAngularVelocity(RandomUnitVector() * 1.25f);
}

// The model's box centre is moved to the origin before the body's transform applies, so the piece
// turns about its centre.
mlTransform ovCharacterGib::ModelToWorld() const
{
    const mlTransform body(m_body.GetOrientation(), m_body.GetPosition(), m_scale);
    mlTransform out;
    mlCombineTransform(out, m_modelToCentre, body);
    return out;
}

void ovCharacterGib::Cull()
{
    if (!m_active || m_topNode == nullptr)
        return;
    // An edge converge is left out because it hangs in the character's own tree and is reached
    // from there.
    if (m_occurance != ovCharacterGibOccurance_Burst && m_occurance != ovCharacterGibOccurance_FloatAway &&
        m_occurance != ovCharacterGibOccurance_Wait)
        return;
    spSceneTraversalInfo* info = spSceneTraversalInfo::GetTraversalInfo();
    if (info == nullptr || info->m_matrixStackTop == info->m_matrixStackEnd)
        return;
    const mlTransform world = ModelToWorld();
    // m_matrix is read directly in the multiplication, so it has to be brought up to date first.
    world.UpdateMatrixIfNecessary();
    mlMatrix3x4 matrix;
    mlMatrixMultiply(matrix, info->m_matrixStackTop[-1], world.m_matrix);
    spDisplayList* list = info->GetDisplayList(0);
    const int before = list != nullptr ? list->GetNodeCount() : 0;
    // The ratio is a global: it is zero just for this piece, and the old value returns afterwards
    // for the nodes culled later.
    const float ratio = g_currentScreenspaceCullingRatio;
    g_currentScreenspaceCullingRatio = 0.0f;
    info->PushMatrix(matrix);
    m_topNode->Cull();
    --info->m_matrixStackTop;
    g_currentScreenspaceCullingRatio = ratio;
    // Each wrapper is counted as two list nodes of its own. With both present, a rise from 10 to
    // 14 means nothing of the model was added, while 15 makes the piece visible. Without a list
    // both counts are 0 and the piece counts as unseen.
    const int wrappers = (m_switcher != nullptr ? 2 : 0) + (m_surfaceAnimation != nullptr ? 2 : 0);
    const int after = list != nullptr ? list->GetNodeCount() : 0;
    m_visible = after - before > wrappers;
}

void ovCharacterGib::RenderDebugging()
{
    if (!m_active || m_model == nullptr || m_boxModel == nullptr)
        return;
    const mlTransform body(m_body.GetOrientation(), m_body.GetPosition(), m_scale);
    const mlVector3D r = m_halfExtents;
    mlVector3D corners[8];
    // Bits 0, 1 and 2 of the index pick the sign of x, y and z: corner 5 is +x, -y, +z. The body
    // transform carries the scale.
    for (int i = 0; i < 8; ++i)
        corners[i] = body.TransformPoint(mlVector3D((i & 1) != 0 ? r.x : -r.x, (i & 2) != 0 ? r.y : -r.y,
                                                    (i & 4) != 0 ? r.z : -r.z));
    // Corners that differ in one bit share an edge. Starting only from the clear bit draws each of
    // the 12 edges once; corner 0 leads to 1, 2 and 4.
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1)
            if ((i & bit) == 0)
                spImmediate3D::RenderLine(corners[i], corners[i | bit]);
}

void ovDezuzuzGib::Begin(ovCharacterGibOccurance occurance, spSceneNode* node, const mlVector3D& position,
                         float force, const mlVector3D& velocity, const mlVector3D& point)
{
    // The base goes first, so its push acts on the body as the base set it up; the mass and the
    // spin are replaced afterwards.
    ovCharacterGib::Begin(occurance, node, position, force, velocity, point);
    m_body.SetMass(1.0f);
    m_body.SetAngularVelocity(RandomUnitVector() * 3.0f);
}

void ovDezuzuzGib::Update()
{
    // Waiting and edge-converge pieces follow the base class; a waiting one that turns into a
    // burst carries on below from the next update. Burst and floating pieces share one short
    // flight here, without contacts, sounds or smoke, and m_life plays no part.
    if (m_occurance != ovCharacterGibOccurance_Burst && m_occurance != ovCharacterGibOccurance_FloatAway)
    {
        ovCharacterGib::Update();
        return;
    }
    if (!m_active)
        return;
    const float dt = ovGame::GetStepTime();
    m_age += dt;
    if (m_age > 3.0f || !m_visible)
    {
        m_active = false;
        return;
    }
    // Fades over the third second: at 2.25 s the opacity is 0.75.
    if (m_age > 2.0f && m_surfaceAnimation != nullptr)
        m_surfaceAnimation->SetFixedOpacity(1.0f - (m_age - 2.0f), ovCharacterSurfacePropertiesAnimation::FadeTo_StraightAlpha, 0);
    m_body.ApplyForce(mlVector3D(0.0f, 0.0f, -c_gravity * m_body.GetMass()));
    // Far stronger drag than in the base class. With the mass of 1 set in Begin, the fall levels
    // off at about 9.8 / 3, or 3.3 units a second.
    m_body.ApplyForce(m_body.GetVelocity() * -3.0f);
    m_body.Tick(dt);
}
