#pragma once
// Makes a level chunk's binary scene file (".sbin") from its text form (".stxt", the nodes the
// exporter gives: "ExporterInfo", the detail-level nodes "L0" ... and the like) and meshes from OBJ
// files: each mesh becomes a mesh surface of white vertices (or of no vertex colour, coloured by its
// material) with the texture's name as its material's texture, the last child of the named node. Also writes the zip archives a level keeps its chunks
// in.

#include "support/KSW_String.h"

#include <functional>
#include <string>
#include <vector>

class spSceneNode;

namespace spSceneChunkWriter
{

// "NODE/SURFACE" of a mesh argument: the node's name left in node, the surface's returned (empty
// without a slash).
inline std::string SplitSurface(std::string& node)
{
    const size_t slash = node.find('/');
    if (slash == std::string::npos)
        return std::string();
    std::string surface = node.substr(slash + 1);
    node.resize(slash);
    return surface;
}

struct Mesh
{
    kswString m_node;    // the node it hangs under
    kswString m_objPath; // the OBJ file (a host path)
    kswString m_texture; // the texture's name, the file's without extension
    kswString m_surface; // the mesh surface's own name; empty: none
    bool m_materialColour = false; // no vertex colours: the material's colour shows
};

// The binary scene file of the text chunk (a file name the file system finds) with the meshes; false
// with a message when the text does not read, a node is missing, or an OBJ file is refused. Starts
// and stops the scene node factory and a texture archive when none is up.
bool Write(const char* textName, const std::vector<Mesh>& meshes, std::string& out, kswString& error);

// What a caller does with a chunk's tree while its textures live: false with a message to refuse it.
// The tree is deleted afterwards; a node taken out of it is the caller's.
using TreeUse = std::function<bool(spSceneNode& root, kswString& error)>;

// Builds the chunk's tree as Write does and hands it to the use; false with the message of the
// reading or of the use.
bool Use(const char* textName, const std::vector<Mesh>& meshes, const TreeUse& use, kswString& error);

// A zip archive of the entries, stored without compression and without dates, in the given order.
std::string Zip(const std::vector<std::pair<std::string, std::string>>& entries);

} // namespace spSceneChunkWriter
