/*
 * Opens, fills and closes batches of sprites and quads in the device's primitive renderer, with
 * the object's lifetime as the batch. A constructor claims the open flag, applies the block and
 * starts the set; the destructor ends the set and frees the flag. The oriented and cylindrical
 * streams work out corners or half-edges and rely on the quad stream for opening and closing. They
 * copy camera data once when opened, so a later camera change does not reach them.
 */
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"

#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_RenderingInfo.h"

#include "render/device/SP_RenderDevice.h"

#include "support/KSW_Fatal.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Scalar.h"

// The oriented and cylindrical streams share the quad flag through their base class, so only one
// of them can be open at a time.
bool ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld::s_open = false;
bool ovPrimitiveDevicePS2_QuadStream::s_open = false;

const mlVector2D ovPrimitiveDevicePS2_QuadStream::s_defaultUVArray[4] = {
    {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};

uint32_t ovNativeColour(uint32_t packedColour)
{
    return spMicrocodePrimitive::ColourWord(packedColour);
}

// Row 3 holds the translation. Keeping the model's and taking the other rows from world-to-camera
// means an offset of (1, 0, 0) moves one unit along world x however the model is turned. The
// caller must put saved back.
void ovTurnModelToCameraToWorldAxes(mlMatrix4x4& saved)
{
    spRenderDeviceBase* device = spGetRenderDevice();
    device->GetTransform(spRenderTransform_ModelToCamera, &saved);
    mlMatrix4x4 replaced;
    device->GetTransform(spRenderTransform_WorldToCamera, &replaced);
    replaced[3] = saved[3];
    device->SetTransform(spRenderTransform_ModelToCamera, replaced);
}

ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld::ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld(
    const ovGenericInterfaceReduced_RenderStateBlock* block, float, float)
{
    if (s_open)
        KSW_FATAL("ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld -- a sprite stream is already open");
    s_open = true;
    if (block != nullptr)
        block->Apply();
    m_primitive = spGetRenderDevice()->GetPrimitiveRenderer();
    m_primitive->PrimitiveStartSpriteSet();
}

ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld::~ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld()
{
    m_primitive->PrimitiveEndSpriteSet();
    s_open = false;
}

ovPrimitiveDevicePS2_QuadStream::ovPrimitiveDevicePS2_QuadStream(
    const ovGenericInterfaceReduced_RenderStateBlock* block, bool worldPositions)
{
    if (s_open)
        KSW_FATAL("ovPrimitiveDevicePS2_QuadStream -- a quad stream is already open");
    s_open = true;
    if (block != nullptr)
        block->Apply();
    if (!worldPositions)
    {
        // The saved matrix is filled only on this path; the flag tells the destructor whether
        // there is anything to restore.
        ovTurnModelToCameraToWorldAxes(m_savedModelToCamera);
        m_replacedTransform = true;
    }
    m_primitive = spGetRenderDevice()->GetPrimitiveRenderer();
    m_primitive->PrimitiveStartTriStripSet();
}

ovPrimitiveDevicePS2_QuadStream::~ovPrimitiveDevicePS2_QuadStream()
{
    // The set ends while the replaced transform is still in place, and only then does the old one
    // return.
    m_primitive->PrimitiveEndTriStripSet();
    if (m_replacedTransform)
        spGetRenderDevice()->SetTransform(spRenderTransform_ModelToCamera, m_savedModelToCamera);
    s_open = false;
}

void ovPrimitiveDevicePS2_QuadStream::AddNativeColor(const mlVector3D& centre, const mlVector3D& a,
                                                     const mlVector3D& b, const mlVector2D* uv,
                                                     uint32_t nativeColour, uint32_t)
{
    // a and b are half-edges: centre 0 with a = (1, 0, 0) and b = (0, 2, 0) gives a quad from (-1,
    // -2, 0) to (1, 2, 0).
    const mlVector3D corners[4] = {centre - a - b, centre + a - b, centre - a + b, centre + a + b};
    // A new strip for each quad keeps it from being joined to the one before by extra triangles.
    m_primitive->PrimitiveStartTriStrip();
    for (int i = 0; i < 4; ++i)
        m_primitive->PrimitiveAddTriStripVertexNative(corners[i].x, corners[i].y, corners[i].z, nativeColour,
                                                      uv[i].x, uv[i].y);
}

ovPrimitiveDevice_OrientedSpriteStreamLocalEqualsWorld::
    ovPrimitiveDevice_OrientedSpriteStreamLocalEqualsWorld(
        const ovGenericInterfaceReduced_RenderStateBlock* block, float, float)
    : ovPrimitiveDevicePS2_QuadStream(block, true)
{
    const ovRenderingInfo* info = ovRenderingInfo::GetInstance();
    m_left = info->GetCameraLeft();
    m_up = info->GetCameraUp();
}

void ovPrimitiveDevice_OrientedSpriteStreamLocalEqualsWorld::Add(const mlVector3D& centre,
                                                                 const mlVector3D& a, const mlVector3D& b,
                                                                 float size, uint32_t colour)
{
    AddNativeColor(centre, a * size, b * size, s_defaultUVArray, ovNativeColour(colour));
}

void ovPrimitiveDevice_OrientedSpriteStreamLocalEqualsWorld::AddRotated(const mlVector3D& centre, float size,
                                                                        float angle, uint32_t colour)
{
    float s = 0.0f;
    float c = 0.0f;
    mlSinCosFast(mlAngleNormalise(angle), s, c);
    // Both half-edges turn together and stay at right angles. At a quarter turn a points up and b
    // points to the camera's right.
    const mlVector3D a = (m_left * c + m_up * s) * size;
    const mlVector3D b = (m_up * c - m_left * s) * size;
    AddNativeColor(centre, a, b, s_defaultUVArray, ovNativeColour(colour));
}

void ovPrimitiveDevice_OrientedSpriteStreamLocalEqualsWorld::AddRotated(const mlVector3D& centre, float size,
                                                                        const mlVector3D& axis, float angle,
                                                                        uint32_t colour)
{
    // The camera plays no part here: at angle 0 the square lies in the y-z plane, and the axis and
    // angle turn it from there.
    const mlQuaternion q(axis, angle);
    AddNativeColor(centre, q.TransformVector(mlVectorY) * size, q.TransformVector(mlVectorZ) * size,
                   s_defaultUVArray, ovNativeColour(colour));
}

ovPrimitiveDevice_CylindricalSpriteStreamLocalEqualsWorld::
    ovPrimitiveDevice_CylindricalSpriteStreamLocalEqualsWorld(
        const ovGenericInterfaceReduced_RenderStateBlock* block)
    : ovPrimitiveDevicePS2_QuadStream(block, true), m_uv{{0.0f, 0.0f},
                                                         {0.0f, 1.0f},
                                                         {1.0f, 0.0f},
                                                         {1.0f, 1.0f}}
{
    const ovRenderingInfo* info = ovRenderingInfo::GetInstance();
    m_cameraPosition = info->GetCameraPosition();
    m_up = info->GetCameraUp();
}

void ovPrimitiveDevice_CylindricalSpriteStreamLocalEqualsWorld::Add(const mlVector3D& start,
                                                                    const mlVector3D& direction, float width,
                                                                    float length, uint32_t colour)
{
    mlVector3D side = mlVectorCross(start - m_cameraPosition, direction);
    const float magnitude = side.Magnitude();
    // Dividing by the magnitude takes the length of direction out of the width: a cross product of
    // length 50 with width 2 is scaled by 0.04. The length of direction still counts below, where
    // (0, 0, 2) with length 3 ends 6 units away.
    side = magnitude == 0.0f ? m_up * width : side * (width / magnitude);
    const mlVector3D end = start + direction * length;
    const mlVector3D corners[4] = {start - side, start + side, end - side, end + side};
    m_primitive->PrimitiveStartTriStrip();
    for (int i = 0; i < 4; ++i)
        m_primitive->PrimitiveAddTriStripVertex(corners[i].x, corners[i].y, corners[i].z, colour, m_uv[i].x,
                                                m_uv[i].y);
}

void ovPrimitiveDevice_CylindricalSpriteStreamLocalEqualsWorld::SetSpriteOrientation(
    SpriteOrientation orientation)
{
    static constexpr float c_uv[2][4][2] = {{{0, 0}, {0, 1}, {1, 0}, {1, 1}},
                                            {{0, 1}, {1, 1}, {0, 0}, {1, 0}}};
    // Rejecting other values first keeps the index inside the two-row table. A change applies to
    // bands added afterwards.
    if (orientation != SpriteOrientation_UAlongBand && orientation != SpriteOrientation_VAlongBand)
        return;
    for (int i = 0; i < 4; ++i)
        m_uv[i] = mlVector2D(c_uv[orientation][i][0], c_uv[orientation][i][1]);
}
