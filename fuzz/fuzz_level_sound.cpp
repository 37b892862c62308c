// library: orv_game
// Arbitrary bytes as a level's sound database: the first byte picks the form (odd: binary "l.bdb",
// even: text "l.tdb"), the rest is the file, read against a fixed dictionary of the four level sound
// types ("SoundPoint", "SoundBox", "Box", "EffectsParams"). The zone manager and the looping player
// load what it holds, a few frames run and the level is cleared: no crash, no read outside the data,
// no hang and no heap block left behind. Databases the game stops on by design (a sound name the list
// does not know, more than 100 sound points, a field of another type) are not loaded.

#include "fuzz/FUZZ_Harness.h"

#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/sound/OV_LoopingSoundPlayer.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/sound/OV_SoundList.h"
#include "game/sound/OV_SoundSystem3.h"
#include "game/sound/OV_SoundZone.h"

#include "files/DK_Data.h"
#include "files/DK_Database.h"
#include "files/DK_Dictionary.h"
#include "files/DK_Object.h"

#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"

#include "support/KSW_Trace.h"

#include <cstdint>
#include <cstring>

namespace
{

// Every label the level sound types use, and its one type.
const struct
{
    // Looked up in each object whatever its type, so a label shared by several types has to mean
    // the same type in all of them: "Delay" stands in EffectsParams, SoundPoint and SoundBox and
    // is a Float in each.
    const char* label;
    // The type code the object's data must report. A row of Type_Long also lets Type_Enum through.
    int type;
} c_fields[] = {
    {"Position", dkData::Type_Vector},
    {"Dimensions", dkData::Type_Vector},
    {"Orientation", dkData::Type_Quaternion},
    {"OcclusionMultiplier", dkData::Type_Float},
    {"ThresholdThickness", dkData::Type_Float},
    {"ZoneType", dkData::Type_Long},
    {"EffectsDryMix", dkData::Type_Float},
    {"EffectsWetMix", dkData::Type_Float},
    {"ReturnLevel", dkData::Type_Float},
    {"LinkedZone", dkData::Type_Link},
    {"EffectType", dkData::Type_String},
    {"Delay", dkData::Type_Float},
    {"Feedback", dkData::Type_Float},
    {"UseStream", dkData::Type_Bool},
    {"SoundName", dkData::Type_String},
    {"Loudness", dkData::Type_Float},
    {"Priority", dkData::Type_Long},
    {"minRandomInterval", dkData::Type_Float},
    {"maxRandomInterval", dkData::Type_Float},
    {"doPan", dkData::Type_Bool},
    {"BoxRadii", dkData::Type_Vector},
};

// Labels and types here have to agree with c_fields, where a Point is Type_Vector and an Integer
// is Type_Long. A field added here without a row there would reach the loaders with its type
// unchecked. The SoundName defaults are empty, which Loadable accepts.
const char c_dictionary[] = "3521\n~IncludedFiles\n{\n}\n~Dictionary\n{\n"
                            "\t~Box\n\t{\n"
                            "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n"
                            "\t\tPoint \"False\" \"Dimensions\" 1 1 1 \"\"\n"
                            "\t\tQuaternion \"False\" \"Orientation\" 1 0 0 0 \"\"\n"
                            "\t\tFloat \"False\" \"OcclusionMultiplier\" 1 \"\"\n"
                            "\t\tFloat \"False\" \"ThresholdThickness\" 0 \"\"\n"
                            "\t\tInteger \"False\" \"ZoneType\" 0 \"\"\n"
                            "\t\tFloat \"False\" \"EffectsDryMix\" 1 \"\"\n"
                            "\t\tFloat \"False\" \"EffectsWetMix\" 0 \"\"\n"
                            "\t\tFloat \"False\" \"ReturnLevel\" 0 \"\"\n"
                            "\t\tLink \"False\" \"LinkedZone\" \"\"\n"
                            "\t}\n"
                            "\t~EffectsParams\n\t{\n"
                            "\t\tString \"False\" \"EffectType\" \"Off\" \"\"\n"
                            "\t\tFloat \"False\" \"ReturnLevel\" 0 \"\"\n"
                            "\t\tFloat \"False\" \"Delay\" 0 \"\"\n"
                            "\t\tFloat \"False\" \"Feedback\" 0 \"\"\n"
                            "\t}\n"
                            "\t~SoundPoint\n\t{\n"
                            "\t\tBool \"False\" \"UseStream\" false \"\"\n"
                            "\t\tString \"False\" \"SoundName\" \"\" \"\"\n"
                            "\t\tFloat \"False\" \"Loudness\" 1 \"\"\n"
                            "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n"
                            "\t\tInteger \"False\" \"Priority\" 5 \"\"\n"
                            "\t\tFloat \"False\" \"Delay\" 0 \"\"\n"
                            "\t\tFloat \"False\" \"minRandomInterval\" 0 \"\"\n"
                            "\t\tFloat \"False\" \"maxRandomInterval\" 0 \"\"\n"
                            "\t\tBool \"False\" \"doPan\" true \"\"\n"
                            "\t}\n"
                            "\t~SoundBox\n\t{\n"
                            "\t\tString \"False\" \"SoundName\" \"\" \"\"\n"
                            "\t\tQuaternion \"False\" \"Orientation\" 1 0 0 0 \"\"\n"
                            "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n"
                            "\t\tPoint \"False\" \"BoxRadii\" 1 1 1 \"\"\n"
                            "\t\tInteger \"False\" \"Priority\" 5 \"\"\n"
                            "\t\tFloat \"False\" \"Delay\" 0 \"\"\n"
                            "\t\tFloat \"False\" \"minRandomInterval\" 0 \"\"\n"
                            "\t\tFloat \"False\" \"maxRandomInterval\" 0 \"\"\n"
                            "\t\tBool \"False\" \"doPan\" true \"\"\n"
                            "\t}\n}\n";

// Holds the two sounds the fixed parts of the test name: the warm-up database uses both, and Run
// plays Pea_Fire by its id.
const char c_soundList[] = "~SoundList\n{\n"
                           "1\n~Pea_Fire\n{\nMinDist:        \t1\nVolume:         \t1\n"
                           "MinPitchBend:   \t1\nMaxPitchBend:   \t1\n\"pea\"\n}\n"
                           "1\n~FlameThrower\n{\nMinDist:        \t1\nVolume:         \t0.5\n"
                           "MinPitchBend:   \t1\nMaxPitchBend:   \t1\n\"flame\"\n}\n}\n";

// Boxes count as points: both types carry a SoundName that must be known and both add to the one
// total held against the slot count.
bool IsPoint(const dkObject& object)
{
    return object.GetTypeName() == "SoundPoint" || object.GetTypeName() == "SoundBox";
}

// Compares the whole name, case included, with the entry of each id from 1 up to but not including
// Max; id 0 is passed over, so its name never counts as known. Each entry's name must be a real
// string by now, since strcmp reads it.
bool KnownName(const kswString& name)
{
    for (int id = 1; id < ovSoundList::Max; ++id)
        if (std::strcmp(ovSoundList::GetEntry(static_cast<ovSoundList::soundIDlist>(id))->name,
                        name.c_str()) == 0)
            return true;
    return false;
}

// What the game loads without stopping.
bool Loadable(dkDatabase& database)
{
    // One total for SoundPoint and SoundBox objects together.
    int points = 0;
    // The database itself keeps the place in this walk, as GetNextObject takes no argument, so
    // nothing in the body may start another walk over the same database.
    for (dkObject* object = database.GetFirstObject(); object != nullptr; object = database.GetNextObject())
    {
        // All types are checked before any value is read. The GetDataString and GetDataBool calls
        // further down rely on it: a SoundName that came as a Float has already ended the function
        // here.
        for (const auto& field : c_fields)
        {
            dkData* data = object->GetData(field.label);
            // A field the object does not have is no reason to refuse it.
            if (data == nullptr)
                continue;
            int type = data->GetTypeCode();
            // An enumeration is taken where a whole number is expected, so a ZoneType or Priority
            // of Type_Enum passes while a Loudness of Type_Enum does not.
            bool integer = field.type == dkData::Type_Long && type == dkData::Type_Enum;
            if (type != field.type && !integer)
                return false;
        }
        // Box and EffectsParams objects have nothing more to check than their field types.
        if (!IsPoint(*object))
            continue;
        ++points;
        // Stays null for a SoundBox even if the file gives it a "UseStream" field, so a box cannot
        // use streaming to excuse an unknown name.
        dkData* stream = object->GetTypeName() == "SoundPoint" ? object->GetData("UseStream") : nullptr;
        dkData* name = object->GetData("SoundName");
        // Three ways to pass: no name or an empty one, a point whose UseStream is true, or a name
        // in the list. The warm-up's "rain" passes by the second; with UseStream false, or in a
        // SoundBox, it would have to pass by the third.
        if (name != nullptr && !name->GetDataString().empty() &&
            (stream == nullptr || !stream->GetDataBool()) && !KnownName(name->GetDataString()))
            return false;
    }
    // A count equal to the number of slots still loads. Points with an empty or streamed name are
    // counted too.
    return points <= ovLoopingSoundPlayer::c_slotCount;
}

// One full cycle of load, play and clear, which takes down what it set up before returning. Setup
// calls it once unwatched and the fuzz entry calls it under a heap check, so anything added here
// needs its release here as well.
void Run(bool binary)
{
    // Has to come before Open, which reads the objects against these types.
    dkDictionaryManager::LoadDictionary("s.tmd");
    {
        // The inner block ends the database's life before the dictionaries it was read with are
        // removed.
        dkDatabase database;
        // Loadable walks the objects only if Open succeeded; a refused or unreadable file goes
        // straight to Close.
        if (database.Open(binary ? "l.bdb" : "l.tdb", false, true) && Loadable(database))
        {
            // Both loaders are handed the address of the local database, so it stays open until
            // the level data is cleared.
            ovSoundZoneManager::Get().LoadZoneInformation(&database);
            ovLoopingSoundPlayer::s_instance->LoadLevelData(&database);
            // A fixed number of updates, so the intervals and delays in the input cannot lengthen
            // the run.
            for (int frame = 0; frame < 8; ++frame)
                ovSoundSystem3::Instance()->Update(1.5f);
            // A one-shot sound with fixed arguments, played while the input's zones and looping
            // sounds are still loaded.
            ovOneShotSoundPlayer::s_instance->PlayVoice(ovSoundList::Pea_Fire, mlVector3D(1.0f, 2.0f, 3.0f),
                                                        5);
            // Must precede Close, and the caller's heap check would otherwise see the level's
            // sounds as left behind.
            ovLoopingSoundPlayer::s_instance->ClearLevelData();
        }
        // Reached on every path, also after a failed Open or a database that was not loadable.
        database.Close();
    }
    // Undoes LoadDictionary, so each input starts without dictionaries and none is left when the
    // heap is checked.
    dkDictionaryManager::RemoveAllDictionaries();
}

// Runs once per process. The order matters: the folder comes before the files, the files and
// settings before the sound system, and the warm-up run last, as it needs all of them.
void Setup()
{
    fuzz::HostFolder::Make("level-sound");
    kswSetTraceMask(0);
    // Static, like the random sequence below, so that both outlive this function and exist for
    // every later input.
    static shGameConfig s_config;
    s_config.m_enableCantor = false;
    static shRandom s_random;
    ovTransientOptions::SetLanguage(ovLanguageName_EnglishUK);
    // The size less one leaves the string's closing zero out of the file; the other texts are
    // written the same way.
    fuzz::HostFolder::Write("soundlst.txt", reinterpret_cast<const uint8_t*>(c_soundList),
                            sizeof(c_soundList) - 1);
    fuzz::HostFolder::Write("s.tmd", reinterpret_cast<const uint8_t*>(c_dictionary),
                            sizeof(c_dictionary) - 1);
    // Started once and kept for all inputs; Run clears only what a level adds.
    ovSoundSystem3::Startup(60.0f);
    ovSoundSystem3::PostStartup();
    // Every type once, so that what a first use makes exists before the heap is checked.
    static const char c_warmUp[] = "3505\n"
                                   "~IncludedFiles\n"
                                   "{\n"
                                   "\t\"s.tmd\"\n"
                                   "}\n"
                                   "~FileDictionary\n"
                                   "{\n"
                                   "\t~Box\n"
                                   "\t{\n"
                                   "\t\t\"Position\"\n"
                                   "\t\t\"Dimensions\"\n"
                                   "\t\t\"ZoneType\"\n"
                                   "\t\t\"OcclusionMultiplier\"\n"
                                   "\t\t\"ThresholdThickness\"\n"
                                   "\t\t\"LinkedZone\"\n"
                                   "\t}\n"
                                   "\t~EffectsParams\n"
                                   "\t{\n"
                                   "\t\t\"EffectType\"\n"
                                   "\t\t\"ReturnLevel\"\n"
                                   "\t}\n"
                                   "\t~SoundPoint\n"
                                   "\t{\n"
                                   "\t\t\"SoundName\"\n"
                                   "\t\t\"Position\"\n"
                                   "\t\t\"minRandomInterval\"\n"
                                   "\t\t\"maxRandomInterval\"\n"
                                   "\t\t\"UseStream\"\n"
                                   "\t}\n"
                                   "\t~SoundBox\n"
                                   "\t{\n"
                                   "\t\t\"SoundName\"\n"
                                   "\t\t\"Position\"\n"
                                   "\t}\n"
                                   "}\n"
                                   "~Instances\n"
                                   "{\n"
                                   "\t~Box\n"
                                   "\t{\n"
                                   "\t\tObjectId:       1\n"
                                   "\t\tNotDefault 1 2 3\n"
                                   "\t\tNotDefault 4 4 4\n"
                                   "\t\tNotDefault 3\n"
                                   "\t\tNotDefault 0.3\n"
                                   "\t\tNotDefault 1\n"
                                   "\t\tDefault\n"
                                   "\t}\n"
                                   "\t~Box\n"
                                   "\t{\n"
                                   "\t\tObjectId:       2\n"
                                   "\t\tDefault\n"
                                   "\t\tNotDefault 1 1 1\n"
                                   "\t\tNotDefault 2\n"
                                   "\t\tDefault\n"
                                   "\t\tDefault\n"
                                   "\t\tNotDefault 1\n"
                                   "\t}\n"
                                   "\t~EffectsParams\n"
                                   "\t{\n"
                                   "\t\tObjectId:       3\n"
                                   "\t\tNotDefault \"hall\"\n"
                                   "\t\tNotDefault 0.5\n"
                                   "\t}\n"
                                   "\t~SoundPoint\n"
                                   "\t{\n"
                                   "\t\tObjectId:       4\n"
                                   "\t\tNotDefault \"Pea_Fire\"\n"
                                   "\t\tNotDefault 1 2 3\n"
                                   "\t\tNotDefault 1\n"
                                   "\t\tNotDefault 2\n"
                                   "\t\tDefault\n"
                                   "\t}\n"
                                   "\t~SoundPoint\n"
                                   "\t{\n"
                                   "\t\tObjectId:       5\n"
                                   "\t\tNotDefault \"rain\"\n"
                                   "\t\tDefault\n"
                                   "\t\tDefault\n"
                                   "\t\tDefault\n"
                                   "\t\tNotDefault true\n"
                                   "\t}\n"
                                   "\t~SoundBox\n"
                                   "\t{\n"
                                   "\t\tObjectId:       6\n"
                                   "\t\tNotDefault \"FlameThrower\"\n"
                                   "\t\tNotDefault 0 0 1\n"
                                   "\t}\n"
                                   "}\n";
    // Written under the name Run(false) opens. Each instance lists its values in the order of its
    // type's labels above, so object 4 is Pea_Fire at 1 2 3 with random intervals 1 and 2. The
    // text must keep passing Loadable: if it were refused, the loaders and players would not run
    // here and their first allocations would fall under the heap check.
    fuzz::HostFolder::Write("l.tdb", reinterpret_cast<const uint8_t*>(c_warmUp), sizeof(c_warmUp) - 1);
    Run(false);
}

} // namespace

// Setup, writing the file and running it follow in this order, with only the run being watched for
// heap blocks.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The comma expression runs Setup during the first call only, before that call's heap check
    // exists and even if its input is empty.
    static bool s_ready = (Setup(), true);
    (void)s_ready;
    // Without a first byte there is nothing to choose the form by.
    if (size == 0)
        return 0;
    // The result says which of the two files was written and must be what Run gets. An odd first
    // byte gives true and "l.bdb"; passing the wrong value could open a file from an earlier
    // input, such as the warm-up's "l.tdb".
    bool binary = fuzz::HostFolder::WriteEitherForm(data, size, "l.bdb", "l.tdb");
    // Made after the file is written and destroyed on return, so it spans the whole of Run and
    // nothing of the harness's own writing.
    fuzz::HeapCheck check;
    Run(binary);
    return 0;
}
