/*
 * Simulates a standing car that rocks on its springs when hit and blows apart after enough hits.
 * The constructor finds the wheels and body in the prototype's tree, sets up the suspension and
 * clones the pieces early, so Explode only has to hand them to new scene objects. Update first
 * runs the physics while the car is awake, then looks for a hit that wakes it or sets it off.
 * After the explosion a countdown takes over Update, and Cull stops drawing the car, until the
 * smoke starts and the car goes inactive.
 */
#include "game/incidentals/OV_IncidentalObjectStreamlined_Car.h"

#include "game/core/OV_Game.h"
#include "game/core/OV_View.h"
#include "game/effects/OV_SparkleManager.h"
#include "game/incidentals/OV_IncidentalScene.h"
#include "game/incidentals/OV_IncidentalUtil.h"
#include "game/materials/OV_DynamicLightingControl.h"
#include "game/materials/OV_MaterialAssignmentArchive.h"
#include "game/materials/OV_PointLightSource.h"
#include "game/materials/OV_SceneTreeManager.h"
#include "game/materials/OV_TextureGroupUtil.h"
#include "game/particles/OV_GenericBehaviours.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_SmolderTorchBehaviours.h"
#include "game/sound/OV_OneShotSoundPlayer.h"

#include "physics/PL_CollisionEntity.h"
#include "physics/PL_CollisionEvent.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_SceneOptimiser.h"
#include "render/scene/SP_SceneUtil.h"
#include "shell/SH_Random.h"
#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"
#include "support/UT_Geometry.h"

#include <cctype>
#include <cmath>
#include <cstring>

namespace
{

constexpr float c_angularMass = 1000.0f;
constexpr float c_maximumAngularVelocity = 3.0f;
constexpr float c_firstCentreOfMassLift = 0.15f;
constexpr float c_centreOfMassLift = 0.05f;
constexpr float c_inverseWheelMass = 0.011057829f;
constexpr float c_stiffness = 16481.539f;
constexpr float c_dampingScale = 361.73465f;
constexpr float c_travel = 0.25f;
constexpr float c_antiRollStiffness = 869.06744f;
constexpr float c_bottomOutImpulseScale = 1.1f;
// Compared with a draw from 0 to 1, so an awake car creaks on about 4 of 100 steps.
constexpr float c_creakChance = 0.96f;
constexpr float c_gibMass = 10.0f;
constexpr float c_gibMaximumVelocity = 100.0f;
// Negative because it scales the direction from the camera to the car: the pieces are thrown
// towards the viewer.
constexpr float c_gibPush = -3000.0f;
constexpr float c_gibLift = 1200.0f;
constexpr float c_gibForceLift = 200.0f;
constexpr float c_gibForceSpread = 3300.0f;
constexpr float c_gibPointSpread = 4.0f;
constexpr float c_sparkleLift = 1.25f;
constexpr float c_smokeOffset = 0.8f;
constexpr float c_smokeSpread = 1.5f;
constexpr uint32_t c_gibCloneOptions = 2;
constexpr uint32_t c_gibOptimiseOptions = 386;
constexpr uint32_t c_gibAttribute = 0x100;
constexpr int c_soundPriority = 5;

ovOneShotSoundPlayer& OneShot()
{
    if (ovOneShotSoundPlayer::s_instance == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    return *ovOneShotSoundPlayer::s_instance;
}

shRandom& Random()
{
    shRandom* random = shRandom::GetInstance();
    if (random == nullptr)
        KSW_FATAL("shRandom not instantiated!\n");
    return *random;
}

bool ContainsNoCase(const char* text, const char* part)
{
    const size_t length = std::strlen(part);
    for (; *text != '\0'; ++text)
    {
        size_t i = 0;
        while (i < length && text[i] != '\0' &&
               std::tolower(static_cast<unsigned char>(text[i])) == std::tolower(static_cast<unsigned char>(part[i])))
            ++i;
        if (i == length)
            return true;
    }
    return false;
}

// The node's own bounding sphere's centre, else its tree's, else its origin.
mlVector3D SphereCentre(const spSceneNode& node)
{
    if (node.GetBoundingVolume().GetType() == spBoundingVolumeType_Sphere)
        return node.GetBoundingVolume().GetSphereCentre();
    if (node.GetBoundingVolumeTree().GetType() == spBoundingVolumeType_Sphere)
        return node.GetBoundingVolumeTree().GetSphereCentre();
    return mlVector3D(0.0f, 0.0f, 0.0f);
}

mlTransform Translation(const mlVector3D& at)
{
    return mlTransform(mlQuaternionIdentity, at, 1.0f);
}

// The first view's camera node, or null.
const spSceneNode* Camera()
{
    const ovGame* game = ovGame::s_instance;
    if (game == nullptr || game->GetViewCount() < 1 || game->GetView(0) == nullptr)
        return nullptr;
    return game->GetView(0)->GetCamera();
}

// Drawn per axis in the order z, y, x.
mlVector3D DrawBetween(shRandom& random, const mlVector3D& low, const mlVector3D& high)
{
    mlVector3D v;
    // Separate statements fix the order of the draws, and with it the values a given random
    // sequence yields; the arguments of one constructor call would have no set order.
    v.z = random.GetFloat(low.z, high.z);
    v.y = random.GetFloat(low.y, high.y);
    v.x = random.GetFloat(low.x, high.x);
    return v;
}

} // namespace

// Gives 0 for front right, 1 front left, 2 rear right, 3 rear left, or -1 for a node that is no
// wheel. Suspension relies on this order when it pairs 0 with 1 and 2 with 3 as axles.
int ovIncidentalObjectStreamlined_Car::WheelIndex(const char* name)
{
    if (name == nullptr || !ContainsNoCase(name, "Wheel_"))
        return -1;
    // A name too short to hold them reads as neither front nor right.
    const size_t length = std::strlen(name);
    // The two letters are read at offsets 6 and 7 from the start of the name. "Wheel_FR" gives 0
    // and "Wheel_FL" gives 1. Without an f, right needs both letters to be r, so "Wheel_RR" gives
    // 2 and "Wheel_RL" gives 3.
    const char a = length > 6 ? static_cast<char>(std::tolower(static_cast<unsigned char>(name[6]))) : '\0';
    const char b = length > 7 ? static_cast<char>(std::tolower(static_cast<unsigned char>(name[7]))) : '\0';
    const bool front = a == 'f' || b == 'f';
    const bool right = (a == 'r' && b == 'r') || (front && (a == 'r' || b == 'r'));
    return (front ? 0 : 2) + (right ? 0 : 1);
}

ovIncidentalObjectStreamlined_Car::ovIncidentalObjectStreamlined_Car(const dkObject& record, ovIncidentalScene& scene)
    : ovIncidentalObjectStreamlined_BoxCollision(record, scene)
{
    m_state = 2;

    m_body.SetCenterOfMassOffset(mlVector3D(0.0f, 0.0f, c_firstCentreOfMassLift));
    m_body.SetMass(c_mass);
    m_body.SetAngularMass(c_angularMass);
    m_body.SetMaximumAngularVelocity(c_maximumAngularVelocity);
    m_body.SetMaximumVelocity(0.0f);

    // With a switcher present the base Cull also tests the LOD distance up front and skips the car
    // beyond it. The base destructor deletes the switcher.
    m_lightingSwitcher =
        new ovDynamicLightingDomainSwitcher(ovDynamicLightingDomain_Other, ovDynamicLightingDomainSwitcher::s_defaultSample,
                                            ovDynamicLightingDomainSwitcher::SamplePointMode_World);

    const ovIncidentalPrototype* prototype = scene.Prototype(m_prototypeIndex);
    spSceneNode* root = prototype != nullptr ? prototype->m_scene : nullptr;
    // The ground is taken as level, at the height of the placed m_min corner: for an unturned car
    // at z = 10 with scale 1, bounds starting at z = -0.5 put the plane at 9.5.
    const float ground = prototype != nullptr ? m_transform.TransformPoint(prototype->m_boundingBox.m_min).z : 0.0f;
    m_groundPlane = mlVector4D(0.0f, 0.0f, 1.0f, ground);

    mlTransform wheelTransforms[c_wheelCount];
    for (spSceneNode* node = root; node != nullptr; node = spSceneUtil::GetNextInTreeTraversal(root, node))
    {
        const int wheel = WheelIndex(node->GetName());
        if (wheel < 0)
            continue;
        m_wheelNodes[wheel] = node;
        spSceneUtil::BuildTransform(wheelTransforms[wheel], node, root);
    }
    mlVector3D sum(0.0f, 0.0f, 0.0f);
    int found = 0;
    for (int i = 0; i < c_wheelCount; ++i)
    {
        m_wheelAnchors[i] = mlVector3D(0.0f, 0.0f, 0.0f);
        m_wheelRestPositions[i] = mlVector3D(0.0f, 0.0f, 0.0f);
        m_wheelForces[i] = mlVector3D(0.0f, 0.0f, 0.0f);
        if (m_wheelNodes[i] == nullptr)
            continue;
        const mlVector3D centre = wheelTransforms[i].TransformPoint(SphereCentre(*m_wheelNodes[i]));
        sum += centre;
        ++found;
        // The anchor keeps the wheel centre's x and y in the car's space but sits at height zero:
        // a centre at (0.8, 1.4, 0.35) gives (0.8, 1.4, 0).
        m_wheelAnchors[i] = mlVector3D(centre.x, centre.y, 0.0f);
        m_wheelRestPositions[i] = m_wheelNodes[i]->GetPosition();
        m_wheelNodes[i]->SetPosition(m_wheelRestPositions[i]);
    }
    // The mean of the wheels found; the origin without any.
    const mlVector3D centre = found > 0 ? sum * (1.0f / static_cast<float>(found)) : mlVector3D(0.0f, 0.0f, 0.0f);
    // Replaces the offset set above: with wheel centres at a mean height of 0.35, the centre of
    // mass ends at 0.40.
    m_body.SetCenterOfMassOffset(centre + mlVector3D(0.0f, 0.0f, c_centreOfMassLift));

    for (int i = 0; i < c_wheelCount; ++i)
    {
        m_wheels[i] = Wheel();
        m_wheels[i].m_anchorWorld = m_wheelAnchors[i];
    }

    SuspensionParameters parameters;
    parameters.m_inverseWheelMass = c_inverseWheelMass;
    parameters.m_stiffness = c_stiffness;
    parameters.m_compressionDamping = 2.1f * std::sqrt(c_stiffness * c_dampingScale);
    parameters.m_reboundDamping = parameters.m_compressionDamping;
    parameters.m_maximumTravel = c_travel;
    parameters.m_minimumTravel = -c_travel;
    // A quarter of the weight for each wheel, so four wheels at zero travel already carry the car.
    parameters.m_preload = c_gravity * c_mass * 0.25f;
    parameters.m_antiRollStiffness = c_antiRollStiffness;
    m_frontSuspension = parameters;
    m_rearSuspension = parameters;

    m_body.SetPosition(m_transform.GetTranslation());
    m_body.SetOrientation(m_transform.GetRotation());

    if (root != nullptr)
    {
        const bool quadric = g_ovEnableQuadricREFL;
        // A global switch, turned on while the pieces get their materials and put back to its
        // earlier value below.
        g_ovEnableQuadricREFL = true;
        spSceneNode* body = nullptr;
        for (spSceneNode* node = root; node != nullptr && body == nullptr;
             node = spSceneUtil::GetNextInTreeTraversal(root, node))
            if (ContainsNoCase(node->GetName(), "Body"))
                body = node;
        // The walk begins at the body node itself, so when that node carries the attribute it
        // becomes piece 0, the one Explode drops instead of throwing.
        for (spSceneNode* node = body; node != nullptr; node = spSceneUtil::GetNextInTreeTraversal(body, node))
        {
            if (!node->HasAttribute(c_gibAttribute))
                continue;
            // The body piece prefers the prototype's first alternative scene. It keeps its pivot,
            // while the other pieces are centred on their spheres.
            if (node != body)
                AddGibNode(*node, false);
            else if (prototype->m_alternativeSceneCount > 0 && prototype->m_alternativeScenes[0] != nullptr)
                AddGibNode(*prototype->m_alternativeScenes[0], true);
            else
                AddGibNode(*node, true);
        }
        g_ovEnableQuadricREFL = quadric;
    }

    if (m_collisionEntity != nullptr)
        m_collisionEntity->Teleport();
    const mlVector3D at = m_transform.GetTranslation();
    kswTraceOutput("ovIncidentalObjectStreamlined_Car -- a car at (%.2f, %.2f, %.2f) stands on %d wheels, %d pieces\n",
                   at.x, at.y, at.z, found, m_gibCount);
}

ovIncidentalObjectStreamlined_Car::~ovIncidentalObjectStreamlined_Car()
{
    // The holders stay owned here even after Explode has given them to scene objects as their
    // nodes, so those objects must not use them once the car is gone.
    for (int i = 0; i < m_gibCount; ++i)
    {
        delete m_gibNodes[i];
        m_gibNodes[i] = nullptr;
    }
    m_gibCount = 0;
}

void ovIncidentalObjectStreamlined_Car::AddGibNode(spSceneNode& node, bool keepPivot)
{
    if (m_gibCount >= c_maxGibs)
        return;
    const uint32_t options = spSceneNode::GetDefaultCloneOptions();
    // The default options are shared by other clone calls, so they are restored at once, before
    // the null check can return.
    spSceneNode::SetDefaultCloneOptions(c_gibCloneOptions);
    spSceneNode* copy = node.CloneTree();
    spSceneNode::SetDefaultCloneOptions(options);
    if (copy == nullptr)
        return;
    // A clone joins the original's parent: it belongs to the piece's holder instead.
    copy->SetParent(nullptr);
    spSceneOptimiser::Optimise(copy, c_gibOptimiseOptions, nullptr);
    ovMaterialAssignmentArchive archive;
    archive.InitialiseMaterialSynthesis(*copy, kswString());

    const ovIncidentalPrototype* prototype = m_scene->Prototype(m_prototypeIndex);
    const spSceneNode* root = prototype != nullptr ? prototype->m_scene : nullptr;
    mlTransform transform;
    // An alternative scene need not be part of the root's tree; its holder then gets a transform
    // worked out from the node's own instead.
    if (root != nullptr && (&node == root || node.IsDescendentOf(root)))
        spSceneUtil::BuildTransform(transform, &node, root);
    else
        mlCombineTransformInverse(transform, mlTransformIdentity, node.GetLocalToParentTransformOrIdentity());
    if (!keepPivot)
    {
        // Moves the pivot to the centre of the piece's sphere, so that a thrown piece tumbles
        // about its middle. The clone takes the remaining transform relative to that point: for a
        // centre at (1, 0, 0.5) in the car, the holder stands unrotated at (1, 0, 0.5).
        const mlVector3D centre = transform.TransformPoint(SphereCentre(*copy));
        mlTransform local;
        mlCombineTransformInverse(local, transform, Translation(centre));
        copy->SetLocalToParentTransform(local);
        transform = Translation(centre);
    }
    m_gibTransforms[m_gibCount] = transform;
    m_gibTransforms[m_gibCount].m_matrixValid = false;
    auto* holder = new spSceneNode;
    copy->SetParent(holder);
    m_gibNodes[m_gibCount] = holder;
    ++m_gibCount;
}

void ovIncidentalObjectStreamlined_Car::UpdateWheelPositions()
{
    const mlMatrix3x4& matrix = m_body.GetMatrix();
    const mlVector3D normal(m_groundPlane.x, m_groundPlane.y, m_groundPlane.z);
    for (int i = 0; i < c_wheelCount; ++i)
    {
        Wheel& wheel = m_wheels[i];
        wheel.m_anchorWorld = matrix.TransformPoint(m_wheelAnchors[i]);
        const mlVector3D ground = utPointProjectedOnPlane(wheel.m_anchorWorld, mlVectorZ, m_groundPlane);
        wheel.m_groundNormal = normal;
        const mlVector3D between = ground - wheel.m_anchorWorld;
        // Positive above the ground, negative below it: an anchor at z = 1.9 with the ground at
        // 2.0 gives -0.1, which Suspension reads as 0.1 of compression.
        wheel.m_height = between * normal > 0.0f ? -between.Magnitude() : between.Magnitude();
    }
}

// Solves the wheels in order, then couples each axle. It needs fresh heights from
// UpdateWheelPositions and cleared m_wheelForces, since it adds to them.
void ovIncidentalObjectStreamlined_Car::Suspension()
{
    for (int i = 0; i < c_wheelCount; ++i)
    {
        const float before = m_wheels[i].m_height;
        Suspension(i);
        // A height rises here only when the wheel bottomed out and lifted the body. The wheels
        // still to come were measured before that lift, so they are raised by the same amount.
        const float lift = m_wheels[i].m_height - before;
        if (lift > 0.0f && i < c_wheelCount - 1)
            for (int j = i + 1; j < c_wheelCount; ++j)
            {
                m_wheels[j].m_height += lift;
                m_wheels[j].m_anchorWorld += m_wheels[i].m_groundNormal * lift;
            }
    }
    const mlVector3D up = m_body.GetMatrix()[2];
    for (int first = 0; first < c_wheelCount; first += 2)
    {
        const int second = first + 1;
        // Resists roll: travels of 0.10 and 0.05 give 0.05 * 869.07, about 43.5. The more
        // compressed side is pushed up and the other down by half of that, about 21.7, while
        // m_force takes the full amount.
        const float force =
            (m_wheels[first].m_travel - m_wheels[second].m_travel) * Parameters(first).m_antiRollStiffness;
        m_wheels[first].m_force += force;
        m_wheels[second].m_force -= force;
        m_wheelForces[first] += up * (0.5f * force);
        m_wheelForces[second] -= up * (0.5f * force);
    }
}

void ovIncidentalObjectStreamlined_Car::Suspension(int index)
{
    const SuspensionParameters& p = Parameters(index);
    Wheel& wheel = m_wheels[index];
    const float x = -wheel.m_height;
    float force = 0.0f;
    if (x > p.m_maximumTravel)
    {
        const float lift = SuspensionBottomOut(index);
        wheel.m_height += lift;
        wheel.m_travel = p.m_maximumTravel;
        force = p.m_preload;
    }
    else if (x <= p.m_minimumTravel)
    {
        wheel.m_travel = p.m_minimumTravel;
        force = 0.0f;
    }
    else
    {
        // Called while m_travel still holds the last step's value, which gives the speed. The call
        // changes m_travel as it integrates, so the measured travel x is stored afterwards.
        force = p.m_preload + GetSuspensionForce(index, x);
        const float most = c_gravity * m_body.GetMass();
        // A single wheel pushes no harder than the weight of the whole car.
        if (force > most)
            force = most;
        wheel.m_travel = x;
    }
    wheel.m_force = force;
    m_wheelForces[index] += wheel.m_groundNormal * force;
}

// Runs the spring and damper through four quarter steps and returns the mean push on the body. It
// is never below zero, so a wheel within its travel pushes with at least the preload.
float ovIncidentalObjectStreamlined_Car::GetSuspensionForce(int index, float travel)
{
    const SuspensionParameters& p = Parameters(index);
    Wheel& wheel = m_wheels[index];
    const float dt = ovGame::GetStepTime();
    const float h = dt * 0.25f;
    float v = ovSimulationStepsPerSecond() * (travel - wheel.m_travel);
    float sum = 0.0f;
    for (int i = 0; i < 4; ++i)
    {
        const float damping = v > 0.0f ? p.m_compressionDamping : p.m_reboundDamping;
        const float f = -p.m_stiffness * wheel.m_travel - damping * v;
        v += p.m_inverseWheelMass * f * h;
        wheel.m_travel += v * h;
        if (wheel.m_travel > p.m_maximumTravel)
            wheel.m_travel = p.m_maximumTravel;
        if (wheel.m_travel < p.m_minimumTravel)
            wheel.m_travel = p.m_minimumTravel;
        // The body feels the opposite of the force on the wheel: at travel 0.1 and no speed, f is
        // about -1648 and the sum gains 1648.
        sum -= f;
    }
    const float mean = sum * 0.25f;
    return mean > 0.0f ? mean : 0.0f;
}

// Stops a wheel that has run past its travel: an impulse at the anchor changes the body's spin and
// speed, then the body is raised to bring the wheel back to the limit. The caller adds the
// returned lift to the wheel's height.
float ovIncidentalObjectStreamlined_Car::SuspensionBottomOut(int index)
{
    Wheel& wheel = m_wheels[index];
    const float j = c_bottomOutImpulseScale * m_body.GetBaseCollisionImpulse(wheel.m_anchorWorld, wheel.m_groundNormal);
    const mlVector3D impulse = wheel.m_groundNormal * j;
    const mlVector3D position = m_body.GetPosition();
    m_body.SetAngularMomentum(m_body.GetAngularMomentum() + mlVectorCross(wheel.m_anchorWorld - position, impulse));
    m_body.SetVelocity(m_body.GetVelocity() + impulse * m_body.GetInverseMass());
    // A height of -0.40 with a travel limit of 0.25 gives a lift of 0.15, which leaves the height
    // at -0.25.
    const float lift = -Parameters(index).m_maximumTravel - wheel.m_height;
    const mlVector3D up = m_body.GetMatrix()[2];
    m_body.SetPosition(position + up * lift);
    wheel.m_anchorWorld += up * lift;
    return lift;
}

void ovIncidentalObjectStreamlined_Car::Update()
{
    const float dt = ovGame::GetStepTime();
    // Set by Explode. The wreck only waits; when the time runs out the smoke starts, and state 1
    // makes IsActive false.
    if (m_smoulderDelay != 0.0f)
    {
        m_smoulderDelay -= dt;
        if (m_smoulderDelay > 0.0f)
            return;
        StartSmoke();
        m_state = 1;
        return;
    }

    if (m_awake)
    {
        if (Random().GetFloat(0.0f, 1.0f) > c_creakChance)
            OneShot().PlayVoice(ovSoundList::Suspension_bounce, m_transform.GetTranslation(), c_soundPriority);
        m_awakeTime += dt;
        if (m_awakeTime > c_awakeTime)
            m_awake = false;
        else
        {
            // The wheel forces are summed with +=, so leftovers from the last step would otherwise
            // push again.
            for (mlVector3D& force : m_wheelForces)
                force = mlVector3D(0.0f, 0.0f, 0.0f);
            m_gravityForce = mlVector3D(0.0f, 0.0f, 0.0f);
            UpdateWheelPositions();
            Suspension();
            m_gravityForce += mlVector3D(0.0f, 0.0f, -c_gravity * m_body.GetMass());
            // Read after Suspension, which may have lifted the body.
            const mlVector3D position = m_body.GetPosition();
            for (int i = 0; i < c_wheelCount; ++i)
            {
                mlVector3D r = m_wheels[i].m_anchorWorld - position;
                // Only the horizontal arm counts and the torque about z is dropped, so the springs
                // pitch and roll the car but do not turn it on the spot.
                r.z = 0.0f;
                mlVector3D torque = mlVectorCross(r, m_wheelForces[i]);
                torque.z = 0.0f;
                m_body.ApplyTorque(torque);
                m_body.ApplyForce(m_wheelForces[i]);
            }
            m_body.ApplyForce(m_gravityForce);
            m_body.Tick(dt);
            m_transform = mlTransform(m_body.GetOrientation(), m_body.GetPosition(), m_transform.GetScale());
            m_transform.m_matrixValid = false;
        }
    }

    if (m_collisionEntity == nullptr)
        return;
    m_hitTimer += dt;
    // Events within c_hitInterval of the last hit are not looked at, so one burst does not count
    // several times.
    if (m_hitTimer <= c_hitInterval)
        return;
    plCollisionEvent* event = m_collisionEntity->GetFirstEvent(-1);
    // Events without another entity are passed over and do not use up a hit.
    while (event != nullptr && event->GetOtherEntity() == nullptr)
        event = event->GetNext(-1);
    if (event == nullptr)
        return;
    --m_hitsLeft;
    if (m_hitsLeft == 0)
    {
        Explode();
        m_hitTimer = 0.0f;
        return;
    }
    const mlVector3D r = event->GetPosition() - m_body.GetPosition();
    // Points from the hit towards the centre, kept level. A hit at (1, 0, 0.5) from the centre
    // gives (-1, 0, 0), and the torque becomes (0, -0.5, 0) * c_hitForce; a hit level with the
    // centre gives no torque.
    mlVector3D away(-r.x, -r.y, 0.0f);
    // A hit straight above or below the centre has no horizontal part to push along.
    if (away.NormaliseSafe())
    {
        mlVector3D torque = mlVectorCross(r, away * c_hitForce);
        torque.z = 0.0f;
        m_body.ApplyTorque(torque);
    }
    // The physics above has already had its turn in this call, so the torque takes effect from the
    // next step.
    m_awake = true;
    m_awakeTime = 0.0f;
    OneShot().PlayVoice(ovSoundList::Suspension_bounce, m_transform.GetTranslation(), c_soundPriority);
    m_hitTimer = 0.0f;
}

void ovIncidentalObjectStreamlined_Car::Explode()
{
    OneShot().PlayVoice(ovSoundList::Car_Explode, m_transform.GetTranslation(), c_soundPriority);
    const mlVector3D position = m_body.GetPosition();
    const spSceneNode* camera = Camera();
    mlVector3D cameraAt(0.0f, 0.0f, 0.0f);
    if (camera != nullptr)
    {
        mlTransform toWorld;
        spSceneUtil::BuildLocalToWorldTransform(toWorld, camera);
        cameraAt = toWorld.GetTranslation();
    }
    mlVector3D away = position - cameraAt;
    away.NormaliseSafe();
    const mlTransform placement(m_body.GetOrientation(), position, 1.0f);

    ovIncidentalLogicSet& logics = m_scene->LogicSet();
    const int bodyDrop = logics.FindUpdater("CarBodyDrop");
    const int flaming = logics.FindUpdater("FlamingGib");
    const int normal = logics.FindCuller("Normal");
    const float dt = ovGame::GetStepTime();
    for (int i = 0; i < m_gibCount; ++i)
    {
        ovIncidentalObject* piece = m_scene->CreateObject(false);
        if (piece == nullptr)
            continue;
        // Joins the piece's transform within the car to the car's present one, so the pieces start
        // from wherever the body has rocked to.
        mlCombineTransform(piece->m_transform, m_gibTransforms[i], placement);
        piece->m_transform.m_matrixValid = false;
        plPhysicsDynamicBody& body = piece->m_body;
        body.Initialise();
        body.SetOrientation(piece->m_transform.GetRotation());
        body.SetPosition(piece->m_transform.GetTranslation());
        body.SetMass(c_gibMass);
        body.SetMaximumVelocity(c_gibMaximumVelocity);
        piece->m_lodIndex = m_lodIndex;
        piece->m_sceneNode = m_gibNodes[i];
        if (i == 0)
            ovIncidentalUtil::ApplyUpdateLogic(*piece, *m_scene, bodyDrop, true);
        else
        {
            ovIncidentalUtil::ApplyUpdateLogic(*piece, *m_scene, flaming, true);
            // With the camera looking along +y at the car this is (0, -3000, 1200): back at the
            // viewer and upwards.
            body.ApplyForce(away * c_gibPush + mlVector3D(0.0f, 0.0f, c_gibLift));
            shRandom& random = Random();
            const mlVector3D force = DrawBetween(random, mlVector3D(-c_gibForceSpread, -c_gibForceSpread, 0.0f),
                                                 mlVector3D(c_gibForceSpread, c_gibForceSpread, c_gibForceLift));
            // The point is taken on the piece, not in the world.
            const mlVector3D point = DrawBetween(random, mlVector3D(-c_gibPointSpread, -c_gibPointSpread, -c_gibPointSpread),
                                                 mlVector3D(c_gibPointSpread, c_gibPointSpread, c_gibPointSpread));
            body.ApplyForceAt(force, body.GetPosition() + point);
        }
        body.Integrate(dt);
        ovIncidentalUtil::ApplyCullLogic(*piece, *m_scene, normal, true);
    }

    if (ovSparkleManager* sparkles = ovSparkleManager::GetInstance())
    {
        mlVector3D toCamera(0.0f, 0.0f, 0.0f);
        if (camera != nullptr && camera->GetLocalToParentTransform() != nullptr)
            toCamera = camera->GetLocalToParentTransform()->GetTranslation() - position;
        toCamera.NormaliseSafe();
        const ovSparkleIdentifier identifier{"sparkle", "carexplosion", ""};
        sparkles->RequestSparkle(identifier, position + toCamera * c_sparkleLift, mlQuaternionIdentity, 1.0f, nullptr);
    }

    const spColor flash(0.25f, 0.1875f, 0.1875f, 1.0f);
    ovCreatePointLightSource(ovDynamicLightingDomain_Background, 1, position, flash, 8.0f, 0.125f, 0.25f, 0.5f);
    ovCreatePointLightSource(ovDynamicLightingDomain_PlayerCharacter | ovDynamicLightingDomain_Creatures, 1, position,
                             flash, 8.0f, 0.125f, 0.25f, 0.5f);
    m_smoulderDelay = c_smoulderDelay;
    kswTraceOutput("ovIncidentalObjectStreamlined_Car -- the car at (%.2f, %.2f, %.2f) explodes into %d pieces\n",
                   position.x, position.y, position.z, m_gibCount);
}

void ovIncidentalObjectStreamlined_Car::StartSmoke()
{
    const mlVector3D position = m_body.GetPosition();
    const mlTransform placement(m_body.GetOrientation(), position, 1.0f);
    ovStartBehaviour<ovParticleEmitterBehaviour_CircleSmoke>(ovGraphicsEventsManager::EventType_CircleSmoke, position,
                                                             mlVectorZ);
    // Two emitters sit on the car's own x axis, 0.8 to either side and facing outwards: for an
    // unturned car at x = 10 they are at 10.8 and 9.2.
    const mlVector3D spread = placement.TransformVector(mlVectorY * c_smokeSpread);
    ovStartBehaviour<ovParticleEmitterBehaviour_BurntCarSmolder>(
        ovGraphicsEventsManager::EventType_BurntCarSmolder, placement.TransformPoint(mlVector3D(c_smokeOffset, 0.0f, 0.0f)),
        placement.TransformVector(mlVectorX), spread);
    ovStartBehaviour<ovParticleEmitterBehaviour_BurntCarSmolder>(
        ovGraphicsEventsManager::EventType_BurntCarSmolder,
        placement.TransformPoint(mlVector3D(-c_smokeOffset, 0.0f, 0.0f)), placement.TransformVector(-mlVectorX), spread);
}

void ovIncidentalObjectStreamlined_Car::Cull()
{
    // Once blown up, the car is shown by its pieces, so its intact tree is no longer drawn.
    if (m_smoulderDelay != 0.0f)
        return;
    // The wheel nodes belong to the shared tree, so this car's travel has to be written just
    // before the base draws it. A travel of 0.1 raises a wheel by 0.1 from rest.
    for (int i = 0; i < c_wheelCount; ++i)
        if (m_wheelNodes[i] != nullptr)
            m_wheelNodes[i]->SetPosition(m_wheelRestPositions[i] + mlVector3D(0.0f, 0.0f, m_wheels[i].m_travel));
    ovIncidentalObjectStreamlined_BoxCollision::Cull();
}

void ovIncidentalObjectStreamlined_Car::CompileStateBlocks()
{
    // The pieces are prepared ahead, though they are not shown before the explosion.
    for (int i = 0; i < m_gibCount; ++i)
        ovTextureGroupUtil::CompileStateBlocks(*m_gibNodes[i], ovManagedNodeType_IncidentalScene, true);
}
