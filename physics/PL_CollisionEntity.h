#pragma once
// One collidable thing: a particle that moves it, a model path that gives its shape at the previous
// and the current transform, and a material that says what it collides with and how. Entities come
// from the collision manager's pool; during each step they gather forces from pair contacts, collide
// with the world, hand the forces to the particle and report their contacts to a handler as events,
// newest first. Up is +z.

#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

class plCollisionEvent;
class plCollisionMaterial;
class plCollisionModelPath;
class plPhysicsKinematicParticle;
class plSceneIntersectionResult;
class plxSPAABB;

class plCollisionEntity
{
public:
    // Receiver of an entity's contacts, called at the end of each collision step.
    class CollisionHandler
    {
    public:
        virtual ~CollisionHandler() = default;
        // The entity was pushed or struck this step.
        virtual void NormalisationHandler() {}
        virtual void SceneCollisionHandler(const plCollisionEvent&) {}
        virtual void ObjectCollisionHandler(const plCollisionEvent&) {}
    };

    enum Flags
    {
        Flag_Invisible = 1,          // no scene test
        Flag_HiddenFromEntities = 2, // no pairs
        Flag_Stationary = 4,         // no scene test, no transform update, no pair with another one
        Flag_Responded = 8,          // pushed or struck this step
        Flag_OwnsPath = 16,          // the path is deleted with the entity
    };

    static constexpr float c_gravity = 9.8f;

    // A free entity: no links, no path; with sweep-and-prune it makes its broad-phase box.
    plCollisionEntity();
    // Deletes the broad-phase box, and the path when the entity owns it.
    ~plCollisionEntity();
    plCollisionEntity(const plCollisionEntity&) = delete;
    plCollisionEntity& operator=(const plCollisionEntity&) = delete;

    // Taken into use by the manager: both models at the particle's transform, no forces, no handler.
    void Initialise(plPhysicsKinematicParticle* particle, plCollisionModelPath* path,
                    plCollisionMaterial* material);
    // Given back to the manager.
    void Deinitialise();

    // Re-reads the particle's transform without sweeping.
    void Teleport();
    // Moves the particle and the current model; a stationary entity becomes movable.
    void Translate(const mlVector3D& offset);
    // A force at a world point, gathered for the end of the step: per axis the component of largest
    // magnitude is kept, the torques are averaged. A stationary entity becomes movable.
    void ApplyForce(const mlVector3D& point, const mlVector3D& force);

    // The step's phases, called by the manager and the pair tests.
    void TickSetup();
    void SceneTest();
    // Pushes out of, responds to and reports one world contact.
    void SceneProcessCollision(const plSceneIntersectionResult& result);
    void TickUpdate();
    void TickCallbacks();

    // The material's type bits.
    int GetType() const;

    void SetVisible(bool visible);
    void SetVisibleToEntities(bool visible);
    void SetStationary(bool stationary);
    void SetTorqueAttenuation(float attenuation) { m_torqueAttenuation = attenuation; }
    float GetTorqueAttenuation() const { return m_torqueAttenuation; }

    // Clear bits of the material's masks: every entity of the material is affected.
    void ClearTestTypes(int bits);
    void ClearReactTypes(int bits);
    void ClearNormaliseTypes(int bits);

    // The newest event of this step whose material type shares a bit with the mask, or null.
    plCollisionEvent* GetFirstEvent(int typeMask) const;
    // An event from the manager's pool at the head of this entity's list; null when the pool is used up.
    plCollisionEvent* GetNextFreeEvent();

    static int GetSceneTestStamp() { return m_sceneTestStamp; }

    plPhysicsKinematicParticle* GetParticle() const { return m_particle; }
    plCollisionMaterial* GetMaterial() const { return m_material; }
    plCollisionModelPath* GetPath() const { return m_path; }
    CollisionHandler* GetHandler() const { return m_handler; }
    void SetHandler(CollisionHandler* handler) { m_handler = handler; }
    const void* GetUserData() const { return m_userData; }
    void SetUserData(const void* userData) { m_userData = userData; }
    int GetFlags() const { return m_flags; }
    plCollisionEntity* GetNext() const { return m_next; }
    const mlVector3D& GetMaxForce() const { return m_maxForce; }
    const mlVector3D& GetTorqueSum() const { return m_torqueSum; }
    int GetForceCount() const { return m_forceCount; }
    float GetMaxVelocity() const { return m_maxVelocity; }
    const mlVector3D& GetBoundCentre() const { return m_boundCentre; }
    float GetBoundRadius() const { return m_boundRadius; }
    void SetFlag(int flag) { m_flags |= flag; }

    plPhysicsKinematicParticle* m_particle;
    plCollisionMaterial* m_material;
    CollisionHandler* m_handler;
    plCollisionModelPath* m_path;
    mlVector3D m_maxForce;
    mlVector3D m_torqueSum;
    int m_forceCount;
    float m_torqueAttenuation;
    plCollisionEntity* m_next; // links of the material's or the free list (kswLinkList)
    plCollisionEntity* m_prev;
    void (*m_callback)(void* data); // set by the owner; called before NormalisationHandler
    void* m_callbackData;
    plCollisionEvent* m_events; // this step's, newest first
    const void* m_userData;     // same non-null user data: no pair
    mlVector3D m_normalisation; // push-out of a pair pass, applied by the manager between passes
    float m_maxVelocity;        // the particle's, for pair scheduling
    mlVector3D m_smoothedPosition;
    mlQuaternion m_smoothedOrientation;
    int m_flags;
    mlVector3D m_boundCentre; // for pair scheduling
    float m_boundRadius;
    plxSPAABB* m_aabb; // the broad-phase box when sweep-and-prune is used

    static int m_sceneTestStamp;

private:
    // Brings the broad-phase box or the pair scheduling up to date after the current model moved.
    void UpdateBounds();
    // Recomputes the schedules of this entity's pairs.
    void RefreshPairs();
};
