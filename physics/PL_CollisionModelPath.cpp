/*
 * Keeps two placed copies of a borrowed source model and swaps their roles whenever a new
 * transform arrives, so a step needs no allocation. Each placement starts again from the source,
 * so rounding does not build up from step to step. The cache set is taken and released together
 * with the copies.
 */
#include "physics/PL_CollisionModelPath.h"

#include "physics/PL_CollisionModel.h"
#include "physics/PL_CollisionScene.h"

plCollisionModelPath::plCollisionModelPath(const plCollisionModel* source)
    : m_source(source), m_modelT0(source->CreateCopy()), m_modelT1(source->CreateCopy()),
      m_cacheSet(plCollisionScene::GetCollisionModelCacheSet(source))
{
    m_modelT0->TransformFrom(mlMatrix3x4Identity, *source);
    m_modelT1->TransformFrom(mlMatrix3x4Identity, *source);
}

plCollisionModelPath::~plCollisionModelPath()
{
    delete m_modelT0;
    delete m_modelT1;
    plCollisionScene::ReleaseCollisionModelCacheSet(m_cacheSet);
}

void plCollisionModelPath::SetCurrentTransform(const mlMatrix3x4& matrix)
{
    plCollisionModel* previous = m_modelT1;
    m_modelT1 = m_modelT0;
    m_modelT0 = previous;
    m_modelT1->TransformFrom(matrix, *m_source);
}

void plCollisionModelPath::TranslateModelT1(const mlVector3D& offset)
{
    m_modelT1->Translate(offset);
}

void plCollisionModelPath::SetSourceModel(const plCollisionModel* source)
{
    // Copies and cache set fit one kind of model, so a change of kind replaces them all. The old
    // source must still exist here, because its type is read.
    if (source->GetType() != m_source->GetType())
    {
        delete m_modelT0;
        delete m_modelT1;
        plCollisionScene::ReleaseCollisionModelCacheSet(m_cacheSet);
        m_source = source;
        m_cacheSet = plCollisionScene::GetCollisionModelCacheSet(source);
        m_modelT0 = source->CreateCopy();
        m_modelT1 = source->CreateCopy();
    }
    m_source = source;
    m_modelT0->TransformFrom(mlMatrix3x4Identity, *source);
    m_modelT1->TransformFrom(mlMatrix3x4Identity, *source);
}

void plCollisionModelPath::Initialise(const plCollisionModel* source)
{
    SetSourceModel(source);
}
