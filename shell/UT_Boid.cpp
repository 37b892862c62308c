/*
 * Steps flocks of boids: the manager updates its active groups, and a group takes its boids one at
 * a time, gathers the boid's neighbours, sums the weighted steering operations into a desired
 * heading and lets the boid turn and move. The neighbourhood data lives in the group and describes
 * only the boid last passed to ConstructNeighbourhoodData, so an operation gives a meaningful
 * answer only for that boid. The manager must be started before a group is constructed for the
 * group to register itself. Groups point to their boids and operations without owning them, so
 * these must outlive their use.
 */
#include "shell/UT_Boid.h"

#include "shell/UT_GameRandom.h"
#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"
#include "support/ML_Quaternion.h"
#include "support/SP_Wireframe.h"

#include <algorithm>
#include <cmath>

const utBoidKeepDistance c_utBoidKeepDistance;
const utBoidSteerToCenter c_utBoidSteerToCenter;
const utBoidMatchHeading c_utBoidMatchHeading;
const utBoidAvoidWorld c_utBoidAvoidWorld;
const utBoidAvoidGround c_utBoidAvoidGround;

const utBoidCollisionQueries* utBoidCollisionQueries::s_queries = nullptr;
utBoidManager* utBoidManager::s_instance = nullptr;

namespace
{

// Farther than any neighbourhood.
constexpr float c_noNeighbour = 3e8f;

} // namespace

void utBoid::Initialise(const mlVector3D& position, const mlVector3D& heading, const utBoidTraits& traits,
                        utBoidGroup*)
{
    m_position = position;
    m_heading = heading;
    m_desiredHeading = heading;
    m_traits = traits;
    m_initialised = true;
}

void utBoid::Update(float dt)
{
    PreUpdate();
    mlVector3D axis = mlVectorCross(m_heading, m_desiredHeading);
    // |h × d| is the sine of the angle between unit headings, so this is atan (sin angle).
    const float angle = std::atan(axis.Magnitude());
    // Parallel headings give a zero cross product, which has no direction to normalise as an axis.
    if (angle != 0.0f)
    {
        axis.Normalise();
        float turn = mlInternal::Saturate(m_traits.m_turnSpeed * dt);
        // Prevents overshoot: atan (sin a) does not exceed the true angle a. At 90 degrees it is
        // atan 1, about 0.785 radians, so even a fast turner needs several steps to come round.
        if (angle < turn)
            turn = angle;
        // The fast rotation is not quite unit length, and rounding adds up over thousands of steps:
        // the heading is kept a unit direction.
        m_heading = mlQuaternion(axis, turn).TransformVector(m_heading);
        m_heading.Normalise();
    }
    // Goes through the virtual setter, so a derived boid that overrides SetPosition sees each
    // move.
    SetPosition(m_position + m_heading * mlInternal::Saturate(m_traits.m_speed * dt));
    PostUpdate();
}

void utBoid::Render()
{
    const mlVector3D position = GetPosition();
    spWireframe::SetColor(spColorWhite);
    spWireframe::MoveTo(position);
    spWireframe::LineTo(position + GetHeading());
    spWireframe::SetColor(spColorRed);
    spWireframe::MoveTo(position);
    spWireframe::LineTo(position + GetDesiredHeading());
}

void utBoidGroupTraits::Clone(const utBoidGroupTraits& source)
{
    m_neighbourhoodRadius = source.m_neighbourhoodRadius;
    m_keepDistance = source.m_keepDistance;
    m_maxBoids = source.m_maxBoids;
}

mlVector3D utBoidKeepDistance::ApplyOperation(const utBoid& boid, const utBoidGroup& group) const
{
    // The null test has to come before the distance test, because the group also reports distance
    // 0 when there is no neighbour.
    const utBoid* nearest = group.GetNearest();
    if (nearest == nullptr)
        return mlVector3DZero;
    // Two boids on the same spot have a zero difference vector and so no direction away from each
    // other; a random one separates them.
    if (group.GetNearestDistance() == 0.0f)
    {
        // The order of the six draws is part of the game's random sequence.
        mlVector3D direction;
        direction.x = static_cast<float>(utGameRandomDraw()) / 65535.0f;
        direction.y = static_cast<float>(utGameRandomDraw()) / 65535.0f;
        direction.z = static_cast<float>(utGameRandomDraw()) / 65535.0f;
        direction.w = 0.0f;
        // The low bit of a further draw decides the sign. The draw is made whether or not the sign
        // flips, so the count of draws stays at six.
        if (utGameRandomDraw() & 1u)
            direction.x = -direction.x;
        if (utGameRandomDraw() & 1u)
            direction.y = -direction.y;
        if (utGameRandomDraw() & 1u)
            direction.z = -direction.z;
        direction.Normalise();
        return direction;
    }
    // The push is a unit vector however close the neighbour is; only the operation's weight scales
    // it. With a keep distance of 5, a neighbour at 4.9 gives the full push and one at exactly 5
    // gives none.
    if (group.GetNearestDistance() < group.GetTraits().m_keepDistance)
    {
        mlVector3D away = boid.GetPosition() - nearest->GetPosition();
        away.Normalise();
        return away;
    }
    return mlVector3DZero;
}

mlVector3D utBoidSteerToCenter::ApplyOperation(const utBoid& boid, const utBoidGroup& group) const
{
    // Without neighbours the centre is the zero vector, and the boid would otherwise be steered to
    // the world's origin.
    if (group.GetNearest() == nullptr)
        return mlVector3DZero;
    mlVector3D towards = group.GetCentre() - boid.GetPosition();
    towards.Normalise();
    return towards;
}

mlVector3D utBoidMatchHeading::ApplyOperation(const utBoid&, const utBoidGroup& group) const
{
    mlVector3D sum = mlVector3DZero;
    for (int i = 0; i < group.GetNeighbourCount(); ++i)
        sum += group.GetNeighbour(i)->GetHeading();
    // Opposed headings can cancel out, as +X and -X do; the zero sum has no direction and is
    // returned as it is.
    if (sum.MagnitudeSquared() > 0.0f)
        sum.Normalise();
    return sum;
}

mlVector3D utBoidAvoidWorld::ApplyOperation(const utBoid& boid, const utBoidGroup&) const
{
    const utBoidCollisionQueries* queries = utBoidCollisionQueries::Get();
    const plCollisionModel* model = boid.GetCollisionModel();
    if (queries == nullptr || model == nullptr)
        return mlVector3DZero;
    // Present contact comes first; the sweep ahead is tried only when the model touches nothing
    // now.
    mlVector3D normal = mlVector3DZero;
    if (queries->IntersectModel(*model, normal))
        return normal;
    // The sweep follows the current heading, not the desired one, and its length does not depend
    // on the time step: a unit heading at speed 10 looks 10 units ahead.
    const mlVector3D start = boid.GetPosition();
    const mlVector3D end = start + boid.GetHeading() * boid.GetTraits().m_speed;
    if (queries->SweepSphere(start, end, queries->GetModelRadius(*model), normal))
        return normal;
    return mlVector3DZero;
}

mlVector3D utBoidAvoidGround::ApplyOperation(const utBoid& boid, const utBoidGroup&) const
{
    const utBoidCollisionQueries* queries = utBoidCollisionQueries::Get();
    const plCollisionModel* model = boid.GetCollisionModel();
    if (queries == nullptr || model == nullptr)
        return mlVector3DZero;
    const mlVector3D position = boid.GetPosition();
    float height = 0.0f;
    mlVector3D normal = mlVector3DZero;
    if (!queries->GetGround(position, height, normal))
        return mlVector3DZero;
    // The lowest point is taken as the position less the model's radius. At z 10 with radius 2,
    // ground at 8 or below gives no steering, while ground at 8.5 gives its normal.
    if (height <= position.z - queries->GetModelRadius(*model))
        return mlVector3DZero;
    return normal;
}

utBoidGroup::utBoidGroup()
{
    // A group constructed while there is no manager stays unregistered; a later Startup begins
    // with an empty list and does not pick it up.
    if (utBoidManager::s_instance != nullptr)
        utBoidManager::s_instance->AddGroup(this);
}

utBoidGroup::~utBoidGroup()
{
    // The manager may have been shut down before the group goes, in which case there is nothing to
    // unregister from.
    if (utBoidManager::s_instance != nullptr)
        utBoidManager::s_instance->RemoveGroup(this);
}

void utBoidGroup::Initialise(const utBoidGroupTraits& traits)
{
    m_initialised = true;
    m_traits.Clone(traits);
    // A zero or negative maximum reserves nothing, and AttachBoid then refuses every boid.
    // Operations attached earlier are kept, since only the boid lists are emptied here.
    const size_t capacity = m_traits.m_maxBoids > 0 ? static_cast<size_t>(m_traits.m_maxBoids) : 0;
    m_boids.clear();
    m_neighbours.clear();
    m_boids.reserve(capacity);
    m_neighbours.reserve(capacity);
    m_neighbourCount = 0;
    m_nearest = nullptr;
    m_nearestDistance = 0.0f;
    m_reportedFull = false;
    m_active = true;
}

void utBoidGroup::Deinitialise()
{
    m_initialised = false;
    m_active = false;
}

bool utBoidGroup::AttachBoid(utBoid* boid)
{
    if (boid == nullptr)
        return false;
    // Tested before the capacity, so that a boid already in a full group still gets true.
    if (std::find(m_boids.begin(), m_boids.end(), boid) != m_boids.end())
        return true;
    // Room is reserved once at Initialise, so that a step never allocates.
    if (static_cast<int64_t>(m_boids.size()) >= m_traits.m_maxBoids)
    {
        if (!m_reportedFull)
            kswTraceOutput("[utBoidGroup::AttachBoid] The group holds its maximum of %d boids.\n",
                           static_cast<int>(m_traits.m_maxBoids));
        m_reportedFull = true;
        return false;
    }
    m_boids.push_back(boid);
    return true;
}

void utBoidGroup::RemoveBoid(utBoid* boid)
{
    // The swap changes the update order: removing B from A, B, C, D leaves A, D, C.
    auto found = std::find(m_boids.begin(), m_boids.end(), boid);
    if (found == m_boids.end())
        return;
    *found = m_boids.back();
    m_boids.pop_back();
    // A neighbour list naming the boid would dangle once its owner deletes it.
    m_neighbours.clear();
    m_neighbourCount = 0;
    m_nearest = nullptr;
    m_nearestDistance = 0.0f;
}

void utBoidGroup::AttachOperation(const utBoidOperationBase* operation, float weight)
{
    if (operation != nullptr)
        m_operations.push_back({operation, weight});
}

void utBoidGroup::ConstructNeighbourhoodData(const utBoid& boid)
{
    m_neighbours.clear();
    m_neighbourCount = 0;
    m_nearest = nullptr;
    float best = c_noNeighbour;
    mlVector3D sum = mlVector3DZero;
    const mlVector3D position = boid.GetPosition();
    for (utBoid* other : m_boids)
    {
        // The boid would otherwise be its own nearest neighbour at distance 0 and set off the
        // random draws of keep distance.
        if (other == &boid)
            continue;
        const mlVector3D otherPosition = other->GetPosition();
        const float distance = mlDistanceBetween(position, otherPosition);
        if (distance < m_traits.m_neighbourhoodRadius)
        {
            m_neighbours.push_back(other);
            ++m_neighbourCount;
            sum += otherPosition;
            // The strict comparison leaves the earlier boid in the list as nearest when two are
            // equally far.
            if (distance < best)
            {
                m_nearest = other;
                best = distance;
            }
        }
    }
    // Distance 0 stands both for no neighbour and for a shared position; GetNearest tells the two
    // apart.
    m_nearestDistance = m_nearest != nullptr ? best : 0.0f;
    // The boid itself is not part of the average: neighbours at x 2 and x 4 sum to 6, and 6 × 0.5
    // puts the centre at 3.
    m_centre = m_neighbourCount > 0 ? sum * (1.0f / static_cast<float>(m_neighbourCount)) : mlVector3DZero;
}

void utBoidGroup::Update(float dt)
{
    // The loop holds iterators into m_boids, so a boid's update hooks must not attach boids to
    // this group or remove them from it.
    for (utBoid* boid : m_boids)
    {
        ConstructNeighbourhoodData(*boid);
        mlVector3D steer = mlVector3DZero;
        for (const utBoidOperationContainer& record : m_operations)
            steer += record.m_operation->ApplyOperation(*boid, *this) * record.m_weight;
        // Only the ratio of the weights matters, because the sum is normalised: (1, 0, 0) at
        // weight 2 plus (0, 1, 0) at weight 1 gives (2, 1, 0), then about (0.89, 0.45, 0).
        if (steer.x != 0.0f || steer.y != 0.0f || steer.z != 0.0f)
        {
            steer.Normalise();
            boid->SetDesiredHeading(steer);
        }
        boid->Update(dt);
    }
}

void utBoidGroup::Render()
{
    for (utBoid* boid : m_boids)
    {
        boid->Render();
        const mlVector3D position = boid->GetPosition();
        spWireframe::SetColor(spColorWhite);
        spWireframe::RenderSphere(position, m_traits.m_neighbourhoodRadius);
        spWireframe::SetColor(spColorRed);
        spWireframe::RenderSphere(position, m_traits.m_keepDistance);
    }
}

utBoidManager::utBoidManager(int maxGroups) : m_groups(nullptr), m_maxGroups(maxGroups > 0 ? maxGroups : 0)
{
    // AddGroup stops at m_maxGroups, so the extra slot is not filled.
    m_groups = new utBoidGroup*[static_cast<size_t>(m_maxGroups) + 1];
}

utBoidManager::~utBoidManager()
{
    delete[] m_groups;
}

void utBoidManager::Startup(int maxGroups)
{
    if (s_instance != nullptr)
        KSW_FATAL("utBoidManager::Startup() -- Startup/Shutdown mismatch");
    s_instance = new utBoidManager(maxGroups);
}

void utBoidManager::Shutdown()
{
    if (s_instance == nullptr)
        KSW_FATAL("utBoidManager::Shutdown() -- Startup/Shutdown mismatch");
    // Groups still alive afterwards find s_instance null in their destructors and skip
    // unregistering.
    delete s_instance;
    s_instance = nullptr;
}

void utBoidManager::Update(float dt)
{
    if (s_instance == nullptr)
        return;
    // The count is read again on each pass, so a group registered during another's Update is
    // reached in the same call.
    for (int i = 0; i < s_instance->m_groupCount; ++i)
    {
        utBoidGroup* group = s_instance->m_groups[i];
        if (group->IsActive())
            group->Update(dt);
    }
}

void utBoidManager::AddGroup(utBoidGroup* group)
{
    if (m_groupCount >= m_maxGroups)
        KSW_FATAL(
            "[utBoidManager::AddGroup] All %d slots have been filled.  None available to add this group.\n",
            m_maxGroups);
    m_groups[m_groupCount++] = group;
}

void utBoidManager::RemoveGroup(utBoidGroup* group)
{
    for (int i = 0; i < m_groupCount; ++i)
    {
        if (m_groups[i] == group)
        {
            // Closing the gap by shifting keeps the update order, and with it the order in which
            // groups draw from the random sequence. An unknown group falls through without effect.
            for (int j = i + 1; j < m_groupCount; ++j)
                m_groups[j - 1] = m_groups[j];
            --m_groupCount;
            return;
        }
    }
}
