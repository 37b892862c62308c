#include "game/effects/OV_ZuvizInRuinedMesh.h"

ovScheduledObject* ovZuvizInRuinedMesh::CreationMethod()
{
    return new ovZuvizInRuinedMesh;
}

void ovZuvizInRuinedMesh::Begin(const mlVector3D& position, const mlQuaternion& orientation)
{
    ovScheduledObject::Begin();
    m_position = position;
    m_orientation = orientation;
}

void ovZuvizInRuinedMesh::Update()
{
    End();
}
