/*
 * Turns a list of mesh nodes into a tree of ovSurfaceParticleSet, and that tree into file bytes.
 * Build links each set below its parent and samples its mesh, then numbers the finished tree so
 * that the order list can be checked against the numbers. A picture that a node points to has to
 * be filled, as ReadPicture does, before Build runs. One Sampler serves all the nodes in turn, so
 * a change to an early node's point count moves the points of the nodes after it.
 */
#include "tools/OV_SurfaceParticleWriter.h"

#include "tools/UT_ObjMesh.h"

#include "tools/HR_SerialisedBytes.h"
#include "platform/host/HOST_Image.h"

#include <cmath>
#include <fstream>
#include <memory>

namespace
{

// A private sequence, so that the same meshes always give the same points.
class Sampler
{
public:
    float Unit()
    {
        // The step relies on unsigned 32-bit wrap-around. Only the upper 24 bits are used: a float
        // holds them exactly, so the result is at least 0 and stays below 1. From the seed 12345
        // the first value is 342300 / 16777216, about 0.0204.
        m_state = m_state * 1664525u + 1013904223u;
        return static_cast<float>(m_state >> 8) / 16777216.0f;
    }

private:
    uint32_t m_state = 12345u;
};

// Nearest texel with the coordinates wrapped, so a picture repeats beyond 0 to 1. A picture
// without size gives opaque white, the same as a node without a picture.
uint32_t Texel(const ovSurfaceParticleWriter::Picture& picture, const mlVector2D& uv)
{
    if (picture.m_width <= 0 || picture.m_height <= 0)
        return 0xFFFFFFFFu;
    float u = uv.x - std::floor(uv.x);
    float v = uv.y - std::floor(uv.y);
    // v runs upwards while the rows run from the top, hence 1 - v. The clamp is needed at the
    // edge: in a 4 x 4 picture, uv (1.25, 0) gives x = 1 and y = 4, which is held to 3, so texel
    // 13 is read.
    int x = std::min(static_cast<int>(u * static_cast<float>(picture.m_width)), picture.m_width - 1);
    int y = std::min(static_cast<int>((1.0f - v) * static_cast<float>(picture.m_height)), picture.m_height - 1);
    return picture.m_texels[static_cast<size_t>(y * picture.m_width + x)];
}

// Fills the set with one element holding the node's points. A node without a mesh or points
// succeeds and leaves the set as it is. Each point draws three numbers, in the order triangle, r1,
// r2; another order or count would change the points that follow.
bool Sample(const ovSurfaceParticleWriter::Node& node, ovSurfaceParticleSet& set, Sampler& sampler, kswString& error)
{
    if (node.m_objText.empty() || node.m_points <= 0)
        return true;
    utObjMesh mesh;
    if (!mesh.Read(node.m_objText.data(), node.m_objText.size(), error))
        return false;
    const std::vector<utObjMesh::Corner>& corners = mesh.GetCorners();
    // Running sums of the triangle areas, which let one random number choose a triangle in
    // proportion to its area.
    std::vector<float> cumulative;
    float total = 0.0f;
    for (int t = 0; t < mesh.GetTriangleCount(); ++t)
    {
        const mlVector3D a = mesh.Position(corners[static_cast<size_t>(3 * t)]);
        const mlVector3D b = mesh.Position(corners[static_cast<size_t>(3 * t + 1)]);
        const mlVector3D c = mesh.Position(corners[static_cast<size_t>(3 * t + 2)]);
        total += 0.5f * mlVectorCross(b - a, c - a).Magnitude();
        cumulative.push_back(total);
    }
    set.CreateElements(1);
    ovSurfaceParticleElement& element = set.GetSurfaceElement(0);
    element.m_count = 1;
    element.m_data.resize(1);
    ovSurfacePositionData& data = element.m_data[0];
    data.CreateArray(node.m_points, node.m_normals);
    for (int32_t i = 0; i < node.m_points; ++i)
    {
        const float pick = sampler.Unit() * total;
        size_t t = 0;
        // Stops at the first sum that reaches pick. Areas 1 and 3 give sums 1 and 4, so a draw of
        // 0.5 makes pick 2 and chooses the second triangle. The test on t + 1 keeps the last
        // triangle as the limit.
        while (t + 1 < cumulative.size() && cumulative[t] < pick)
            ++t;
        const utObjMesh::Corner& ca = corners[3 * t];
        const utObjMesh::Corner& cb = corners[3 * t + 1];
        const utObjMesh::Corner& cc = corners[3 * t + 2];
        float r1 = sampler.Unit();
        float r2 = sampler.Unit();
        // r1 and r2 cover a parallelogram, and a sum above 1 lies in the half outside the
        // triangle. Mirroring brings it back without making any region denser: (0.7, 0.6) becomes
        // (0.3, 0.4).
        if (r1 + r2 > 1.0f)
        {
            r1 = 1.0f - r1;
            r2 = 1.0f - r2;
        }
        const mlVector3D a = mesh.Position(ca);
        const mlVector3D b = mesh.Position(cb);
        const mlVector3D c = mesh.Position(cc);
        data.m_positions[static_cast<size_t>(i)] = a + (b - a) * r1 + (c - a) * r2;
        if (node.m_normals)
        {
            // The face's flat normal, whose side follows the winding of the corners in the mesh.
            mlVector3D normal = mlVectorCross(b - a, c - a);
            normal.NormaliseSafe();
            data.m_normals[static_cast<size_t>(i)] = normal;
        }
        uint32_t colour = 0xFFFFFFFFu;
        if (node.m_picture != nullptr)
        {
            const mlVector2D ta = mesh.TexturePoint(ca);
            const mlVector2D tb = mesh.TexturePoint(cb);
            const mlVector2D tc = mesh.TexturePoint(cc);
            // The weights that placed the point also blend the texture coordinates, so the colour
            // belongs to that very spot on the face.
            const mlVector2D uv(ta.x + (tb.x - ta.x) * r1 + (tc.x - ta.x) * r2,
                                ta.y + (tb.y - ta.y) * r1 + (tc.y - ta.y) * r2);
            colour = Texel(*node.m_picture, uv);
        }
        data.m_colours[static_cast<size_t>(i)] = colour;
    }
    return true;
}

// Numbers the sets parent first, then children in list order, and gives -1 to a set without
// particles without using up a number. An empty root with two filled children gets -1, 0 and 1.
// next ends as the count of numbered sets.
void Number(ovSurfaceParticleSet& set, int32_t& next)
{
    set.SetIteratorHint(set.GetParticleCount() > 0 ? next++ : -1);
    for (ovSurfaceParticleSet* child = set.GetFirstChild(); child != nullptr; child = set.GetNextChild(child))
        Number(*child, next);
}

// Searches depth first, parent before children, so where names repeat the first set in that order
// is found. Null when no set has the name.
ovSurfaceParticleSet* Find(ovSurfaceParticleSet& set, const kswString& name)
{
    if (name == set.GetSceneNodeName())
        return &set;
    for (ovSurfaceParticleSet* child = set.GetFirstChild(); child != nullptr; child = set.GetNextChild(child))
        if (ovSurfaceParticleSet* found = Find(*child, name))
            return found;
    return nullptr;
}

} // namespace

bool ovSurfaceParticleWriter::ReadPicture(const char* path, Picture& picture, kswString& error)
{
    constexpr int c_maxSide = 1024;
    // The size is known only after reading, so the buffer takes the largest picture allowed and
    // the texels are then copied out at the real size.
    std::vector<uint32_t> rgba(static_cast<size_t>(c_maxSide) * c_maxSide);
    int width = 0;
    int height = 0;
    host::hostPngFault fault = host::hostPngFault::None;
    if (!host::ReadPng(path, rgba.data(), rgba.size(), width, height, fault))
    {
        error = kswString(path) + ": " + host::PngFaultText(fault);
        if (fault == host::hostPngFault::TooLarge)
            error += " (more than 1024 x 1024)";
        return false;
    }
    picture.m_width = width;
    picture.m_height = height;
    picture.m_texels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    // The reader keeps red in the low byte; the sets hold 0xAARRGGBB.
    for (size_t i = 0; i < picture.m_texels.size(); ++i)
    {
        const uint32_t p = rgba[i];
        // Alpha and green stay in place while red and blue change places: 0xFF332211 becomes
        // 0xFF112233.
        picture.m_texels[i] = (p & 0xFF00FF00u) | (p & 0xFFu) << 16 | (p >> 16 & 0xFFu);
    }
    return true;
}

bool ovSurfaceParticleWriter::Build(const std::vector<Node>& nodes, const std::vector<int32_t>& order,
                                    ovSurfaceParticleSet& root, kswString& error)
{
    if (nodes.empty() || !nodes[0].m_parent.empty())
    {
        error = "the first node must be the root (no parent)";
        return false;
    }
    Sampler sampler;
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        const Node& node = nodes[i];
        ovSurfaceParticleSet* set = &root;
        if (i > 0)
        {
            // The search sees only the sets already added, so a parent has to be listed before its
            // children. On failure the sets added so far stay in root.
            ovSurfaceParticleSet* parent = Find(root, node.m_parent);
            if (parent == nullptr)
            {
                error = "no node \"" + node.m_parent + "\" before \"" + node.m_name + "\"";
                return false;
            }
            set = new ovSurfaceParticleSet;
            set->SetParent(parent);
            parent->AddChild(set, false);
        }
        set->SetSceneNodeName(node.m_name.c_str());
        if (!Sample(node, *set, sampler, error))
        {
            error = node.m_name + ": " + error;
            return false;
        }
    }
    int32_t next = 0;
    Number(root, next);
    // Checked only now because next is final once the whole tree is numbered. The range is all
    // that is tested; an empty order passes.
    for (int32_t entry : order)
        if (entry < 0 || entry >= next)
        {
            error = "an order entry names no set with points";
            return false;
        }
    root.SetIteratorOrder(order);
    return true;
}

std::string ovSurfaceParticleWriter::Write(ovSurfaceParticleSet& root, bool binary)
{
    return hrSerialisedBytes(binary, [&](hrSerialiser& s) { root.SerialiseData(s); });
}

bool ovSurfaceParticleWriter::WriteFiles(ovSurfaceParticleSet& root, const std::string& base)
{
    // Binary first, then text; a failure in the text pass leaves the finished ".spb" in place.
    for (bool binary : {true, false})
    {
        std::ofstream file(base + (binary ? ".spb" : ".spt"), std::ios::binary);
        const std::string bytes = Write(root, binary);
        if (bytes.empty())
            return false;
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file)
            return false;
    }
    return true;
}
