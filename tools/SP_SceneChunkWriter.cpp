/*
 * Reads a scene from a text file, hangs meshes made from object files under its named nodes and
 * lends the finished tree to a callback. Use brings up the node factory and texture archive where
 * they are not there yet, lets Build do the work, then takes down what it started. Write is Use
 * with a callback that serialises the tree to bytes. The tree and its textures last only for the
 * callback, which must not keep pointers to them. Zip stands apart and packs named byte strings
 * into an uncompressed archive.
 */
#include "tools/SP_SceneChunkWriter.h"

#include "tools/UT_ObjMesh.h"
#include "render/extras/effects/SP_EffectGroup.h"
#include "render/extras/gbsp/SP_GBSPTree.h"

#include "render/extras/textures/SP_Texture.h"
#include "render/extras/textures/SP_TextureArchive.h"
#include "render/extras/textures/SP_TextureArchiveLink.h"
#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/ps2/SP_PS2VertexSet.h"

#include "files/HR_FileStream.h"
#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"

#include <zlib.h>

#include <map>
#include <memory>
#include <utility>

namespace
{

// One vertex per distinct pair of position and texture point; null with a message past 65,535. White
// vertices, or none of their own colour when the material colours the mesh.
spMeshSurface* MakeSurface(const utObjMesh& mesh, spTexture* texture, bool materialColour, kswString& error)
{
    std::map<std::pair<int, int>, uint16_t> vertexOf;
    std::vector<utObjMesh::Corner> vertices;
    std::vector<uint16_t> indices;
    for (const utObjMesh::Corner& corner : mesh.GetCorners())
    {
        // A vertex holds a single texture point, so a position used with two texture points
        // becomes two vertices. Two triangles sharing an edge with matching corners give 6 indices
        // but only 4 vertices.
        const auto key = std::make_pair(corner.m_position, corner.m_texture);
        auto found = vertexOf.find(key);
        if (found == vertexOf.end())
        {
            // Tested before the new index is cut to 16 bits. Nothing has been allocated by hand at
            // this point, so returning null leaks nothing.
            if (vertices.size() >= static_cast<size_t>(utObjMesh::c_maxVertices))
            {
                error = "more than 65535 vertices in one mesh";
                return nullptr;
            }
            found = vertexOf.emplace(key, static_cast<uint16_t>(vertices.size())).first;
            vertices.push_back(corner);
        }
        indices.push_back(found->second);
    }
    const int count = static_cast<int>(vertices.size());
    const uint32_t colour = materialColour ? 0u : static_cast<uint32_t>(spVertexSet::Color);
    auto* set = new spVertexSet_Playstation2(
        count, spVertexSet::Position | colour | spVertexSet::TextureCoords, nullptr);
    set->InitialiseDefaultAttributes();
    {
        // The inner block ends the iterator group's life before the set is unlocked.
        spVertexIteratorGroup group(*set, spVertexSet::Write);
        for (int i = 0; i < count; ++i)
        {
            group.m_position[i] = mesh.Position(vertices[static_cast<size_t>(i)]);
            if (!materialColour)
                group.m_color[i] = spColorWhite;
            group.m_textureCoords[i] = mesh.TexturePoint(vertices[static_cast<size_t>(i)]);
        }
    }
    set->Unlock();
    spMaterial material = spMaterialDefault;
    spFaceSet* faces[1] = {
        new spFaceSet(spFaceSet::TriangleList, indices.data(), static_cast<int>(indices.size()))};
    auto* surface = new spMeshSurface(set, faces, &material, &texture, 1);
    // Has to follow the filling of the positions, from which the bounds come.
    surface->UpdateBoundingVolume();
    return surface;
}

// The caller owns the returned node. On failure the result is null and the message starts with the
// file's name.
spSceneNode* ReadText(const char* textName, kswString& error)
{
    hrTextFileInputStream stream(textName);
    if (!stream.Good())
    {
        error = kswString(textName) + ": cannot be read";
        return nullptr;
    }
    hrSerialiser serialiser(&stream);
    // The type is only peeked at, so the new node can still read its own block from the start.
    spSceneNode* root = spSceneNodeFactory::CreateInstance(serialiser.PeekBlockType());
    if (root == nullptr)
    {
        error = kswString(textName) + ": does not start with a node of a known class";
        return nullptr;
    }
    root->Serialise(serialiser);
    // Read errors show up only in the serialiser's state, so it is tested after the whole tree was
    // read and a partly read tree is deleted.
    if (!serialiser.Good())
    {
        delete root;
        error = kswString(textName) + ": does not read as a scene";
        return nullptr;
    }
    return root;
}

bool Build(const char* textName, const std::vector<spSceneChunkWriter::Mesh>& meshes,
           const spSceneChunkWriter::TreeUse& use, kswString& error)
{
    std::unique_ptr<spSceneNode> root(ReadText(textName, error));
    if (root == nullptr)
        return false;
    // The textures must outlive the tree that names them.
    std::vector<std::unique_ptr<spTexture>> textures;
    // Meshes are attached in list order and the first failure ends the build, so the callback
    // never sees a tree with some of its meshes absent.
    for (const spSceneChunkWriter::Mesh& mesh : meshes)
    {
        spSceneNode* parent = root->FindNode(mesh.m_node.c_str());
        if (parent == nullptr)
        {
            error = kswString(textName) + ": no node \"" + mesh.m_node + "\"";
            return false;
        }
        utObjMesh obj;
        if (!obj.ReadFile(mesh.m_objPath.c_str(), error))
        {
            // ReadFile has put its reason into the message; the path is set in front of it.
            error = mesh.m_objPath + ": " + error;
            return false;
        }
        // Each texture is held by pointer, so the addresses given to earlier surfaces stay valid
        // when the vector grows.
        textures.push_back(std::make_unique<spTexture>(mesh.m_texture.c_str(), mesh.m_texture.c_str()));
        spMeshSurface* surface = MakeSurface(obj, textures.back().get(), mesh.m_materialColour, error);
        if (surface == nullptr)
            return false;
        if (!mesh.m_surface.empty())
            surface->SetName(mesh.m_surface.c_str());
        surface->SetParent(parent, spSceneNode::c_last);
    }
    return use(*root, error);
}

bool Serialise(spSceneNode& root, std::string& out, kswString& error)
{
    // The memory stream writes into a buffer of fixed size, 1 << 24 bytes or 16 MiB, which limits
    // the scene.
    std::string buffer(1 << 24, '\0');
    hrBinaryMemoryOutputStream stream(buffer.data(), static_cast<int>(buffer.size()));
    {
        hrSerialiser serialiser(&stream);
        root.Serialise(serialiser);
    }
    if (!stream.Good())
    {
        error = "the scene is larger than 16 MiB";
        return false;
    }
    // Only the bytes written are copied, not the whole buffer, and the output is left alone when
    // serialising fails.
    out.assign(buffer.data(), static_cast<size_t>(stream.Tell()));
    return true;
}

// Writes the lowest bytes of the value, low byte first: value 10 in 2 bytes gives 0A 00. Higher
// bytes are dropped, so the value must fit the count.
void Append(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>(value >> (8 * i));
}

} // namespace

bool spSceneChunkWriter::Write(const char* textName, const std::vector<Mesh>& meshes, std::string& out,
                               kswString& error)
{
    // Capturing the output by reference is sound because Use runs the callback before it returns.
    return Use(textName, meshes, [&out](spSceneNode& root, kswString& failure)
               { return Serialise(root, out, failure); }, error);
}

bool spSceneChunkWriter::Use(const char* textName, const std::vector<Mesh>& meshes, const TreeUse& use,
                             kswString& error)
{
    // Remembered so that a factory the caller already runs is neither started twice nor shut down
    // here.
    const bool startFactory = !spSceneNodeFactory::IsRunning();
    if (startFactory)
    {
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
    }
    // Scene texts may hold effect groups and a level's BSP world.
    spxRegisterEffectTypes();
    spxRegisterGBSPTree();
    std::unique_ptr<spTextureArchiveSimple> archive;
    if (spTextureArchive::GetInstance() == nullptr)
        archive = std::make_unique<spTextureArchiveSimple>();
    spTextureArchiveLink::Install();
    // The result is kept instead of returned at once, because the steps below must also run after
    // a failure.
    const bool written = Build(textName, meshes, use, error);
    // Build has already destroyed the tree and textures; the archive goes next and the factory
    // last, the reverse of the order they were set up in.
    archive.reset();
    if (startFactory)
        spSceneNodeFactory::Shutdown();
    return written;
}

std::string spSceneChunkWriter::Zip(const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::string out;
    std::string directory;
    for (const auto& [name, data] : entries)
    {
        const uint32_t crc = static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
        // Taken before the local header is appended, as the directory entry must point to that
        // header's first byte.
        const uint32_t offset = static_cast<uint32_t>(out.size());
        // Version 10, no flags, stored, time and date 0, crc, sizes, name length, no extra field.
        std::string common;
        // These 26 bytes are the same in the local header and the directory entry, so they are
        // built once. Stored data is not compressed, hence the same size twice.
        Append(common, 10, 2);
        Append(common, 0, 2);
        Append(common, 0, 2);
        Append(common, 0, 4);
        Append(common, crc, 4);
        Append(common, static_cast<uint32_t>(data.size()), 4);
        Append(common, static_cast<uint32_t>(data.size()), 4);
        Append(common, static_cast<uint32_t>(name.size()), 2);
        Append(common, 0, 2);
        Append(out, 0x04034B50u, 4);
        out += common + name + data;
        // A directory entry is 46 bytes plus the name, a local header 30 plus the name. One entry
        // "a" with 3 bytes of data gives 34 bytes, then 47 of directory and 22 of end record, 103
        // in all.
        Append(directory, 0x02014B50u, 4);
        Append(directory, 10, 2);
        directory += common;
        // No comment, disc 0, no attributes, the local header's offset.
        Append(directory, 0, 2);
        Append(directory, 0, 2);
        Append(directory, 0, 2);
        Append(directory, 0, 4);
        Append(directory, offset, 4);
        directory += name;
    }
    // The directory can only follow once all entries are written; its offset is the size of
    // everything before it.
    const uint32_t directoryOffset = static_cast<uint32_t>(out.size());
    out += directory;
    // The end record closes the archive and leads readers to the directory. It holds the entry
    // count twice, for this disc and for the whole archive, in 16 bits each. An empty list yields
    // just these 22 bytes.
    Append(out, 0x06054B50u, 4);
    Append(out, 0, 2);
    Append(out, 0, 2);
    Append(out, static_cast<uint32_t>(entries.size()), 2);
    Append(out, static_cast<uint32_t>(entries.size()), 2);
    Append(out, static_cast<uint32_t>(directory.size()), 4);
    Append(out, directoryOffset, 4);
    Append(out, 0, 2);
    return out;
}
