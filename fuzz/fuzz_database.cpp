// library: orv_game orv_files orv_support
// Arbitrary bytes as a data dictionary and an object database on the host, each text or binary:
// loading them, reading every field of every instance, gathering the database as a sub-level's
// environment (background, fog and sun) and applying it, and dropping it all must end in a failed
// load at worst, never in a crash, a read outside the data, a hang or a heap block left behind.
//
// Input: byte 0 picks the forms (bit 0: binary dictionary "d.bmd", else text "d.tmd"; bit 1: binary
// database "x.bdb", else text "x.tdb"); bytes 1-2 are the dictionary's length (little-endian, cut to
// what follows); the dictionary's bytes follow, then the database's.

#include "fuzz/FUZZ_Harness.h"

#include "game/materials/OV_EnvironmentalStateManager.h"

#include "files/DK_DataTypes.h"
#include "files/DK_Database.h"
#include "files/DK_Dictionary.h"
#include "files/DK_Object.h"
#include "files/HR_Serialiser.h"

#include "support/KSW_Memory.h"
#include "support/KSW_Platform.h"
#include "support/KSW_Trace.h"

#include "platform/host/HOST_Settings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace
{

const char* const c_names[] = {"d.tmd", "d.bmd", "x.tdb", "x.bdb"};

// Every typed read a game would make of the field.
float Touch(dkData& field)
{
    float sum = 0;
    switch (field.GetTypeCode())
    {
    case dkData::Type_Enum:
        sum += static_cast<float>(field.GetDataEnum());
        break;
    case dkData::Type_Long:
        sum += static_cast<float>(field.GetDataLong());
        break;
    case dkData::Type_Flag:
        sum += static_cast<float>(field.GetDataFlag());
        break;
    case dkData::Type_Float:
        sum += field.GetDataFloat();
        break;
    case dkData::Type_Bool:
        sum += field.GetDataBool() ? 1.0f : 0.0f;
        break;
    case dkData::Type_String:
        sum += static_cast<float>(field.GetDataString().size());
        break;
    case dkData::Type_Vector:
        sum += field.GetDataVector().x;
        break;
    case dkData::Type_Quaternion:
        sum += field.GetDataQuaternion().w;
        break;
    case dkData::Type_Link:
        sum += field.GetDataLink() != nullptr ? field.GetDataLink()->GetId() : 0.0f;
        break;
    case dkData::Type_Spline:
    {
        auto& spline = static_cast<dkSplineData&>(field);
        int count = 0;
        spline.GetDataCount(count);
        for (int i = 0; i < count; ++i)
        {
            float time = 0;
            dkObject* object = nullptr;
            spline.GetDataN(i, time, &object);
            sum += time + (object != nullptr ? 1.0f : 0.0f);
        }
        for (int i = 0; i < spline.GetParameterCount(); ++i)
            sum += spline.GetParameter(i);
        break;
    }
    case dkData::Type_FloatArray:
        for (int i = 0; i < field.GetDataCountN(); ++i)
            sum += field.GetDataFloatN(i);
        break;
    case dkData::Type_LinkArray:
        for (int i = 0; i < field.GetDataCountN(); ++i)
            sum += field.GetDataLinkN(i) != nullptr ? 1.0f : 0.0f;
        break;
    case dkData::Type_BoolArray:
        for (int i = 0; i < field.GetDataCountN(); ++i)
            sum += field.GetDataBoolN(i) ? 1.0f : 0.0f;
        break;
    case dkData::Type_VectorArray:
        for (int i = 0; i < field.GetDataCountN(); ++i)
            sum += field.GetDataVectorN(i).z;
        break;
    default:
        std::abort();
    }
    return sum;
}

float Walk(const dkObject* object)
{
    float sum = 0;
    for (; object != nullptr; object = object->GetParent())
    {
        for (int i = 0; i < object->GetFieldCount(); ++i)
            sum += Touch(*object->GetField(i));
    }
    return sum;
}

void Load(bool binaryDictionary, bool binaryDatabase)
{
    dkDictionaryManager::LoadDictionary(binaryDictionary ? "d.bmd" : "d.tmd");
    float sum = 0;
    if (dkDictionary* dictionary = dkDictionaryManager::GetDictionary("d"))
    {
        for (dkObject* object = dictionary->GetFirstObject(); object != nullptr;
             object = dictionary->GetNextObject())
            sum += Walk(object);
    }
    {
        dkDatabase database;
        if (database.Open(binaryDatabase ? "x.bdb" : "x.tdb", false, true))
        {
            for (dkObject* object = database.GetFirstObject(); object != nullptr;
                 object = database.GetNextObject())
            {
                sum += Walk(object);
                dkObject* clone = object->Clone(dkObject::c_cloneMerge | dkObject::c_cloneDictionaryInfo);
                sum += Walk(clone);
                delete clone;
            }
            ovBasicEnvironmentalStateManager_PS2 environment;
            environment.GatherFromDatabase(database);
            environment.Apply();
            sum += environment.GetFogState().m_startDistance + environment.GetSunState().m_radius;
        }
        database.Close();
    }
    dkDictionaryManager::RemoveAllDictionaries();
    volatile float keep = sum;
    (void)keep;
}

void Setup()
{
    fuzz::HostFolder::Make("database");
    kswSetTraceMask(0);
    // Everything made once on first use (string pools, repositories, the directory stack, the
    // include stack) exists from here on.
    static const uint8_t c_dictionary[] =
        "3521\n~IncludedFiles\n{\n\t\"d.tmd\"\n}\n~Dictionary\n{\n\t~A\n\t{\n"
        "\t\tFloat \"False\" \"F\" 1 \"\"\n\t}\n}\n";
    static const uint8_t c_database[] =
        "3505\n~IncludedFiles\n{\n\t\"d.tmd\"\n}\n~FileDictionary\n{\n\t~A\n\t{\n"
        "\t\t\"F\"\n\t}\n}\n~Instances\n{\n\t~A\n\t{\n\t\tObjectId:       1\n"
        "\t\tNotDefault 2\n\t}\n}\n";
    fuzz::HostFolder::Write(c_names[0], c_dictionary, sizeof(c_dictionary) - 1);
    fuzz::HostFolder::Write(c_names[2], c_database, sizeof(c_database) - 1);
    Load(false, false);
    // One object of each environment type, so the gathers' names exist from here on too.
    static const uint8_t c_environmentDictionary[] =
        "3521\n~IncludedFiles\n{\n}\n~Dictionary\n{\n"
        "\t~EnvironmentalState\n\t{\n\t\tFloat \"False\" \"F\" 1 \"\"\n\t}\n"
        "\t~FogState\n\t{\n\t\tFloat \"False\" \"F\" 1 \"\"\n\t}\n"
        "\t~SunState\n\t{\n\t\tFloat \"False\" \"F\" 1 \"\"\n\t}\n}\n";
    static const uint8_t c_environmentDatabase[] =
        "3505\n~IncludedFiles\n{\n\t\"d.tmd\"\n}\n~FileDictionary\n{\n"
        "\t~EnvironmentalState\n\t{\n\t\t\"F\"\n\t}\n\t~FogState\n\t{\n\t\t\"F\"\n\t}\n"
        "\t~SunState\n\t{\n\t\t\"F\"\n\t}\n}\n~Instances\n{\n"
        "\t~EnvironmentalState\n\t{\n\t\tObjectId:       1\n\t\tDefault\n\t}\n"
        "\t~FogState\n\t{\n\t\tObjectId:       2\n\t\tDefault\n\t}\n"
        "\t~SunState\n\t{\n\t\tObjectId:       3\n\t\tDefault\n\t}\n}\n";
    fuzz::HostFolder::Write(c_names[0], c_environmentDictionary, sizeof(c_environmentDictionary) - 1);
    fuzz::HostFolder::Write(c_names[2], c_environmentDatabase, sizeof(c_environmentDatabase) - 1);
    Load(false, false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_ready = (Setup(), true);
    (void)s_ready;
    if (size < 3)
        return 0;
    bool binaryDictionary = (data[0] & 1) != 0;
    bool binaryDatabase = (data[0] & 2) != 0;
    size_t dictionaryBytes = data[1] | (static_cast<size_t>(data[2]) << 8);
    data += 3;
    size -= 3;
    if (dictionaryBytes > size)
        dictionaryBytes = size;
    // Only this input's files exist, so an include of the other form finds nothing.
    for (const char* name : c_names)
        fuzz::HostFolder::Erase(name);
    fuzz::HostFolder::Write(c_names[binaryDictionary ? 1 : 0], data, dictionaryBytes);
    fuzz::HostFolder::Write(c_names[binaryDatabase ? 3 : 2], data + dictionaryBytes, size - dictionaryBytes);

    fuzz::HeapCheck check;
    Load(binaryDictionary, binaryDatabase);
    return 0;
}
