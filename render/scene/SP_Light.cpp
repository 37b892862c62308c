/*
 * Keeps the light parameters in separately allocated records, one owned by spLight and a second
 * added by spLightSoftImage. Copying assigns the records by value after the base class has copied
 * its part, so source and destination never share one. The soft-image form writes its own version
 * and fields and then goes straight to the scene node's record.
 */
#include "render/scene/SP_Light.h"

#include "render/scene/SP_SceneSerialise.h"

#include "files/HR_Serialiser.h"
#include "support/ML_Transform.h"

namespace
{

constexpr int c_softImageVersion = 1;

} // namespace

spLight::spLight() : m_light(new LightRecord) {}

spLight::~spLight()
{
    delete m_light;
}

void spLight::SerialiseData(hrSerialiser& s)
{
    spSerialise(s, m_light->m_intensity, "intensity");
    spSerialise(s, m_light->m_colour, "color");
    spSceneNode::SerialiseData(s);
}

void spLight::CloneData(spSceneNode* destination) const
{
    spSceneNode::CloneData(destination);
    *static_cast<spLight*>(destination)->m_light = *m_light;
}

spLightSoftImage::spLightSoftImage() : m_softImage(new SoftImageRecord) {}

spLightSoftImage::~spLightSoftImage()
{
    delete m_softImage;
}

void spLightSoftImage::TransformCoordinates(const mlTransform& transform)
{
    // A position needs the translation as well as the rotation, so it is mapped as a point.
    m_softImage->m_interestPosition = transform.TransformPoint(m_softImage->m_interestPosition);
    spSceneNode::TransformCoordinates(transform);
}

void spLightSoftImage::SerialiseData(hrSerialiser& s)
{
    int version = c_softImageVersion;
    s.TextFormatting("Version\t");
    s.Serialise(version);
    s.TextNewLine();
    // When writing, the version is unchanged and the test cannot succeed; it concerns reading.
    if (version != c_softImageVersion)
    {
        s.SeekBlockEnd();
        return;
    }
    SoftImageRecord& record = *m_softImage;
    spSerialise(s, record.m_type, "softImageType");
    spSerialise(s, record.m_active, "active");
    spSerialise(s, record.m_interestPosition, "interestPosition");
    spSerialise(s, record.m_cone, "cone");
    spSerialise(s, record.m_spread, "spread");
    spSerialise(s, record.m_startFalloff, "startFalloff");
    spSerialise(s, record.m_endFalloff, "endFalloff");
    // Intensity and colour are handled here, so the call below goes to spSceneNode;
    // spLight::SerialiseData would put them into the stream twice.
    spSerialise(s, m_light->m_intensity, "intensity");
    spSerialise(s, m_light->m_colour, "color");
    spSceneNode::SerialiseData(s);
}

void spLightSoftImage::CloneData(spSceneNode* destination) const
{
    spLight::CloneData(destination);
    *static_cast<spLightSoftImage*>(destination)->m_softImage = *m_softImage;
}
