/*
 * Sums vertex-reference counts and routes a set's release through the shared device-resource
 * helper, handing it the device's own delete method.
 */
#include "render/device/SP_GeometrySet.h"

#include "render/device/SP_RenderDevice.h"

void spGeometryDescriptionReset(spGeometryDescription& description)
{
    description.m_vertexReferenceCount = 0;
}

void spGeometryDescriptionAccumulate(spGeometryDescription& description, const spGeometryDescription& other)
{
    description.m_vertexReferenceCount += other.m_vertexReferenceCount;
}

void spGeometrySet::Release()
{
    spReleaseDeviceResource(this, &spRenderDeviceBase::DeleteGeometrySet);
}
