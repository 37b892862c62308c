#pragma once
// Keeps one scene node on the world's height maps. The ground below the node is queried again only
// when the node has moved, so the commands that ask every step pay for at most one query per
// position.

#include "game/creatures/OV_ScriptRoutines.h"

#include "support/ML_Vector.h"

class spSceneNode;

class ovSceneNodeHeightMapHelper
{
public:
    // The node is not owned; the first use always queries.
    explicit ovSceneNodeHeightMapHelper(spSceneNode* node);
    ~ovSceneNodeHeightMapHelper();
    ovSceneNodeHeightMapHelper(const ovSceneNodeHeightMapHelper&) = delete;
    ovSceneNodeHeightMapHelper& operator=(const ovSceneNodeHeightMapHelper&) = delete;

    // The node's Z above the ground below it (negative below it); without ground below, above the
    // last ground height known.
    float GetHeightAboveGround();
    // Puts the node's Z on the ground below it (X and Y unchanged); without ground, on the last
    // ground height known (0 before any, or the calibrated height). True when ground was found.
    bool NormaliseToGround();
    // The node's present Z becomes the ground height until the next query that finds ground.
    void Calibrate();

private:
    // Queries again when the position differs from the cached one.
    void Refresh(const mlVector3D& position);

    spSceneNode* m_node;
    mlVector3D m_cachedPosition;
    ovScriptRoutines::ovHeightMapResultHelper* m_result;
};
