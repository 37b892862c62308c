#pragma once
// A parked car ("Car") that rocks on four sprung wheels when something hits it, and after twenty hits
// explodes into flying pieces that become ordinary incidental objects; a quarter of a second later
// the wreck smokes and the car stops updating. Its body never moves along the ground: forces only
// pitch and roll it about its centre of mass, and a wheel pushed past its travel lifts it.

#include "game/incidentals/OV_IncidentalObjectStreamlined_BoxCollision.h"

#include "support/ML_Vector.h"

#include <cstdint>

class ovIncidentalObjectStreamlined_Car : public ovIncidentalObjectStreamlined_BoxCollision
{
public:
    OV_TYPE_RECORD(ovIncidentalObjectStreamlined_Car)

    // Wheels: 0 front right, 1 front left, 2 rear right, 3 rear left.
    static constexpr int c_wheelCount = 4;
    static constexpr int c_maxGibs = 8;
    static constexpr int32_t c_hits = 20;
    static constexpr float c_mass = 1250.0f;
    static constexpr float c_gravity = 9.8f;
    static constexpr float c_awakeTime = 4.0f;
    static constexpr float c_hitInterval = 0.45f;
    static constexpr float c_smoulderDelay = 0.25f;
    static constexpr float c_hitForce = 20000.0f;

    struct SuspensionParameters
    {
        float m_inverseWheelMass = 0.0f;
        float m_stiffness = 0.0f;
        float m_compressionDamping = 0.0f;
        float m_reboundDamping = 0.0f;
        float m_maximumTravel = 0.0f;
        float m_minimumTravel = 0.0f;
        float m_preload = 0.0f;
        float m_antiRollStiffness = 0.0f;
    };

    struct Wheel
    {
        // Compression positive.
        float m_travel = 0.0f;
        float m_force = 0.0f;
        mlVector3D m_anchorWorld{0.0f, 0.0f, 0.0f};
        // Of the anchor above the ground plane, negative below it.
        float m_height = 0.0f;
        mlVector3D m_groundNormal{0.0f, 0.0f, 1.0f};
    };

    // See the class comment; the wheels are the prototype's nodes named "Wheel_" plus two letters
    // (front or rear, right or left), the pieces the first node named "Body" and its parts flagged 0x100.
    ovIncidentalObjectStreamlined_Car(const dkObject& record, ovIncidentalScene& scene);
    // The pieces' nodes deleted.
    ~ovIncidentalObjectStreamlined_Car() override;

    void Update() override;
    // Until it explodes: the wheels raised by their travel, then the base's cull; after it, nothing.
    void Cull() override;
    // The pieces' state blocks for the incidental partition.
    void CompileStateBlocks() override;

    void UpdateWheelPositions();
    void Suspension();
    void Suspension(int wheel);
    float GetSuspensionForce(int wheel, float travel);
    // How far the car was lifted along its up axis.
    float SuspensionBottomOut(int wheel);
    void Explode();
    void AddGibNode(spSceneNode& node, bool keepPivot);

    // Which wheel the node's name places ("Wheel_" anywhere, its 7th and 8th characters); -1 for none.
    static int WheelIndex(const char* name);

    SuspensionParameters m_frontSuspension;
    SuspensionParameters m_rearSuspension;
    Wheel m_wheels[c_wheelCount];
    mlVector3D m_wheelAnchors[c_wheelCount];
    mlVector3D m_wheelRestPositions[c_wheelCount];
    spSceneNode* m_wheelNodes[c_wheelCount] = {};
    mlVector4D m_groundPlane{0.0f, 0.0f, 1.0f, 0.0f};
    mlVector3D m_wheelForces[c_wheelCount];
    mlVector3D m_gravityForce{0.0f, 0.0f, 0.0f};
    spSceneNode* m_gibNodes[c_maxGibs] = {};
    mlTransform m_gibTransforms[c_maxGibs];
    int32_t m_gibCount = 0;
    int32_t m_hitsLeft = c_hits;
    bool m_awake = false;
    float m_awakeTime = 0.0f;
    float m_hitTimer = 0.0f;
    float m_smoulderDelay = 0.0f;

private:
    const SuspensionParameters& Parameters(int wheel) const { return wheel < 2 ? m_frontSuspension : m_rearSuspension; }
    void StartSmoke();
};
