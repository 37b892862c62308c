#pragma once
// One model seen at two transforms: the previous step's (T0) and the current one (T1), so that pair
// and world tests can follow a fast mover along its way. The two copies are recycled every step;
// only construction and a change of model kind allocate.

#include "support/ML_Matrix.h"

class plCollisionModel;
class plCollisionSceneCacheSet;

class plCollisionModelPath
{
public:
    // Both copies at the identity; takes the world scene's cache set for the source (none while the
    // scene is not started).
    explicit plCollisionModelPath(const plCollisionModel* source);
    ~plCollisionModelPath();
    plCollisionModelPath(const plCollisionModelPath&) = delete;
    plCollisionModelPath& operator=(const plCollisionModelPath&) = delete;

    // The current copy becomes the previous one, and the source placed by the matrix the current one.
    void SetCurrentTransform(const mlMatrix3x4& matrix);
    void TranslateModelT1(const mlVector3D& offset);
    // Takes a new source (new copies and cache set only when its kind differs) and puts both copies at
    // the identity.
    void SetSourceModel(const plCollisionModel* source);
    void Initialise(const plCollisionModel* source);

    const plCollisionModel* GetSourceModel() const { return m_source; }
    const plCollisionModel* GetModelT0() const { return m_modelT0; }
    const plCollisionModel* GetModelT1() const { return m_modelT1; }
    plCollisionSceneCacheSet* GetCacheSet() const { return m_cacheSet; }

private:
    const plCollisionModel* m_source; // in the owner's local space; not owned
    plCollisionModel* m_modelT0;
    plCollisionModel* m_modelT1;
    plCollisionSceneCacheSet* m_cacheSet;
};
