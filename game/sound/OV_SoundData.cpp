/*
 * Looks up a labelled field on a level object and reads it through the getter for the wanted type.
 * When the object has no such field, the caller's default comes back, or null for a link.
 */
#include "game/sound/OV_SoundData.h"

#include "files/DK_Data.h"
#include "files/DK_Object.h"

int ovSoundDataInteger(const dkObject& object, const char* label, int defaultValue)
{
    dkData* field = object.GetData(label);
    if (field == nullptr)
        return defaultValue;
    // Enum fields have a getter of their own, so the type code picks it; every other type goes to
    // GetDataLong.
    return field->GetTypeCode() == dkData::Type_Enum ? field->GetDataEnum() : field->GetDataLong();
}

bool ovSoundDataBool(const dkObject& object, const char* label, bool defaultValue)
{
    dkData* field = object.GetData(label);
    return field != nullptr ? field->GetDataBool() : defaultValue;
}

mlVector3D ovSoundDataVector(const dkObject& object, const char* label, const mlVector3D& defaultValue)
{
    dkData* field = object.GetData(label);
    return field != nullptr ? field->GetDataVector() : defaultValue;
}

mlQuaternion ovSoundDataQuaternion(const dkObject& object, const char* label,
                                   const mlQuaternion& defaultValue)
{
    dkData* field = object.GetData(label);
    return field != nullptr ? field->GetDataQuaternion() : defaultValue;
}

dkObject* ovSoundDataLink(const dkObject& object, const char* label)
{
    dkData* field = object.GetData(label);
    return field != nullptr ? field->GetDataLink() : nullptr;
}
