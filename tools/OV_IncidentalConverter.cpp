#include "tools/OV_IncidentalConverter.h"

#include "game/incidentals/OV_IncidentalScene.h"

#include "game/particles/OV_SceneNodeUtil.h"

#include "files/DK_Database.h"
#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"
#include "files/HR_ZipArchive.h"
#include "render/device/SP_RenderDevice.h"
#include "render/extras/textures/SP_Texture.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneManager.h"
#include "render/scene/SP_SurfaceProperties.h"
#include "render/scene/ps2/SP_PS2VertexSet.h"
#include "tools/HR_SerialisedBytes.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>

namespace
{

constexpr int c_maxFileSize = 1 << 24;

// The prototype set of the scene, in a buffer that grows to fit it (a 16 MiB one at once took half of a test's
// heap); false with a message when it cannot be written or does not fit in 16 MiB.
bool WritePrototypes(ovIncidentalScene& scene, bool onlyUsed, std::string& out, kswString& failure)
{
    bool written = false;
    out = hrSerialisedBytes(
        true, [&](hrSerialiser& serialiser) { written = scene.SerialisePrototypeSet(serialiser, onlyUsed); },
        c_maxFileSize);
    if (out.empty())
    {
        failure = written ? "the prototype set is larger than 16 MiB" : "the prototype set could not be written";
        return false;
    }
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

// The names of the textures the meshes at or below the node draw with.
void CollectTextureNames(spSceneNode& node, std::set<std::string>& names)
{
    if (spMeshSurface* mesh = ovSceneNodeUtil::CastToMeshSurface(node))
        for (int e = 0; e < mesh->GetElementCount(); ++e)
            if (const spSurfaceProperties* properties = mesh->GetElement(e).GetSurfaceProperties())
                for (int stage = 0; stage < 2; ++stage)
                    if (const spTexture* texture = properties->GetTexture(stage); texture != nullptr)
                        if (!texture->GetName().empty())
                            names.insert(texture->GetName().c_str());
    for (spSceneNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        CollectTextureNames(*child, names);
}

bool ReadFile(const std::string& path, std::string& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

// The zip of the textures of the prototypes some object uses, each read from the folder.
bool WriteTextures(ovIncidentalScene& scene, const char* folder, std::string& out, kswString& failure)
{
    std::set<std::string> names;
    for (int i = 0; i < scene.PrototypeCount(); ++i)
    {
        bool used = false;
        for (int k = 0; k < scene.ObjectCount() && !used; ++k)
            used = scene.Object(k)->m_prototypeIndex == i;
        ovIncidentalPrototype& prototype = *scene.Prototype(i);
        if (!used)
            continue;
        if (prototype.m_scene != nullptr)
            CollectTextureNames(*prototype.m_scene, names);
        for (int a = 0; a < prototype.m_alternativeSceneCount; ++a)
            if (prototype.m_alternativeScenes[a] != nullptr)
                CollectTextureNames(*prototype.m_alternativeScenes[a], names);
    }
    std::vector<std::pair<std::string, std::string>> entries;
    for (const std::string& name : names)
    {
        std::string upper = name;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        std::string bytes;
        if (!ReadFile(std::string(folder) + "/" + name + ".btf", bytes) &&
            !ReadFile(std::string(folder) + "/" + upper + ".BTF", bytes))
        {
            failure = kswString("no texture file for \"") + name.c_str() + "\" in " + folder;
            return false;
        }
        // The game looks entries up by their names in upper case.
        entries.emplace_back(upper + ".BTF", std::move(bytes));
    }
    out = spSceneChunkWriter::Zip(entries);
    return true;
}

// Gives the console's vertex sets to the scene files read while no device runs; a set whose last
// reference goes after the device is deleted by its holder.
class ModelReadingDevice : public spRenderDeviceBase
{
public:
    spVertexSet* CreateVertexSet(int count, unsigned attributes) override
    {
        auto* set = new spVertexSet_Playstation2(count, attributes, nullptr);
        set->AddReference();
        return set;
    }
    void DeleteVertexSet(spVertexSet* set) override
    {
        if (set != nullptr && set->RemoveReference() <= 0)
            delete set;
    }
};

// Hangs each model's scene under its node of the chunk; false with a message when a node or a scene
// is missing.
bool HangModels(spSceneNode& root, const std::vector<ovIncidentalConverter::Model>& models, kswString& failure)
{
    std::unique_ptr<ModelReadingDevice> device;
    if (!models.empty() && spRenderDeviceBase::GetInstance() == nullptr)
        device = std::make_unique<ModelReadingDevice>();
    for (const ovIncidentalConverter::Model& model : models)
    {
        spSceneNode* node = root.FindNode(model.m_node.c_str());
        if (node == nullptr)
        {
            failure = kswString("no node \"") + model.m_node + "\" for " + model.m_archive;
            return false;
        }
        // The archive's scene is named after the file: "<Actor>.zip" holds "<Actor>.sbin".
        std::string actor = model.m_archive.c_str();
        const size_t slash = actor.find_last_of('/');
        if (slash != std::string::npos)
            actor.erase(0, slash + 1);
        const size_t dot = actor.find_last_of('.');
        if (dot != std::string::npos)
            actor.erase(dot);
        spSceneNode* scene = nullptr;
        {
            const hrZipArchive archive(model.m_archive, "");
            if (archive.IsArchiveOpen() && !actor.empty())
                scene = spSceneManager::LoadSceneNode(actor.c_str(), spSceneFileFormat_Binary);
        }
        if (scene == nullptr)
        {
            failure = model.m_archive + ": no model scene \"" + actor.c_str() + ".sbin\"";
            return false;
        }
        scene->SetParent(node, spSceneNode::c_last);
    }
    return true;
}

// A standin as the chunk's root would become a prototype's tree while the chunk still owns it: the
// chunk is refused, naming its root.
bool RootIsNoStandin(const char* textName, const spSceneNode& root, kswString& failure)
{
    const char* name = root.GetName();
    const bool standin =
        name[0] == 'D' && (name[1] == '_' || (name[1] >= '1' && name[1] <= '8' && name[2] == '_'));
    if (standin)
        failure = kswString(textName) + ": the root node \"" + name +
                  "\" is a standin; standins hang below the root";
    return !standin;
}

} // namespace

bool ovIncidentalConverter::ConvertPrototypes(const char* textName,
                                              const std::vector<spSceneChunkWriter::Mesh>& meshes,
                                              dkDatabase* parameters, std::string& out, kswString& error,
                                              const std::vector<Model>& models)
{
    return spSceneChunkWriter::Use(
        textName, meshes,
        [&](spSceneNode& root, kswString& failure)
        {
            if (!RootIsNoStandin(textName, root, failure) || !HangModels(root, models, failure))
                return false;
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
                                         kswString& error, const char* textureFolder,
                                         const std::vector<Model>& models)
{
    // The level is read while the prototype chunk's textures live: both chunks' prototypes are written
    // before either tree goes.
    return spSceneChunkWriter::Use(
        prototypeText, prototypeMeshes,
        [&](spSceneNode& prototypes, kswString& failure)
        {
            if (!RootIsNoStandin(prototypeText, prototypes, failure) ||
                !HangModels(prototypes, models, failure))
                return false;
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
                           WriteDatabase(scene, dictionary, out.m_database, levelFailure) &&
                           (textureFolder == nullptr ||
                            WriteTextures(scene, textureFolder, out.m_textures, levelFailure));
                },
                failure);
        },
        error);
}
