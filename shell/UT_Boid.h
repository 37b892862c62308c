#pragma once
// Flocking after the classic boids model: each boid moves at a fixed speed and turns at a limited
// rate towards a desired heading, which its group sets every step from a weighted sum of steering
// operations. In the shell library, next to shRandom, because keep distance draws from the game's one
// random sequence; the collision library sits above, so the two avoid operations reach the world
// through utBoidCollisionQueries, which the level's collision code installs.

#include "support/ML_Vector.h"

#include <cstdint>
#include <vector>

class plCollisionModel;
class utBoidGroup;

class utBoidTraits
{
public:
    utBoidTraits() = default;
    utBoidTraits(float speed, float turnSpeed) : m_speed(speed), m_turnSpeed(turnSpeed) {}
    utBoidTraits(const utBoidTraits&) = default;
    utBoidTraits& operator=(const utBoidTraits&) = default;
    virtual ~utBoidTraits() = default;

    float m_speed = 0.0f;     // distance per second
    float m_turnSpeed = 0.0f; // radians per second
};

class utBoid
{
public:
    // At the origin facing +X, traits zero, not initialised, no collision model.
    utBoid() = default;
    virtual ~utBoid() = default;

    // Stores the position and heading, sets the desired heading to the heading and copies the
    // traits; the group is not kept.
    virtual void Initialise(const mlVector3D& position, const mlVector3D& heading, const utBoidTraits& traits,
                            utBoidGroup* group);
    virtual void Deinitialise() { m_initialised = false; }
    // Turns towards the desired heading by at most turn speed × dt, then moves by speed × dt along the
    // new heading. A desired heading opposite the heading gives no turning axis: the boid keeps on.
    virtual void Update(float dt);
    // A white line along the heading and a red one along the desired heading.
    virtual void Render();

    virtual void SetPosition(const mlVector3D& position) { m_position = position; }
    virtual void SetHeading(const mlVector3D& heading) { m_heading = heading; }
    virtual void SetDesiredHeading(const mlVector3D& heading) { m_desiredHeading = heading; }
    virtual void SetTraits(const utBoidTraits& traits) { m_traits = traits; }
    virtual mlVector3D GetPosition() const { return m_position; }
    virtual mlVector3D GetHeading() const { return m_heading; }
    virtual mlVector3D GetDesiredHeading() const { return m_desiredHeading; }
    virtual const utBoidTraits& GetTraits() const { return m_traits; }
    // Hooks around Update for derived boids; nothing here.
    virtual void PreUpdate() {}
    virtual void PostUpdate() {}

    bool IsInitialised() const { return m_initialised; }
    // The model the avoid operations test; owned by whoever owns the boid.
    void SetCollisionModel(plCollisionModel* model) { m_collisionModel = model; }
    plCollisionModel* GetCollisionModel() const { return m_collisionModel; }

protected:
    mlVector3D m_position = mlVector3DZero;
    mlVector3D m_heading = mlVectorX;
    mlVector3D m_desiredHeading = mlVectorX;
    utBoidTraits m_traits;
    bool m_initialised = false;
    plCollisionModel* m_collisionModel = nullptr;
};

class utBoidGroupTraits
{
public:
    utBoidGroupTraits() = default;
    utBoidGroupTraits(float neighbourhoodRadius, float keepDistance, int32_t maxBoids)
        : m_neighbourhoodRadius(neighbourhoodRadius), m_keepDistance(keepDistance), m_maxBoids(maxBoids)
    {
    }
    utBoidGroupTraits(const utBoidGroupTraits&) = default;
    utBoidGroupTraits& operator=(const utBoidGroupTraits&) = default;
    virtual ~utBoidGroupTraits() = default;

    // Copies the three values from the source.
    virtual void Clone(const utBoidGroupTraits& source);

    float m_neighbourhoodRadius = 0.0f;
    float m_keepDistance = 0.0f;
    int32_t m_maxBoids = 0;
};

// A steering rule: a direction for the boid from the group's neighbourhood data (zero for no opinion).
class utBoidOperationBase
{
public:
    virtual ~utBoidOperationBase() = default;
    virtual mlVector3D ApplyOperation(const utBoid& boid, const utBoidGroup& group) const = 0;
};

// Away from the nearest neighbour when it is closer than the keep distance; a random direction from
// the game's random sequence (six draws) when the two share a position.
class utBoidKeepDistance : public utBoidOperationBase
{
public:
    mlVector3D ApplyOperation(const utBoid& boid, const utBoidGroup& group) const override;
};

// Towards the group's centre (the average of the neighbours' positions) when there is a neighbour.
class utBoidSteerToCenter : public utBoidOperationBase
{
public:
    mlVector3D ApplyOperation(const utBoid& boid, const utBoidGroup& group) const override;
};

// Along the neighbours' summed headings.
class utBoidMatchHeading : public utBoidOperationBase
{
public:
    mlVector3D ApplyOperation(const utBoid& boid, const utBoidGroup& group) const override;
};

// Along the normal of the world where the boid's model touches it, or where its sweep one second
// ahead hits it; zero without a model or without collision queries.
class utBoidAvoidWorld : public utBoidOperationBase
{
public:
    mlVector3D ApplyOperation(const utBoid& boid, const utBoidGroup& group) const override;
};

// Along the ground's normal when the ground under the boid is higher than its model's lowest point;
// zero without a model, without collision queries or without ground.
class utBoidAvoidGround : public utBoidOperationBase
{
public:
    mlVector3D ApplyOperation(const utBoid& boid, const utBoidGroup& group) const override;
};

extern const utBoidKeepDistance c_utBoidKeepDistance;
extern const utBoidSteerToCenter c_utBoidSteerToCenter;
extern const utBoidMatchHeading c_utBoidMatchHeading;
extern const utBoidAvoidWorld c_utBoidAvoidWorld;
extern const utBoidAvoidGround c_utBoidAvoidGround;

// The world as the avoid operations see it.
class utBoidCollisionQueries
{
public:
    // The scene types the operations test against.
    static constexpr int c_sceneTypeMask = 0x7000000;

    virtual ~utBoidCollisionQueries() = default;
    // The model against the collision scene (no cache): true on a hit, with the hit's normal.
    virtual bool IntersectModel(const plCollisionModel& model, mlVector3D& normal) const = 0;
    // A sphere of the radius swept from start to end: true on a hit, with the hit's normal.
    virtual bool SweepSphere(const mlVector3D& start, const mlVector3D& end, float radius,
                             mlVector3D& normal) const = 0;
    virtual float GetModelRadius(const plCollisionModel& model) const = 0;
    // The height of the ground under the position (detail 0) and its normal; false where there is none.
    virtual bool GetGround(const mlVector3D& position, float& height, mlVector3D& normal) const = 0;

    // The queries the operations use from here on (null: the avoid operations give zero).
    static void Set(const utBoidCollisionQueries* queries) { s_queries = queries; }
    static const utBoidCollisionQueries* Get() { return s_queries; }

private:
    static const utBoidCollisionQueries* s_queries;
};

class utBoidGroup
{
public:
    struct utBoidOperationContainer
    {
        const utBoidOperationBase* m_operation; // not owned
        float m_weight;
    };

    // Empty, traits zero, flags clear; registers the group with the manager when one exists (fatal
    // when its slots are all taken).
    utBoidGroup();
    // Unregisters the group; the boids and operations are not deleted.
    virtual ~utBoidGroup();
    utBoidGroup(const utBoidGroup&) = delete;
    utBoidGroup& operator=(const utBoidGroup&) = delete;

    // Copies the traits, reserves room for their maximum of boids (the lists are emptied) and sets
    // the group initialised and active.
    virtual void Initialise(const utBoidGroupTraits& traits);
    // Clears initialised and active.
    virtual void Deinitialise();
    // For each boid in list order: its neighbourhood, the weighted sum of the operations, normalised,
    // as its desired heading (unchanged when the sum is zero), then its Update. Later boids see the
    // earlier ones at their new positions.
    virtual void Update(float dt);
    // Each boid's Render, a white sphere of the neighbourhood radius and a red one of the keep
    // distance around it.
    virtual void Render();
    // Appends the boid unless it is already here; false when the group already holds its maximum
    // (reported once) or the boid is null.
    virtual bool AttachBoid(utBoid* boid);
    // Moves the last boid into the removed one's place; nothing when the boid is not here.
    virtual void RemoveBoid(utBoid* boid);

    // Appends an operation (not owned); the same one may be attached more than once.
    void AttachOperation(const utBoidOperationBase* operation, float weight);

    // The neighbours of the boid (others closer than the neighbourhood radius), the nearest of them
    // and the centre of the neighbours.
    void ConstructNeighbourhoodData(const utBoid& boid);

    int GetBoidCount() const { return static_cast<int>(m_boids.size()); }
    utBoid* GetBoid(int index) const { return m_boids[static_cast<size_t>(index)]; }
    int GetNeighbourCount() const { return m_neighbourCount; }
    utBoid* GetNeighbour(int index) const { return m_neighbours[static_cast<size_t>(index)]; }
    utBoid* GetNearest() const { return m_nearest; }
    float GetNearestDistance() const { return m_nearestDistance; }
    const mlVector3D& GetCentre() const { return m_centre; }
    const utBoidGroupTraits& GetTraits() const { return m_traits; }
    int GetOperationCount() const { return static_cast<int>(m_operations.size()); }
    bool IsInitialised() const { return m_initialised; }
    bool IsActive() const { return m_active; }
    void SetActive(bool active) { m_active = active; }

protected:
    std::vector<utBoid*> m_boids;
    std::vector<utBoid*> m_neighbours;
    int32_t m_neighbourCount = 0;
    utBoid* m_nearest = nullptr;
    float m_nearestDistance = 0.0f;
    mlVector3D m_centre = mlVector3DZero;
    std::vector<utBoidOperationContainer> m_operations;
    utBoidGroupTraits m_traits;
    bool m_initialised = false;
    bool m_active = false;
    bool m_reportedFull = false;
};

class utBoidManager
{
public:
    // Creates the manager with room for the groups; starting twice is fatal.
    static void Startup(int maxGroups);
    // Deletes the manager (not the groups); without a start-up fatal.
    static void Shutdown();
    // Update (dt) on every registered active group, in registration order; nothing without a manager.
    static void Update(float dt);

    // Registers the group (fatal when every slot is taken); RemoveGroup keeps the others' order.
    void AddGroup(utBoidGroup* group);
    void RemoveGroup(utBoidGroup* group);
    int GetGroupCount() const { return m_groupCount; }
    int GetMaxGroups() const { return m_maxGroups; }
    utBoidGroup* GetGroup(int index) const { return m_groups[index]; }

    static utBoidManager* s_instance;

private:
    explicit utBoidManager(int maxGroups);
    ~utBoidManager();
    utBoidManager(const utBoidManager&) = delete;
    utBoidManager& operator=(const utBoidManager&) = delete;

    utBoidGroup** m_groups;
    int m_groupCount = 0;
    int m_maxGroups;
};
