/*
 * Turns labelled fields of a data object into plain values and writes values back under a label. A
 * read looks up its field once and falls back when the lookup gives null. Numbers and strings come
 * straight from the field's typed getter, while vectors and colours are stored as text that
 * ReadNumbers splits into floats. The two transform functions share the labels "Position",
 * "Rotation" and "Scale", so these must stay the same in both.
 */
#include "files/UT_DataAccess.h"

#include "files/DK_Data.h"
#include "files/DK_Database.h"
#include "files/DK_Object.h"

#include <cstdlib>

namespace
{

bool IsSeparator(char c)
{
    return c == ' ' || c == '\t' || c == ',';
}

// Fills values with the numbers of the text, one per blank- or comma-separated part, at most count.
// A part that is not a number counts as 0, and so does an empty part after a trailing separator.
void ReadNumbers(const kswString& text, float* values, int count)
{
    size_t at = 0;
    for (int i = 0; i < count; ++i)
    {
        // A run of separators counts as one: "1, 2,,3" gives 1, 2 and 3.
        while (at < text.size() && IsSeparator(text[at]))
            ++at;
        size_t end = at;
        while (end < text.size() && !IsSeparator(text[end]))
            ++end;
        char number[64];
        // At most 63 characters of a part are converted, leaving room for the terminator; the rest
        // is skipped, since the scan goes on from end.
        size_t length = end - at < sizeof(number) - 1 ? end - at : sizeof(number) - 1;
        text.copy(number, length, at);
        number[length] = '\0';
        values[i] = static_cast<float>(std::atof(number));
        at = end;
        // Values not reached keep what the caller put in them, which is how the defaults for
        // missing numbers work.
        if (at >= text.size())
            break;
    }
}

} // namespace

bool utLoadDatabase(dkDatabase* database, const kswString& baseName)
{
    if (database == nullptr)
        return false;
    if (database->Open(baseName + dkDatabase::c_binaryFileExtension, false, true))
        return true;
    // Both attempts use the same database object, so it is closed before the second one.
    database->Close();
    return database->Open(baseName + dkDatabase::c_textFileExtension, false, true);
}

int utGather(const dkObject& object, const kswString& label, int defaultValue)
{
    dkData* field = object.GetData(label);
    return field != nullptr ? field->GetDataLong() : defaultValue;
}

float utGather(const dkObject& object, const kswString& label, float defaultValue)
{
    dkData* field = object.GetData(label);
    return field != nullptr ? field->GetDataFloat() : defaultValue;
}

const kswString& utGather(const dkObject& object, const kswString& label, const kswString& defaultValue)
{
    // The result can refer to defaultValue itself, so a caller that passes a temporary must copy
    // the result within the same expression.
    dkData* field = object.GetData(label);
    return field != nullptr ? field->GetDataString() : defaultValue;
}

mlVector3D utGather(const dkObject& object, const kswString& label, const mlVector3D& defaultValue)
{
    dkData* field = object.GetData(label);
    if (field == nullptr)
        return defaultValue;
    float values[3] = {0.0f, 0.0f, 0.0f};
    ReadNumbers(field->GetDataString(), values, 3);
    return mlVector3D(values[0], values[1], values[2]);
}

spColor utGather(const dkObject& object, const kswString& label, const spColor& defaultValue)
{
    dkData* field = object.GetData(label);
    if (field == nullptr)
        return defaultValue;
    // Alpha starts at 1, so the text "0.5 0.25" gives red 0.5, green 0.25, blue 0 and alpha 1.
    float values[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    ReadNumbers(field->GetDataString(), values, 4);
    return spColor(values[0], values[1], values[2], values[3]);
}

bool utWrite(dkObject& object, const kswString& label, int value)
{
    return object.AddData(label, value);
}

bool utWrite(dkObject& object, const kswString& label, const kswString& value)
{
    return object.AddData(label, value);
}

void utWriteLocalToWorld(dkObject& object, const mlTransform& transform)
{
    // The results of AddData are dropped, so the caller does not learn that a label was taken.
    object.AddData("Position", transform.GetTranslation());
    object.AddData("Rotation", transform.GetRotation());
    object.AddData("Scale", transform.GetScale());
}

mlTransform utGatherLocalToWorld(const dkObject& object)
{
    dkData* position = object.GetData("Position");
    dkData* rotation = object.GetData("Rotation");
    dkData* scale = object.GetData("Scale");
    if (position != nullptr && rotation != nullptr && scale != nullptr)
        return mlTransform(rotation->GetDataQuaternion(), position->GetDataVector(), scale->GetDataFloat());
    mlTransform identity;
    identity.m_matrixValid = false;
    return identity;
}
