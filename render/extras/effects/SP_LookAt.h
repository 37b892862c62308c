#pragma once
// Turning a scene node towards a point: first its Z axis onto the up direction, then, inside that
// frame, by the angles of the target's direction (so the node's X axis faces the target).

#include "render/scene/SP_SceneNodeBehaviour.h"

#include "support/ML_Vector.h"

class spSceneNode;

// Aims the node at the world point with the world up direction. A target on the node's own origin
// faces the node along X within the up frame.
void LookAtPoint(spSceneNode* node, const mlVector3D& target, const mlVector3D& up);

// Turns its node towards the origin of another node on every scene update.
class spxSceneNodeLookAtBehaviour : public spSceneNodeUpdateBehaviour
{
    SP_DECLARE_TYPE(spxSceneNodeLookAtBehaviour)

public:
    // Installs itself as the node's update behaviour; up (0, 0, 1) in the parent's space.
    spxSceneNodeLookAtBehaviour(spSceneNode* node, const spSceneNode* target);
    ~spxSceneNodeLookAtBehaviour() override = default;

    // The up direction as given (not normalised); local: in the space of the node's parent, else a
    // world direction.
    void SetUp(const mlVector3D& up, bool local)
    {
        m_up = up;
        m_upIsLocal = local;
    }

    void Update() override;

private:
    spSceneNode* m_node;
    const spSceneNode* m_target;
    mlVector3D m_up{0.0f, 0.0f, 1.0f};
    bool m_upIsLocal = true;
};
