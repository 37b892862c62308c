#pragma once
// Walking the scene tree, composing transforms between nodes, and the descriptions of nodes used in
// validation messages.

#include "support/KSW_String.h"

class mlQuaternion;
class mlTransform;
class mlVector3D;
class spSceneNode;

class spSceneUtil
{
public:
    // The next node of a pre-order walk of root's subtree (first child, else the next sibling of the
    // node or of its nearest ancestor below root); null at the end.
    static spSceneNode* GetNextInTreeTraversal(spSceneNode* root, spSceneNode* node);
    // Follows parents to the top.
    static spSceneNode* GetSceneNodeRoot(spSceneNode* node);
    // The transform from from's space into to's space. A null to is the space above the root: every
    // transform up to and including the root's is applied.
    static void BuildTransform(mlTransform& out, const spSceneNode* from, const spSceneNode* to);
    // BuildTransform from the node to its scene (the space above the root when it is in none).
    static void BuildLocalToWorldTransform(mlTransform& out, const spSceneNode* node);
    // The node's origin through its transforms and its ancestors', the root's own excluded.
    static mlVector3D GetWorldSpacePosition(const spSceneNode* node);
    // The rotations of the node and its ancestors, the root's own excluded.
    static mlQuaternion GetWorldSpaceOrientation(const spSceneNode* node);
    // The position of from's origin in to's space.
    static void BuildTranslation(mlVector3D& out, const spSceneNode* from, const spSceneNode* to);
    // The rotation of from's space relative to to's space.
    static void BuildQuaternion(mlQuaternion& out, const spSceneNode* from, const spSceneNode* to);
    // The type string, ("name") when named, and " 0x%08x" of the address.
    static kswString GetSceneNodeDescription(const spSceneNode* node);
    // Produces no output.
    static void TraceSceneNode(const spSceneNode* node);
};

// Type and ("name") of the node and each ancestor, root first, each followed by " / "; "" for null.
kswString GetSceneNodePathString(const spSceneNode* node);
// A string of n spaces (0 to 1000) from a static buffer.
const char* GetSpaces(int n);
