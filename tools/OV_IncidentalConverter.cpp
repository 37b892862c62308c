#include "tools/OV_IncidentalConverter.h"

#include "game/incidentals/OV_IncidentalScene.h"

#include "files/DK_Database.h"
#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"

namespace
{

constexpr int c_maxFileSize = 1 << 24;

// The prototype set of the scene; false with a message when it does not fit.
bool WritePrototypes(ovIncidentalScene& scene, bool onlyUsed, std::string& out, kswString& failure)
{
    std::string buffer(c_maxFileSize, '\0');
    hrBinaryMemoryOutputStream stream(buffer.data(), static_cast<int>(buffer.size()));
    {
        hrSerialiser serialiser(&stream);
        if (!scene.SerialisePrototypeSet(serialiser, onlyUsed) || !serialiser.Good())
        {
            failure = "the prototype set could not be written";
            return false;
        }
    }
    if (!stream.Good())
    {
        failure = "the prototype set is larger than 16 MiB";
        return false;
    }
    out.assign(buffer.data(), static_cast<size_t>(stream.Tell()));
    return true;
}

// The scene's objects as a text database naming the dictionary.
bool WriteDatabase(const ovIncidentalScene& scene, const char* dictionary, std::string& out, kswString& failure)
{
    dkDatabase database;
    if (dictionary != nullptr && dictionary[0] != '\0')
        database.AddIncludedFile(dictionary);
    scene.Write(database);
    // A record's text takes a few hundred bytes.
    const size_t size = 65536 + 2048 * static_cast<size_t>(database.GetObjectCount());
    if (size > static_cast<size_t>(c_maxFileSize))
    {
        failure = "the object database is larger than 16 MiB";
        return false;
    }
    std::string buffer(size, '\0');
    hrTextMemoryOutputStream stream(buffer.data(), static_cast<int>(buffer.size()));
    if (!database.Write(stream))
    {
        failure = "the object database is larger than 16 MiB";
        return false;
    }
    out.assign(buffer.data(), static_cast<size_t>(stream.Tell()));
    return true;
}

} // namespace

bool ovIncidentalConverter::ConvertPrototypes(const char* textName,
                                              const std::vector<spSceneChunkWriter::Mesh>& meshes,
                                              dkDatabase* parameters, std::string& out, kswString& error)
{
    return spSceneChunkWriter::Use(
        textName, meshes,
        [&](spSceneNode& root, kswString& failure)
        {
            // Placeholders keep every logic name of the parameters for the record.
            ovIncidentalScene scene(true);
            if (parameters != nullptr)
                scene.GatherParameters(*parameters);
            scene.GatherPrototypes(root);
            if (scene.PrototypeCount() == 0)
            {
                failure = kswString(textName) + ": no standin \"D_<name>\" or \"D<digit>_<name>\"";
                return false;
            }
            return WritePrototypes(scene, false, out, failure);
        },
        error);
}

bool ovIncidentalConverter::ConvertLevel(const char* prototypeText,
                                         const std::vector<spSceneChunkWriter::Mesh>& prototypeMeshes,
                                         const char* levelText,
                                         const std::vector<spSceneChunkWriter::Mesh>& levelMeshes,
                                         dkDatabase* parameters, const char* dictionary, LevelFiles& out,
                                         kswString& error)
{
    // The level is read while the prototype chunk's textures live: both chunks' prototypes are written
    // before either tree goes.
    return spSceneChunkWriter::Use(
        prototypeText, prototypeMeshes,
        [&](spSceneNode& prototypes, kswString& failure)
        {
            // Placeholders keep every logic name of the parameters for the records.
            ovIncidentalScene scene(true);
            if (parameters != nullptr)
                scene.GatherParameters(*parameters);
            scene.GatherPrototypes(prototypes);
            return spSceneChunkWriter::Use(
                levelText, levelMeshes,
                [&](spSceneNode& level, kswString& levelFailure)
                {
                    std::vector<kswString> missing;
                    scene.GatherAndRemove(level, missing);
                    if (!missing.empty())
                    {
                        levelFailure = kswString(levelText) + ": no prototype for " + missing.front();
                        return false;
                    }
                    if (scene.ObjectCount() == 0)
                    {
                        levelFailure = kswString(levelText) + ": no standin \"D_<name>\" places an object";
                        return false;
                    }
                    return WritePrototypes(scene, true, out.m_prototypes, levelFailure) &&
                           WriteDatabase(scene, dictionary, out.m_database, levelFailure);
                },
                failure);
        },
        error);
}
