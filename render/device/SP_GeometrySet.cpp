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
    int32_t left = RemoveReference();
    if (left <= 0)
    {
        delete this;
        return;
    }
    if (left != 1)
        return;
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device != nullptr)
        device->DeleteGeometrySet(this);
    else
        delete this;
}
