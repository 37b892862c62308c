/*
 * Moves scene values between memory and a serialiser, with the same function for reading and
 * writing. Compound values are copied to locals, passed through the serialiser, which writes or
 * fills them, and rebuilt from those locals. The order of calls is therefore the file layout, and
 * a change to it affects both directions. The transform and volume functions are built from the
 * smaller ones and decide which parts are present.
 */
#include "render/scene/SP_SceneSerialise.h"

#include "render/scene/SP_BoundingVolume.h"

#include "files/HR_FileStream.h"
#include "files/HR_Serialiser.h"
#include "files/OV_Serialise.h"
#include "support/ML_Transform.h"
#include "support/SP_Color.h"

namespace
{

constexpr int c_boundingVolumeVersion = 1;

// Sets the text precision for its lifetime.
class Precision
{
public:
    Precision(hrSerialiser& s, int width, int decimals) : m_s(s)
    {
        // The old settings must be fetched before the new ones are set, or the destructor could
        // not put them back. Objects may nest, as the one for a rotation does inside
        // spSerialiseTransform.
        s.GetPrecision(m_width, m_decimals);
        s.SetPrecision(width, decimals);
    }
    ~Precision() { m_s.SetPrecision(m_width, m_decimals); }

private:
    hrSerialiser& m_s;
    int m_width = 0;
    int m_decimals = 0;
};

void Label(hrSerialiser& s, const char* label)
{
    if (label != nullptr)
        s.TextLabel(label);
}

// Floats in "( a b ... )\n"; binary: one raw block.
void Floats(hrSerialiser& s, float* values, int count)
{
    // Three values make one block of 12 bytes, without the brackets of the text form.
    if (s.Binary())
    {
        s.SerialiseData(values, count * static_cast<int>(sizeof(float)));
        return;
    }
    s.TextFormatting("( ");
    for (int i = 0; i < count; ++i)
        s.Serialise(values[i]);
    s.TextFormatting(")\n");
}

} // namespace

kswString spInternal_GetSpindleExtensionForFileFormat(spSceneFileFormat format)
{
    switch (format)
    {
    case spSceneFileFormat_Binary:
        return ".sbin";
    case spSceneFileFormat_Text:
        return ".stxt";
    default:
        return "";
    }
}

hrStream* spInternal_CreateSpindleFileStream(const kswString& baseName, spSceneFileFormat format, bool input)
{
    if (!input)
        return nullptr;
    kswString name = baseName + spInternal_GetSpindleExtensionForFileFormat(format);
    switch (format)
    {
    case spSceneFileFormat_Binary:
        return new hrBinaryFileInputStream(name);
    case spSceneFileFormat_Text:
        return new hrTextFileInputStream(name);
    default:
        return nullptr;
    }
}

void spSerialise(hrSerialiser& s, mlVector3D& v, const char* label)
{
    Label(s, label);
    spSerialise(s, v);
    s.TextNewLine();
}

void spSerialise(hrSerialiser& s, mlVector3D& v)
{
    float values[3] = {v.x, v.y, v.z};
    Floats(s, values, 3);
    v.Set(values[0], values[1], values[2]);
}

void spSerialise(hrSerialiser& s, mlVector4D& v)
{
    float values[4] = {v.x, v.y, v.z, v.w};
    Floats(s, values, 4);
    v = mlVector4D(values[0], values[1], values[2], values[3]);
}

void spSerialise(hrSerialiser& s, mlQuaternion& q, const char* label)
{
    Label(s, label);
    Precision precision(s, 10, 6);
    float values[4] = {q.x, q.y, q.z, q.w};
    Floats(s, values, 4);
    // The constructor takes the scalar first while the array has it last: an identity is written
    // as 0 0 0 1, and values[3] = 1 becomes w again.
    q = mlQuaternion(values[3], values[0], values[1], values[2]);
}

void spSerialise(hrSerialiser& s, spColor& colour, const char* label)
{
    ovSerialise(s, colour, label);
}

void spSerialiseColorPacked(hrSerialiser& s, uint32_t& packed, const char* label)
{
    Label(s, label);
    // A packed 0x80FF4020 goes out as 255 64 32 128, and the same four bytes give the word back
    // below.
    unsigned char bytes[4] = {static_cast<unsigned char>(packed >> 16),
                              static_cast<unsigned char>(packed >> 8), static_cast<unsigned char>(packed),
                              static_cast<unsigned char>(packed >> 24)};
    s.TextFormatting("( ");
    for (unsigned char& byte : bytes)
        s.Serialise(byte);
    s.TextFormatting(")\n");
    // Widening before the shift matters for alpha: a byte of 128 or more, shifted by 24 as a
    // signed int, would leave the range of int.
    packed = static_cast<uint32_t>(bytes[3]) << 24 | static_cast<uint32_t>(bytes[0]) << 16 |
             static_cast<uint32_t>(bytes[1]) << 8 | bytes[2];
}

void spSerialise(hrSerialiser& s, bool& value, const char* label)
{
    Label(s, label);
    s.Serialise(value);
    s.TextNewLine();
}

void spSerialise(hrSerialiser& s, int& value, const char* label)
{
    Label(s, label);
    s.Serialise(value);
    s.TextNewLine();
}

void spSerialise(hrSerialiser& s, float& value, const char* label)
{
    Label(s, label);
    s.Serialise(value);
    s.TextNewLine();
}

void spSerialiseUnsignedInt(hrSerialiser& s, unsigned& value, const char* label)
{
    Label(s, label);
    s.Serialise(value);
    s.TextNewLine();
}

void spSerialiseNamedType(hrSerialiser& s, const char* name, float& value)
{
    spSerialise(s, value, name);
}

void spSerialiseNamedType(hrSerialiser& s, const char* name, mlQuaternion& value)
{
    spSerialise(s, value, name);
}

void spSerialiseNamedType(hrSerialiser& s, const char* name, mlVector3D& value)
{
    // Floats already ends the line, so no further break is added here, unlike in the labelled
    // vector form.
    Label(s, name);
    spSerialise(s, value);
}

void spSerialiseTransform(hrSerialiser& s, mlTransform& transform)
{
    mlVector3D translation = transform.m_translation;
    mlQuaternion rotation = transform.m_rotation;
    float scale = transform.m_scale;
    if (!s.Binary())
    {
        // The text form has no flags, so all three parts are present in it, whatever their values.
        Precision precision(s, 10, 6);
        spSerialiseNamedType(s, "position", translation);
        spSerialiseNamedType(s, "rotation", rotation);
        spSerialiseNamedType(s, "scale", scale);
    }
    else
    {
        unsigned char flags = 0;
        if (!s.Input())
        {
            // The tests are exact, so a part that is only nearly identity is still stored. A
            // transform that just moves by (0, 2, 0) gets flags 2 + 4 = 6, and only the
            // translation follows the flags.
            if (translation.x == 0.0f && translation.y == 0.0f && translation.z == 0.0f)
                flags |= 1;
            if (rotation.w == 1.0f && rotation.x == 0.0f && rotation.y == 0.0f && rotation.z == 0.0f)
                flags |= 2;
            if (scale == 1.0f)
                flags |= 4;
        }
        s.Serialise(flags);
        if (s.Input())
        {
            // The caller's transform may hold other values, so the locals are set to identity
            // first; the parts that are stored then overwrite them.
            translation = mlVector3D(0.0f, 0.0f, 0.0f);
            rotation = mlQuaternionIdentity;
            scale = 1.0f;
        }
        if ((flags & 1) == 0)
            spSerialise(s, translation);
        if ((flags & 2) == 0)
        {
            // Scalar last, as in the text form, so the order has to be turned round again when the
            // quaternion is rebuilt.
            float values[4] = {rotation.x, rotation.y, rotation.z, rotation.w};
            s.SerialiseData(values, sizeof(values));
            rotation = mlQuaternion(values[3], values[0], values[1], values[2]);
        }
        if ((flags & 4) == 0)
            s.Serialise(scale);
    }
    if (s.Input())
    {
        transform.SetTranslation(translation);
        transform.SetRotation(rotation);
        transform.SetScale(scale);
    }
}

void spSerialiseBoundingVolume(hrSerialiser& s, spBoundingVolume& volume)
{
    s.BeginBlock("BoundingVolume");
    int version = spSerialiseVersion(s, c_boundingVolumeVersion, spVersionCompatibility_AtMost);
    // Written as true each time; a false read from a file skips the fields below.
    bool has = true;
    s.TextFormatting("HasBoundingVolume\t");
    s.Serialise(has);
    s.TextNewLine();
    if (has && version == c_boundingVolumeVersion)
    {
        // The type is read to move past it; on input the radius alone picks the kind of volume.
        int type = 1;
        s.TextFormatting("Type\t");
        s.Serialise(type);
        s.TextNewLine();
        mlVector3D centre = volume.GetSphereCentre();
        float radius = volume.GetSphereRadius();
        s.TextFormatting("Sphere Centre\t");
        spSerialise(s, centre);
        s.TextNewLine();
        s.TextFormatting("Sphere Radius\t");
        s.Serialise(radius);
        s.TextNewLine();
        if (s.Input())
        {
            // A radius of -1 gives the zero kind, while 0 is not below zero and gives a sphere
            // without extent.
            if (radius < 0.0f)
                volume = spBoundingVolume(spBoundingVolumeType_Zero);
            else if (radius >= spBoundingVolume::c_infiniteRadius)
                volume = spBoundingVolume(spBoundingVolumeType_Infinite);
            else
                volume = spBoundingVolume(centre, radius);
        }
    }
    // Runs on each path, since the block opened above must be closed even when it holds no volume.
    s.EndBlock(hrSerialiser::c_defaultComment);
}
