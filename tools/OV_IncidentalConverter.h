#pragma once
// Converts authored incidental scenery into a level's incidental files. The prototypes come from a
// prototype chunk in text form with its OBJ meshes (as the scene writer hangs them): every standin
// node "D_<name>" becomes the main tree of prototype <name>, "D<digit>_<name>" (1 to 8) one of its
// alternative trees, with the templates from any "IncidentalParameters" records given. A level chunk
// in the same form places the objects: each standin "D_<name>[_<number>]" (under "L<digit>" groups for
// its LOD) becomes an object of its prototype, written as a record of the level's database. An
// animated prototype takes the scene of a model archive made by gltf_model, hung under its standin.

#include "tools/SP_SceneChunkWriter.h"

#include "support/KSW_String.h"

#include <string>
#include <vector>

class dkDatabase;

namespace ovIncidentalConverter
{

// A model archive "<Actor>.zip" as gltf_model makes it (a path the file system finds): its scene
// "<Actor>", with the animation prototype and source set, becomes the last child of the named node
// of the prototype chunk. The animation library must be started.
struct Model
{
    kswString m_node;
    kswString m_archive;
};

// The prototype set file ("IncidentalPrototypes.bin") of the chunk; false with a message when the
// chunk does not read, holds no standin, or a model's node or scene is missing.
bool ConvertPrototypes(const char* textName, const std::vector<spSceneChunkWriter::Mesh>& meshes,
                       dkDatabase* parameters, std::string& out, kswString& error,
                       const std::vector<Model>& models = {});

// What a level's conversion gives: the prototype file (only the prototypes some object uses), the
// text of the objects' database, which names the dictionary given, and, when a texture folder is
// given, the zip of the textures those prototypes' meshes name ("IncidentalPrototypeTextures.zip").
struct LevelFiles
{
    std::string m_prototypes;
    std::string m_database;
    std::string m_textures;
};

// The prototypes of the prototype chunk with its models (and of level standins that only a parameter
// record describes) and the objects of the level chunk; false with a message when either chunk does
// not read, a model does not hang, the level holds no object, or a standin names a prototype that neither chunk nor the
// parameters describe. With a texture folder, each texture the used prototypes' meshes name is
// read from "<folder>/<name>.btf" (the name as given, or upper case with ".BTF") into the zip, as
// "<NAME>.BTF"; a texture with no file there refuses the level.
bool ConvertLevel(const char* prototypeText, const std::vector<spSceneChunkWriter::Mesh>& prototypeMeshes,
                  const char* levelText, const std::vector<spSceneChunkWriter::Mesh>& levelMeshes,
                  dkDatabase* parameters, const char* dictionary, LevelFiles& out, kswString& error,
                  const char* textureFolder = nullptr, const std::vector<Model>& models = {});

} // namespace ovIncidentalConverter
