#pragma once
// One flying piece of a character: a small rigid body with a box or sphere collision model, its own
// scene tree (the piece's model under a surface animation) and maybe an edge-converge effect. At its
// start it finds the body part it replaces by name, hides it and takes its place; then, by its
// occurrence, it bursts away, floats up and away, waits and bursts, or plays the edge effect on the
// part. It bounces with sounds, fades and stops. Gib sets own and start them.

#include "game/sound/OV_SoundList.h"

#include "physics/PL_PhysicsDynamicBody.h"

#include "support/KSW_String.h"
#include "support/ML_Transform.h"
#include "support/ML_Vector.h"

#include <cstdint>
#include <vector>

class ovCharacterSurfacePropertiesAnimation;
class ovEdgeConvergeTeleportIn;
class ovGeometryEdge;
class ovTextureGroupSwitcher;
class plCollisionEntity;
class plCollisionModelBox;
class plCollisionModelPath;
class plCollisionModelSphere;
class spSceneNode;

// 0 box, 1 sphere; any other value: no collision.
using ovCharacterGibCollisionType = int32_t;

// 0 burst, 1 float away, 2 edge converge on the body part, 3 wait then burst.
enum ovCharacterGibOccurance : int32_t
{
    ovCharacterGibOccurance_Burst = 0,
    ovCharacterGibOccurance_FloatAway = 1,
    ovCharacterGibOccurance_EdgeConverge = 2,
    ovCharacterGibOccurance_Wait = 3,
};

class ovCharacterGib
{
public:
    static constexpr float c_life = 3.0f;
    static constexpr int32_t c_contactFramesToFade = 21;
    static constexpr int32_t c_soundingContacts = 4;
    static constexpr float c_contactInterval = 0.5f;
    static constexpr int32_t c_maxConvergeEdges = 120;

    // The model of the name from "/animation/parts" through the model archive (none without it), under
    // a texture-group switcher of the character gibs when the scene-tree manager has one; the sharp
    // edges of its edge set (copied) feed an edge-converge effect.
    ovCharacterGib(const char* modelName, ovCharacterGibCollisionType collisionType, ovSoundList::soundIDlist sound);
    // Around a node it owns from now on (its local transform made the identity).
    ovCharacterGib(spSceneNode* node, ovCharacterGibCollisionType collisionType, ovSoundList::soundIDlist sound);
    virtual ~ovCharacterGib();
    ovCharacterGib(const ovCharacterGib&) = delete;
    ovCharacterGib& operator=(const ovCharacterGib&) = delete;

    // Takes the body part's place under the character node and starts the occurrence.
    virtual void Begin(ovCharacterGibOccurance occurance, spSceneNode* node, const mlVector3D& position, float force,
                       const mlVector3D& velocity, const mlVector3D& point);
    // One simulation step; nothing while inactive.
    virtual void Update();
    // Pushes the piece's tree at the body's place into the current cull walk; visible when it drew.
    void Cull();
    // The collision box's edges as lines.
    virtual void RenderDebugging();

    // Back to the gib set's rest: no collision entity, opaque, the edge effect detached.
    void Stop();

    // The name of the body part the piece replaces: the model's first child's, else the model's.
    const char* GetPieceName() const;
    spSceneNode* GetModel() const { return m_model; }
    spSceneNode* GetTopNode() const { return m_topNode; }
    ovCharacterSurfacePropertiesAnimation* GetSurfaceAnimation() const { return m_surfaceAnimation; }
    ovEdgeConvergeTeleportIn* GetEdgeConverge() const { return m_edgeConverge; }
    plPhysicsDynamicBody& GetBody() { return m_body; }
    plCollisionEntity* GetCollisionEntity() const { return m_collisionEntity; }
    bool IsActive() const { return m_active; }
    bool IsVisible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    float GetAge() const { return m_age; }
    float GetLife() const { return m_life; }
    int32_t GetContactFrames() const { return m_contactFrames; }
    ovCharacterGibOccurance GetOccurance() const { return m_occurance; }
    const mlVector3D& GetHalfExtents() const { return m_halfExtents; }
    const mlVector3D& GetCentre() const { return m_centre; }
    float GetScale() const { return m_scale; }
    // The world transform the piece's model is drawn at.
    mlTransform ModelToWorld() const;

    // The volume of a bounce of that impulse: impulse / 50, at most 1.
    static float BounceVolume(float impulse);

protected:
    void Initialise(ovCharacterGibCollisionType collisionType, ovSoundList::soundIDlist sound);
    void UpdateBurst(float dt);
    void UpdateFloatAway(float dt);
    void UpdateWait();
    // Handles this step's collision events (burst only).
    void Contacts();
    // A small circle smoke on a stem of the archive, flat on the contact; nothing when either is busy.
    static void Puff(const mlVector3D& position, const mlVector3D& normal);
    void DestroyCollisionEntity();
    void DetachEdgeConverge();
    static mlVector3D RandomUnitVector();

    plPhysicsDynamicBody m_body;
    plCollisionEntity* m_collisionEntity = nullptr;
    plCollisionModelBox* m_boxModel = nullptr;
    plCollisionModelSphere* m_sphereModel = nullptr;
    plCollisionModelPath* m_modelPath = nullptr;
    spSceneNode* m_model = nullptr;
    spSceneNode* m_topNode = nullptr;
    bool m_modelFromArchive = false;
    ovCharacterSurfacePropertiesAnimation* m_surfaceAnimation = nullptr;
    ovTextureGroupSwitcher* m_switcher = nullptr;
    float m_scale = 1.0f;
    mlVector3D m_halfExtents{0.0f, 0.0f, 0.0f};
    mlVector3D m_centre{0.0f, 0.0f, 0.0f};
    ovCharacterGibCollisionType m_collisionType = 0;
    ovCharacterGibOccurance m_occurance = ovCharacterGibOccurance_Burst;
    mlVector3D m_point{0.0f, 0.0f, 0.0f};
    int32_t m_contactFrames = 0;
    float m_life = c_life;
    ovSoundList::soundIDlist m_bounceSound;
    mlTransform m_centreToModel;
    mlTransform m_modelToCentre;
    float m_age = 0.0f;
    float m_lastContactTime = -1.0f;
    bool m_visible = false;
    bool m_active = false;
    ovEdgeConvergeTeleportIn* m_edgeConverge = nullptr;
    // The sharp edges the effect draws: the gib's own copy.
    std::vector<ovGeometryEdge>* m_edges = nullptr;
};

// A Dezuzuz's hat or shades: light, spinning, no bounces.
class ovDezuzuzGib : public ovCharacterGib
{
public:
    using ovCharacterGib::ovCharacterGib;
    ~ovDezuzuzGib() override = default;

    void Begin(ovCharacterGibOccurance occurance, spSceneNode* node, const mlVector3D& position, float force,
               const mlVector3D& velocity, const mlVector3D& point) override;
    void Update() override;
};
