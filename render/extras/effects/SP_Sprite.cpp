/*
 * Draws textured quads whose corners are worked out from the camera on each Render call. The three
 * classes each turn their position, size and the camera into two half-edge vectors for RenderQuad,
 * which fills the texture coordinates through a stored member function pointer, applies the depth
 * bias and hands four vertices to the device. Streams run in a fixed order: the effect's record,
 * the sprite's block, then the derived class's block, which is skipped once an earlier one fails.
 */
#include "render/extras/effects/SP_Sprite.h"

#include "render/device/SP_RenderDevice.h"

#include "files/HR_Serialiser.h"
#include "support/ML_Matrix.h"

#include <cmath>

namespace
{

const spxEffectFactoryOf<spxSprite> c_spriteFactory("Sprite");
const spxEffectFactoryOf<spxSpriteCylinder> c_cylinderFactory("SpriteCylinder");
const spxEffectFactoryOf<spxSpriteEllipse> c_ellipseFactory("SpriteEllipse");

void SetUV(spPrimitiveVertex& vertex, float u, float v)
{
    vertex.u = u;
    vertex.v = v;
}

void SerialiseVector2(hrSerialiser& s, const char* label, mlVector2D& v)
{
    // Works on a copy, so a failed read leaves v as it was.
    float values[2] = {v.x, v.y};
    spxEffectBase::SerialiseFloats(s, label, values, 2);
    if (s.Input() && s.Good())
        v = mlVector2D(values[0], values[1]);
}

} // namespace

// The index is the code written to streams, so entries must keep their places; a new function goes
// at the end, with the count raised.
const spxSprite::TextureUVFunction spxSprite::c_textureUVFunctions[c_textureUVFunctionCount] = {
    &spxSprite::TextureUVFunction_Default, &spxSprite::TextureUVFunction_Spinning,
    &spxSprite::TextureUVFunction_Framed};

spxSprite::spxSprite() = default;

const spxEffectFactory& spxSprite::GetFactory()
{
    return c_spriteFactory;
}

void spxSprite::FrameTexture(const mlVector2D& a, const mlVector2D& b)
{
    m_textureUVFunction = &spxSprite::TextureUVFunction_Framed;
    m_uvDataA = a;
    m_uvDataB = b;
}

void spxSprite::SpinTexture(const mlVector2D& vector)
{
    m_textureUVFunction = &spxSprite::TextureUVFunction_Spinning;
    m_uvDataA = vector;
}

int spxSprite::GetTextureUVFunctionCode() const
{
    for (int i = 0; i < c_textureUVFunctionCount; ++i)
        if (c_textureUVFunctions[i] == m_textureUVFunction)
            return i;
    return 0;
}

void spxSprite::TextureUVFunction_Default(spPrimitiveVertex* vertices) const
{
    // u falls from 1 to 0 along RenderQuad's a, and v along its b. All three mappings rely on that
    // method's corner order, which goes row by row and not round the edge.
    SetUV(vertices[0], 1.0f, 1.0f);
    SetUV(vertices[1], 0.0f, 1.0f);
    SetUV(vertices[2], 1.0f, 0.0f);
    SetUV(vertices[3], 0.0f, 0.0f);
}

void spxSprite::TextureUVFunction_Spinning(spPrimitiveVertex* vertices) const
{
    const float x = m_uvDataA.x;
    const float y = m_uvDataA.y;
    // The offsets from the texture's centre are quarter turns of one vector, so the mapped area
    // stays square at any angle. (0.5, 0.5) gives (1, 0), (0, 0), (1, 1), (0, 1); a zero vector
    // puts all four corners on the centre.
    SetUV(vertices[0], 0.5f + y, 0.5f - x);
    SetUV(vertices[1], 0.5f - x, 0.5f - y);
    SetUV(vertices[2], 0.5f + x, 0.5f + y);
    SetUV(vertices[3], 0.5f - y, 0.5f + x);
}

void spxSprite::TextureUVFunction_Framed(spPrimitiveVertex* vertices) const
{
    const mlVector2D& a = m_uvDataA;
    const mlVector2D& b = m_uvDataB;
    // a = (0, 0) with b = (1, 1) equals the default mapping.
    SetUV(vertices[0], b.x, b.y);
    SetUV(vertices[1], a.x, b.y);
    SetUV(vertices[2], b.x, a.y);
    SetUV(vertices[3], a.x, a.y);
}

void spxSprite::CloneData(spxEffectBase& target) const
{
    spxEffectBase::CloneData(target);
    // The cast is unchecked: the target must be a spxSprite or derived from it.
    auto& sprite = static_cast<spxSprite&>(target);
    sprite.m_depthBias = m_depthBias;
    sprite.m_textureUVFunction = m_textureUVFunction;
    sprite.m_uvDataA = m_uvDataA;
    sprite.m_uvDataB = m_uvDataB;
}

spBoundingVolume spxSprite::GetBoundingVolume() const
{
    // With perpendicular unit camera rows the corners lie sqrt(2), about 1.4142, radii out; 1.415
    // rounds that up.
    return spBoundingVolume(m_position, 1.415f * m_radius);
}

void spxSprite::RenderQuad(const mlMatrix3x4& camera, const mlVector3D& a, const mlVector3D& b)
{
    spPrimitiveVertex vertices[4];
    (this->*m_textureUVFunction)(vertices);
    const uint32_t colour = GetPackedColor();
    for (spPrimitiveVertex& vertex : vertices)
        vertex.colour = colour;

    mlVector3D corner = m_position - a - b;
    if (m_depthBias != 0.0f)
    {
        mlVector3D towardsCamera = m_position - camera[3];
        const float length = towardsCamera.Magnitude();
        // The negated test refuses a NaN length as well as zero, ahead of the division.
        if (!(length > 0.0f))
            return;
        // The vector runs from camera to sprite, so subtracting brings the quad nearer: 10 units
        // away with a bias of 2, it is drawn at 8. The other corners are built from this one and
        // shift with it.
        corner -= towardsCamera * (m_depthBias / length);
    }
    const mlVector3D corner1 = corner + a * 2.0f;
    const mlVector3D corner3 = corner1 + b * 2.0f;
    const mlVector3D corner2 = corner3 - a * 2.0f;
    const mlVector3D* corners[4] = {&corner, &corner1, &corner2, &corner3};
    for (int i = 0; i < 4; ++i)
    {
        vertices[i].x = corners[i]->x;
        vertices[i].y = corners[i]->y;
        vertices[i].z = corners[i]->z;
    }
    spRenderDeviceBase::GetInstance()->RenderPrimitive(spRenderPrimitive_QuadList, vertices, 4);
}

void spxSprite::Render(const mlMatrix3x4& camera)
{
    RenderQuad(camera, camera[1] * m_radius, camera[2] * m_radius);
}

// After the effect's record (text; binary holds the values alone):
//   Version\t1
//   DepthBias: <float>
//   TextureUVFunction: <int>       (0 default, 1 spinning, 2 framed; another code keeps the function)
//   UV data A: (<u> <v>)
//   UV data B: (<u> <v>)
bool spxSprite::SerialiseSpriteData(hrSerialiser& s)
{
    if (!SerialiseEffectData(s) || !SerialiseVersion(s, 1))
        return false;
    // Bias and code are read into locals and reach the members only if the whole block was read.
    float bias = m_depthBias;
    int code = GetTextureUVFunctionCode();
    s.TextFormatting("DepthBias: ");
    s.Serialise(bias);
    s.TextNewLine();
    s.TextFormatting("TextureUVFunction: ");
    s.Serialise(code);
    s.TextNewLine();
    SerialiseVector2(s, "UV data A: (", m_uvDataA);
    SerialiseVector2(s, "UV data B: (", m_uvDataB);
    if (!s.Good())
        return false;
    if (s.Input())
    {
        m_depthBias = bias;
        if (code >= 0 && code < c_textureUVFunctionCount)
            m_textureUVFunction = c_textureUVFunctions[code];
    }
    return true;
}

void spxSprite::SerialiseData(hrSerialiser& s)
{
    SerialiseSpriteData(s);
}

// spxSpriteCylinder

void spxSpriteCylinder::CloneData(spxEffectBase& target) const
{
    // Bypasses spxSprite::CloneData, so a field added there is not copied here.
    spxEffectBase::CloneData(target);
    static_cast<spxSpriteCylinder&>(target).m_axis = m_axis;
}

void spxSpriteCylinder::TransformCoordinates(const mlTransform& transform)
{
    spxEffectBase::TransformCoordinates(transform);
    // The axis is an offset from the position, not a point in space.
    m_axis = transform.TransformVector(m_axis);
}

spBoundingVolume spxSpriteCylinder::GetBoundingVolume() const
{
    // The corners lie sqrt(radius² + axis²) out; the radius term is doubled here. Radius 3 and
    // axis length 4 put corners at 5, inside a sphere of about 5.83.
    return spBoundingVolume(m_position, std::sqrt(2.0f * m_radius * m_radius + m_axis * m_axis));
}

void spxSpriteCylinder::Render(const mlMatrix3x4& camera)
{
    // Perpendicular to the axis and the line of sight, so the quad keeps its axis and turns its
    // width to the camera.
    mlVector3D side = mlVectorCross(m_axis, m_position - camera[3]);
    const float length = side.Magnitude();
    // The default zero axis ends here too.
    if (!(length > 0.0f))
        return;
    RenderQuad(camera, side * (m_radius / length), m_axis);
}

// After the sprite's record: "Version\t1", then "Axis: (<x> <y> <z>)".
void spxSpriteCylinder::SerialiseData(hrSerialiser& s)
{
    if (!SerialiseSpriteData(s) || !SerialiseVersion(s, 1))
        return;
    SerialiseVector(s, "Axis: (", m_axis);
}

// spxSpriteEllipse

void spxSpriteEllipse::CloneData(spxEffectBase& target) const
{
    spxEffectBase::CloneData(target);
    auto& ellipse = static_cast<spxSpriteEllipse&>(target);
    ellipse.m_uAxis = m_uAxis;
    ellipse.m_vAxis = m_vAxis;
    ellipse.m_wAxis = m_wAxis;
    ellipse.m_scale = m_scale;
}

spBoundingVolume spxSpriteEllipse::GetBoundingVolume() const
{
    // For perpendicular unit axes this is the half-diagonal of the box around the ellipsoid: scale
    // (1, 2, 2) gives 3. The effect's radius plays no part.
    return spBoundingVolume(m_position, m_scale.Magnitude());
}

void spxSpriteEllipse::Render(const mlMatrix3x4& camera)
{
    // Shape matrix: row i = (scale.x U_i, scale.y V_i, scale.z W_i) times the matrix of rows U, V, W.
    const auto component = [](const mlVector3D& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; };
    // The matrix stretches a direction's U, V and W parts by the matching scale. With the default
    // axes and scale (2, 1, 1), (1, 0, 0) becomes (2, 0, 0) and (0, 1, 0) stays.
    mlVector3D rows[3];
    for (int i = 0; i < 3; ++i)
        rows[i] = m_uAxis * (m_scale.x * component(m_uAxis, i)) +
                  m_vAxis * (m_scale.y * component(m_vAxis, i)) +
                  m_wAxis * (m_scale.z * component(m_wAxis, i));
    const mlVector3D toSprite = m_position - camera[3];
    // r and q are perpendicular to each other and to the line from camera to sprite.
    mlVector3D r = mlVectorCross(camera[2], toSprite);
    mlVector3D q = mlVectorCross(r, toSprite);
    // A zero-length direction would make the quad meaningless: drawn like the other sprites, not at all.
    if (!(r.Magnitude() > 0.0f) || !(q.Magnitude() > 0.0f))
        return;
    // Only the directions count: for a sprite 10 units away at right angles to a unit camera[2], r
    // is 10 long and q 100.
    r.Normalise();
    q.Normalise();
    const mlVector3D a(rows[0] * q, rows[1] * q, rows[2] * q);
    const mlVector3D b(rows[0] * r, rows[1] * r, rows[2] * r);
    RenderQuad(camera, a, b);
}

// After the sprite's record: "Version\t1", then the "U Axis: (", "V Axis: (", "W Axis: (" and
// "Scale: (" lines of three floats each.
void spxSpriteEllipse::SerialiseData(hrSerialiser& s)
{
    // The order matters: the sprite's block comes first, and its failure keeps this version from
    // being processed.
    if (!SerialiseSpriteData(s) || !SerialiseVersion(s, 1))
        return;
    SerialiseVector(s, "U Axis: (", m_uAxis);
    SerialiseVector(s, "V Axis: (", m_vAxis);
    SerialiseVector(s, "W Axis: (", m_wAxis);
    SerialiseVector(s, "Scale: (", m_scale);
}
