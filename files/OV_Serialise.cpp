/*
 * Moves common value types between memory and a stream, with one code path for both loading and
 * saving. Single values go through a template that emits label, value and line end; values made of
 * several floats hand a second template an array of pointers to them. The box and transform
 * overloads are built from these pieces. Stored data has no other order than that of the calls, so
 * reordering them makes existing data load wrongly.
 */
#include "files/OV_Serialise.h"

#include "support/ML_Transform.h"
#include "support/SP_BoundingBox.h"
#include "support/SP_Color.h"

namespace
{

template <typename T>
hrSerialiser& Labelled(hrSerialiser& s, T& value, const char* label)
{
    if (label != nullptr)
        s.TextLabel(label);
    return s.Serialise(value).TextNewLine();
}

// Labelled "( " a b ... ")" and a line end; in text each number is followed by a blank.
template <int N>
hrSerialiser& Bracketed(hrSerialiser& s, float* const (&values)[N], const char* label)
{
    if (label != nullptr)
        s.TextLabel(label);
    s.TextFormatting("( ");
    // Written numbers carry no separator of their own; the reader skips the blanks.
    const bool textWriting = !s.Input() && !s.Binary();
    // The pointers lead to the floats the caller named, so loading writes straight into them.
    for (float* value : values)
    {
        s.Serialise(*value);
        // With two values this adds two blanks, so the closing bracket is set apart from the last
        // number too.
        if (textWriting)
            s.TextFormatting(" ");
    }
    return s.TextFormatting(")").TextNewLine();
}

} // namespace

hrSerialiser& ovSerialise(hrSerialiser& s, bool& value, const char* label)
{
    return Labelled(s, value, label);
}

hrSerialiser& ovSerialise(hrSerialiser& s, int& value, const char* label)
{
    return Labelled(s, value, label);
}

hrSerialiser& ovSerialise(hrSerialiser& s, float& value, const char* label)
{
    return Labelled(s, value, label);
}

hrSerialiser& ovSerialise(hrSerialiser& s, kswString& value, const char* label)
{
    if (label != nullptr)
        s.TextLabel(label);
    // Strings need StringData rather than Serialise, so Labelled does not fit here.
    return s.StringData(value).TextNewLine();
}

hrSerialiser& ovSerialise(hrSerialiser& s, mlVector2D& value, const char* label)
{
    return Bracketed(s, {&value.x, &value.y}, label);
}

hrSerialiser& ovSerialise(hrSerialiser& s, mlVector3D& value, const char* label)
{
    return Bracketed(s, {&value.x, &value.y, &value.z}, label);
}

hrSerialiser& ovSerialise(hrSerialiser& s, spColor& value, const char* label)
{
    int first = 0;
    int second = 0;
    // Precision is state of the stream: unless saved here, later floats would keep the colour's
    // setting.
    s.GetPrecision(first, second);
    s.SetPrecision(6, 4);
    // Held alpha first, stored alpha last.
    Bracketed(s, {&value.r, &value.g, &value.b, &value.a}, label);
    s.SetPrecision(first, second);
    return s;
}

hrSerialiser& ovSerialise(hrSerialiser& s, spBoundingBox& box)
{
    ovSerialise(s, box.m_min, "BoundingBoxMin");
    return ovSerialise(s, box.m_max, "BoundingBoxMax");
}

hrSerialiser& ovSerialise(hrSerialiser& s, mlTransform& transform)
{
    mlVector3D translation = transform.GetTranslation();
    mlQuaternion rotation = transform.GetRotation();
    float scale = transform.GetScale();
    ovSerialise(s, translation, "Translation");
    Bracketed(s, {&rotation.x, &rotation.y, &rotation.z, &rotation.w}, "Rotation");
    ovSerialise(s, scale, "Scale");
    // Loaded values have reached only the local copies so far; when saving, the setters are
    // skipped and the transform stays untouched.
    if (s.Input())
    {
        transform.SetTranslation(translation);
        transform.SetRotation(rotation);
        transform.SetScale(scale);
    }
    return s;
}
