#pragma once
// Walking the scene tree and composing transforms between nodes.

class mlTransform;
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
};
