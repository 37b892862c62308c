#pragma once
// "QueenRailing": the arena railing that the Queen's swipes bend. The top of each post ("railpostv...")
// is a point of a spring network tied to its two nearest posts and to its rest place; a
// "DistortQueenRailing" message ("x y z radius") pushes the points inside the sphere onto its surface,
// the network springs back, overloaded links weaken and break, posts lean toward their points and the
// rails ride on their nearest post until it has lost both links, when they fly off as gibs. Once every
// point rests the railing does nothing until the next swipe.

#include "game/incidentals/OV_IncidentalObjectStreamlined.h"

#include "physics/PL_PhysicsDynamicBody.h"
#include "support/ML_Vector.h"

#include <cstdint>
#include <vector>

class ovQueenRailingControlPoint;
class spSceneNode;

class ovQueenRailingElement
{
public:
    enum RailingType : int32_t
    {
        RailingType_Rail = 0,
        RailingType_Post = 1,
    };

    spSceneNode* m_node = nullptr;
    RailingType m_type = RailingType_Rail;
    ovQueenRailingElement* m_closestRail1 = nullptr;
    ovQueenRailingElement* m_closestRail2 = nullptr;
    ovQueenRailingElement* m_closestPost1 = nullptr;
    ovQueenRailingElement* m_closestPost2 = nullptr;
    plPhysicsDynamicBody m_body;
    // 1 drawn in the last cull, 2 not, 0 before the first.
    int32_t m_drawState = 0;
    bool m_attached = true;
    ovQueenRailingControlPoint* m_controlPoint = nullptr;
};

class ovQueenRailingControlPoint
{
public:
    mlVector3D m_position;
    mlVector3D m_nextPosition;
    mlVector3D m_velocity;
    bool m_atRest = true;
    ovQueenRailingElement* m_element = nullptr;
    ovQueenRailingControlPoint* m_neighbour[2] = {};
    float m_restLength[2] = {};
    // As the links stood at the start of the step, and as this step lowers them; 0 is broken.
    int32_t m_linkStrength[2] = {};
    int32_t m_linkStrengthNow[2] = {};
    float m_height = 0.0f;
};

class ovIncidentalObjectStreamlined_QueenRailing : public ovIncidentalObjectStreamlined
{
public:
    OV_TYPE_RECORD(ovIncidentalObjectStreamlined_QueenRailing)

    static constexpr float c_pointHeight = 0.95f;
    static constexpr float c_spring = 40.0f;
    static constexpr float c_damping = 3.0f;
    static constexpr float c_overloadSquared = 50.0f;
    static constexpr float c_restSpeedSquared = 0.0625f;

    ovIncidentalObjectStreamlined_QueenRailing(const dkObject& record, ovIncidentalScene& scene);
    ~ovIncidentalObjectStreamlined_QueenRailing() override;

    // Nothing while settled.
    void Update() override;
    // Each attached element at its body's pose.
    void Cull() override;
    // "DistortQueenRailing" only.
    void RecieveMessage(const char* message, const char* argument) override;

    void GatherElements();
    void CalculateRailingTypes();
    void FindClosestElements(ovQueenRailingElement::RailingType type, const ovQueenRailingElement& element,
                             ovQueenRailingElement*& nearest, ovQueenRailingElement*& second) const;
    void BuildControlPoints();
    // The rail as a "Gib" object of a free slot, pushed by its post's points; nothing without a slot.
    void ThrowGib(ovQueenRailingElement& element);

    std::vector<ovQueenRailingElement*> m_elements;
    std::vector<ovQueenRailingControlPoint*> m_controlPoints;
    bool m_settled = true;
};
