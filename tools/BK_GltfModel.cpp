/*
 * Converts a glTF model held in memory into a zip of serialised scene trees for an actor, with its
 * animation clips, or into one bare scene when the plain form is asked for. Convert checks the
 * names and the level count, Load parses the bytes through callbacks that open only files beside
 * the glTF, and Builder turns the parsed model into scene nodes and writes them out. Names are
 * settled and the links proved a tree first, because building recurses over children and bones and
 * channels refer to nodes by name. Building nodes also records the rest transforms that clips are
 * made relative to, so models come before clips. A failing step leaves its message in the shared
 * error string and returns false up the chain.
 */
#include "tools/BK_GltfModel.h"

#include "tools/SP_SceneChunkWriter.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationChannel.h"
#include "animation/BK_AnimationManager.h"
#include "animation/BK_AnimationRotation.h"
#include "animation/BK_AnimationSourceSet.h"
#include "animation/BK_AnimationSplines.h"
#include "animation/BK_AnimationStream.h"
#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"
#include "render/extras/effects/SP_EffectGroup.h"
#include "render/extras/effects/SP_Sprite.h"
#include "render/extras/textures/SP_Texture.h"
#include "render/extras/textures/SP_TextureArchive.h"
#include "render/extras/textures/SP_TextureArchiveLink.h"
#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_MeshEnvelope.h"
#include "render/scene/ps2/SP_PS2VertexSet.h"
#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "physics/nodes/PL_CollisionNode.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

namespace
{

// Face sets take 16-bit indices, so with 65535 vertices at most the highest index is 65534 and the
// narrowing cast in BuildMesh loses nothing.
constexpr int c_maxVertices = 65535;
// A node of this prefix with a mesh is a collision box of the mesh's bounds, not drawn.
const char* const c_collisionPrefix = "CollGeo_";
// Must stay the character count of the prefix above; BuildNode compares just this many leading
// characters of a node's name.
constexpr size_t c_collisionPrefixLength = 8;
const char* const c_collisionTypeName = "CharacterEntity";
// A node whose extras hold "sprites" is an effect group of that many sprites.
const char* const c_spritesKey = "sprites";
constexpr int c_float = TINYGLTF_COMPONENT_TYPE_FLOAT;

// ---- file access ----

struct Files
{
    // When empty, no companion file can be opened: FileExists and ReadWholeFile then return false
    // without recording a refusal, so only a self-contained glTF converts fully.
    std::string m_folder;
    // The first refusal, reported whatever tinygltf makes of the missing file.
    std::string m_refusal;
};

// A URI names a plain file beside the glTF: no scheme, no folder, no "..", not absolute.
bool PlainName(const std::string& uri)
{
    // "body.bin" passes; "../body.bin" and "sub/body.bin" fail on the slash and "C:body.bin" on
    // the colon, which also catches every URI with a scheme. A zero character is refused because
    // the file system would take the path as ending there, so the name checked and the name opened
    // would differ.
    return !uri.empty() && uri != "." && uri != ".." && uri.find_first_of("/\\:") == std::string::npos &&
           uri.find('\0') == std::string::npos;
}

// Returns false so that a callback can return it directly. Load looks at the recorded text after
// parsing and fails the conversion even when the parser itself went on.
bool Refuse(Files& files, const std::string& uri)
{
    // Later refusals leave the first in place, and the quoted URI is cut to 200 characters so that
    // a huge one cannot flood the message.
    if (files.m_refusal.empty())
        files.m_refusal = "the URI \"" + uri.substr(0, 200) + "\" is not a plain file name beside the glTF";
    return false;
}

// Callback of tinygltf; `user` is the Files object that Load passes with the callbacks. The name
// is checked before the disk is touched, so a refused URI is never even probed for existence.
bool FileExists(const std::string& uri, void* user)
{
    Files& files = *static_cast<Files*>(user);
    if (!PlainName(uri))
        return Refuse(files, uri);
    if (files.m_folder.empty())
        return false;
    std::ifstream file(files.m_folder + "/" + uri, std::ios::binary);
    return file.good();
}

// Leaves the URI unexpanded, so "~" or an environment variable in it stays plain text and the name
// that PlainName checks is the name that gets opened.
std::string ExpandFilePath(const std::string& uri, void*)
{
    return uri;
}

// Repeats the name and folder checks of FileExists rather than relying on the parser having called
// that first.
bool ReadWholeFile(std::vector<unsigned char>* out, std::string* err, const std::string& uri, void* user)
{
    Files& files = *static_cast<Files*>(user);
    if (!PlainName(uri))
        return Refuse(files, uri);
    if (files.m_folder.empty())
        return false;
    // Opened at its end so that the position gives the size, which is checked before any memory is
    // taken for the contents; the seek back to 0 must come before the read.
    std::ifstream file(files.m_folder + "/" + uri, std::ios::binary | std::ios::ate);
    if (!file)
    {
        if (err != nullptr)
            *err += "\"" + uri + "\" cannot be read\n";
        return false;
    }
    const std::streamoff size = file.tellg();
    // The sign is tested first: tellg answers -1 on failure, which would turn into a huge number
    // in the unsigned comparison.
    if (size < 0 || static_cast<uint64_t>(size) > bkGltfModel::c_maxFileBytes)
    {
        // Recorded as a refusal and not only as a failed read, so that Load reports the size as
        // the reason.
        if (files.m_refusal.empty())
            files.m_refusal = "\"" + uri + "\" is larger than 256 MiB";
        return false;
    }
    file.seekg(0);
    out->resize(static_cast<size_t>(size));
    file.read(reinterpret_cast<char*>(out->data()), size);
    // False when fewer bytes arrived than the size promised; an empty file reads as success with
    // an empty buffer.
    return static_cast<bool>(file);
}

// Converting only reads, so each attempt by the parser to write a file fails.
bool WriteWholeFile(std::string*, const std::string&, const std::vector<unsigned char>&, void*)
{
    return false;
}

// Images are only named: the textures are made from the pictures by png_texture.
bool KeepImageUnread(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
                     void*)
{
    // Success without decoding lets the parse go on; the image entries keep the URI and name from
    // which TextureName makes the texture's name.
    return true;
}

// ---- accessors ----

class Reader
{
public:
    // Holds references only, so the model and the error string must outlive the reader. Builder
    // gives it its own error string, so a message set here is the one the caller of Convert sees.
    Reader(const tinygltf::Model& model, kswString& error) : m_model(model), m_error(error) {}

    // Always returns false, so a check can set the message and leave in one statement.
    bool Fail(const std::string& message)
    {
        m_error = message.c_str();
        return false;
    }

    // The accessor's elements as floats (components per element), normalised integers made 0 to 1.
    bool Floats(int index, int components, std::vector<float>& out, const char* what)
    {
        // Integer components are scaled by their type's largest value: a byte of 255 gives 1.0 and
        // a byte of 51 gives 0.2. Signed types fall to the default case and are refused.
        const auto read = [](const uint8_t* at, int c, int type, float& value) -> const char* {
            switch (type)
            {
            case c_float:
                // Copied bytewise because nothing here makes the element's address a multiple of
                // 4; reading through a float pointer would need that.
                std::memcpy(&value, at + 4 * c, 4);
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                value = at[c] / 255.0f;
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
                value = Short(at, c) / 65535.0f;
                break;
            default:
                return ": components of an unsupported type";
            }
            // Infinity and NaN stop here, so the code that uses these floats need not test for
            // them again.
            return std::isfinite(value) ? nullptr : ": a value that is not a finite number";
        };
        return Elements(index, components, out, what, read);
    }

    // The accessor's elements as unsigned integers.
    bool Integers(int index, int components, std::vector<uint32_t>& out, const char* what)
    {
        // Widens each accepted type to 32 bits. Values are not checked against a range here;
        // BuildMesh compares indices with the vertex count and ReadWeights compares joints with
        // the skin.
        const auto read = [](const uint8_t* at, int c, int type, uint32_t& value) -> const char* {
            switch (type)
            {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                value = at[c];
                return nullptr;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
                value = Short(at, c);
                return nullptr;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
                std::memcpy(&value, at + 4 * c, 4);
                return nullptr;
            default:
                return ": components that are not unsigned integers";
            }
        };
        return Elements(index, components, out, what, read);
    }

    // Element count of an accessor, or 0 for an index outside the accessor list, negative ones
    // included.
    size_t Count(int index) const
    {
        return index >= 0 && static_cast<size_t>(index) < m_model.accessors.size()
                   ? m_model.accessors[static_cast<size_t>(index)].count
                   : 0;
    }

private:
    // Reads the 16-bit component at any address, aligned or not; the offset counts components, so
    // component 3 starts 6 bytes in.
    static uint16_t Short(const uint8_t* at, int component)
    {
        uint16_t value;
        std::memcpy(&value, at + 2 * component, 2);
        return value;
    }

    // Each component of each element through `read`, which answers null, or the fault that refuses
    // the accessor.
    template <typename T, typename Read>
    bool Elements(int index, int components, std::vector<T>& out, const char* what, Read read)
    {
        // Locate proves the whole range readable before the loop starts, so the loop does no
        // bounds checks of its own.
        const uint8_t* data = nullptr;
        size_t stride = 0;
        const tinygltf::Accessor* accessor = Locate(index, components, out, data, stride, what);
        if (accessor == nullptr)
            return false;
        const size_t count = accessor->count;
        // The output is flat: component c of element i lands at i * components + c, so y of the
        // third position (i = 2) is at 2 * 3 + 1 = 7.
        out.resize(count * static_cast<size_t>(components));
        for (size_t i = 0; i < count; ++i)
            for (int c = 0; c < components; ++c)
            {
                T value{};
                // Stops at the first fault. The output then holds only part of the data, so
                // callers must not use it after false.
                if (const char* fault = read(data + i * stride, c, accessor->componentType, value))
                    return Fail(std::string(what) + fault);
                out[i * static_cast<size_t>(components) + static_cast<size_t>(c)] = value;
            }
        return true;
    }

    // Finds the accessor's first byte and its stride and checks each link from accessor to view to
    // buffer. Returns null with the error set on any fault; on success `data` points into the
    // model's buffer and is good only as long as the model is unchanged.
    template <typename T>
    const tinygltf::Accessor* Locate(int index, int components, std::vector<T>& out, const uint8_t*& data,
                                     size_t& stride, const char* what)
    {
        out.clear();
        // The comma runs Fail for its message and then yields the null pointer to return. The same
        // form is used for the checks below.
        if (index < 0 || static_cast<size_t>(index) >= m_model.accessors.size())
            return Fail(std::string(what) + ": no accessor " + std::to_string(index)), nullptr;
        const tinygltf::Accessor& accessor = m_model.accessors[static_cast<size_t>(index)];
        const std::string name = std::string(what) + " (accessor " + std::to_string(index) + ")";
        if (accessor.sparse.isSparse)
            return Fail(name + ": sparse accessors are not read"), nullptr;
        // The count must match exactly: a VEC4 accessor is refused where 3 components are asked
        // for, not cut down to them.
        if (tinygltf::GetNumComponentsInType(static_cast<uint32_t>(accessor.type)) != components)
            return Fail(name + ": " + std::to_string(components) + " components expected"), nullptr;
        const int componentBytes = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(accessor.componentType));
        if (componentBytes <= 0)
            return Fail(name + ": an unknown component type"), nullptr;
        // The limit of 16,777,216 elements bounds what Elements allocates. Because 0 is refused
        // too, `count - 1` below cannot wrap and a successful read is never empty.
        if (accessor.count == 0 || accessor.count > (1u << 24))
            return Fail(name + ": a count of " + std::to_string(accessor.count)), nullptr;
        if (accessor.bufferView < 0 || static_cast<size_t>(accessor.bufferView) >= m_model.bufferViews.size())
            return Fail(name + ": no buffer view"), nullptr;
        const tinygltf::BufferView& view = m_model.bufferViews[static_cast<size_t>(accessor.bufferView)];
        if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= m_model.buffers.size())
            return Fail(name + ": no buffer"), nullptr;
        const std::vector<unsigned char>& buffer = m_model.buffers[static_cast<size_t>(view.buffer)].data;
        const size_t element = static_cast<size_t>(componentBytes) * static_cast<size_t>(components);
        // A stride of 0 in the view means tightly packed, so the element's own size is used, such
        // as 12 bytes for three floats.
        stride = view.byteStride != 0 ? view.byteStride : element;
        if (stride < element)
            return Fail(name + ": a stride shorter than an element"), nullptr;
        // Every byte the accessor reads lies in its view, and the view in its buffer.
        if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset)
            return Fail(name + ": its buffer view passes the end of its buffer"), nullptr;
        // The last element needs only its own size, not a full stride. Ten elements of 12 bytes at
        // stride 16 from offset 4 end at 4 + 9 * 16 + 12 = 160, so a view of 160 bytes is enough
        // and one of 159 is refused.
        const uint64_t last = static_cast<uint64_t>(accessor.byteOffset) +
                              static_cast<uint64_t>(accessor.count - 1) * stride + element;
        if (last > view.byteLength)
            return Fail(name + ": it passes the end of its buffer view"), nullptr;
        data = buffer.data() + view.byteOffset + accessor.byteOffset;
        return &accessor;
    }

    // Both references belong to the caller.
    const tinygltf::Model& m_model;
    kswString& m_error;
};

// ---- model ----

struct Transform
{
    // The defaults are the identity, which is what a node keeps for each part of its transform
    // that the glTF leaves out.
    mlVector3D m_position{0.0f, 0.0f, 0.0f};
    mlQuaternion m_orientation = mlQuaternionIdentity;
    float m_scale = 1.0f;
};

// Scene nodes here take a single scale, so three factors are accepted only when they agree; x is
// the one kept. `out` is written even when the answer is false, so callers must drop it then.
bool UniformScale(double x, double y, double z, float& out)
{
    out = static_cast<float>(x);
    // Relative above 1 and absolute below it: for x = 100 the others may differ by 0.1, for x =
    // 0.5 by 0.001. A NaN in y or z makes its comparison false and is refused as well.
    const double tolerance = 1e-3 * std::max(1.0, std::fabs(x));
    return std::isfinite(x) && x > 0.0 && std::fabs(y - x) <= tolerance && std::fabs(z - x) <= tolerance;
}

// The rotation of an orthonormal column-vector matrix r[row][column].
mlQuaternion FromMatrix(const double r[3][3])
{
    // The trace is 4w² - 1, so a positive one means w is large enough to divide by. A quarter turn
    // about z has trace 1, giving s = 2.828, w = 0.707 and z = 2 / 2.828 = 0.707.
    const double trace = r[0][0] + r[1][1] + r[2][2];
    double w, x, y, z;
    if (trace > 0.0)
    {
        const double s = 2.0 * std::sqrt(trace + 1.0);
        w = 0.25 * s;
        x = (r[2][1] - r[1][2]) / s;
        y = (r[0][2] - r[2][0]) / s;
        z = (r[1][0] - r[0][1]) / s;
    }
    else if (r[0][0] > r[1][1] && r[0][0] > r[2][2])
    {
        // With a trace of 0 or less, the largest diagonal entry picks the component to take the
        // root for, which keeps the divisor away from 0. A half turn about x has the diagonal 1,
        // -1, -1: s = 2 * sqrt(4) = 4, so x = 1 and w = 0.
        const double s = 2.0 * std::sqrt(1.0 + r[0][0] - r[1][1] - r[2][2]);
        w = (r[2][1] - r[1][2]) / s;
        x = 0.25 * s;
        y = (r[0][1] + r[1][0]) / s;
        z = (r[0][2] + r[2][0]) / s;
    }
    else if (r[1][1] > r[2][2])
    {
        const double s = 2.0 * std::sqrt(1.0 + r[1][1] - r[0][0] - r[2][2]);
        w = (r[0][2] - r[2][0]) / s;
        x = (r[0][1] + r[1][0]) / s;
        y = 0.25 * s;
        z = (r[1][2] + r[2][1]) / s;
    }
    else
    {
        const double s = 2.0 * std::sqrt(1.0 + r[2][2] - r[0][0] - r[1][1]);
        w = (r[1][0] - r[0][1]) / s;
        x = (r[0][2] + r[2][0]) / s;
        y = (r[1][2] + r[2][1]) / s;
        z = 0.25 * s;
    }
    mlQuaternion q(static_cast<float>(w), static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    // Takes out the rounding left by the doubles and the cast to float. AddRotation relies on a
    // unit rest orientation when it inverts by conjugation.
    q.Normalise();
    return q;
}

// Reads either the matrix or the separate parts; when a 16-value matrix is present the parts are
// ignored. `out` must come in as the identity, because absent parts are not written.
bool NodeTransform(const tinygltf::Node& node, const std::string& name, Transform& out, kswString& error)
{
    auto finite = [](const std::vector<double>& values) {
        for (double v : values)
            if (!std::isfinite(v))
                return false;
        return true;
    };
    // Tested before any arithmetic so that the checks below work on real numbers.
    if (!finite(node.translation) || !finite(node.rotation) || !finite(node.scale) || !finite(node.matrix))
    {
        error = ("node \"" + name + "\": a transform value that is not a finite number").c_str();
        return false;
    }
    if (node.matrix.size() == 16)
    {
        // glTF stores the matrix by columns, so element (row, c) is m[c * 4 + row] and the move
        // sits in entries 12, 13 and 14.
        const std::vector<double>& m = node.matrix;
        double r[3][3];
        double scales[3];
        for (int c = 0; c < 3; ++c)
        {
            // The length of each of the first three columns is the scale along that axis, and
            // dividing by it leaves the rotation. A column (0, 2, 0) gives a scale of 2 and the
            // unit column (0, 1, 0). A column of length 0 is filled with zeros to avoid the
            // division and is then refused by UniformScale.
            scales[c] = std::sqrt(m[c * 4] * m[c * 4] + m[c * 4 + 1] * m[c * 4 + 1] + m[c * 4 + 2] * m[c * 4 + 2]);
            for (int row = 0; row < 3; ++row)
                r[row][c] = scales[c] > 0.0 ? m[c * 4 + row] / scales[c] : 0.0;
        }
        // Entries 3, 7, 11 and 15 form the bottom row and must be exactly 0, 0, 0, 1; anything
        // else is a projection, which a node's position, orientation and scale cannot express.
        if (!UniformScale(scales[0], scales[1], scales[2], out.m_scale) || m[3] != 0.0 || m[7] != 0.0 ||
            m[11] != 0.0 || m[15] != 1.0)
        {
            error = ("node \"" + name + "\": a matrix that is not a rotation, a uniform scale and a move").c_str();
            return false;
        }
        out.m_orientation = FromMatrix(r);
        out.m_position = mlVector3D(static_cast<float>(m[12]), static_cast<float>(m[13]), static_cast<float>(m[14]));
        return true;
    }
    if (node.translation.size() == 3)
        out.m_position = mlVector3D(static_cast<float>(node.translation[0]), static_cast<float>(node.translation[1]),
                                    static_cast<float>(node.translation[2]));
    if (node.rotation.size() == 4)
    {
        // glTF orders a quaternion x, y, z, w while the constructor takes w first, hence index 3
        // in front.
        out.m_orientation = mlQuaternion(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                                         static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2]));
        // A quaternion near zero has no direction to normalise, so it is refused before Normalise
        // would divide by its tiny length.
        if (out.m_orientation.MagnitudeSquared() < 1e-6f)
        {
            error = ("node \"" + name + "\": a zero rotation").c_str();
            return false;
        }
        out.m_orientation.Normalise();
    }
    if (node.scale.size() == 3 && !UniformScale(node.scale[0], node.scale[1], node.scale[2], out.m_scale))
    {
        error = ("node \"" + name + "\": a scale that is not uniform and positive").c_str();
        return false;
    }
    return true;
}

// Makes the scene trees and clips for one conversion and owns the textures they point to. Use it
// for a single Build: the name list is appended to and never cleared. The model and the error
// string are held by reference and must outlive it.
class Builder
{
public:
    // An empty source set name falls back to one made from the actor, so "Hero" gives
    // "AnimSourceSet_Hero".
    Builder(const tinygltf::Model& model, const std::string& actor, const std::string& sources, bool plain,
            int detailLevels, kswString& error)
        : m_model(model), m_actor(actor), m_sources(sources.empty() ? "AnimSourceSet_" + actor : sources),
          m_plain(plain), m_detailLevels(detailLevels), m_error(error), m_reader(model, error)
    {
    }

    // Same pattern as the reader's Fail and writes to the same string, so the latest message is
    // the one that remains.
    bool Fail(const std::string& message)
    {
        m_error = message.c_str();
        return false;
    }

    // Assigns `zip` only as the last step of a successful build. The trees are locals here and the
    // textures are members, so the trees are destroyed before the textures they name.
    bool Build(std::string& zip)
    {
        // Checked first because CheckTree may walk up to the root from each node, which costs up
        // to the square of the node count.
        if (m_model.nodes.size() > static_cast<size_t>(bkGltfModel::c_maxNodes))
            return Fail("more than " + std::to_string(bkGltfModel::c_maxNodes) + " nodes");
        // NameNodes must run before CheckTree, which quotes the names in its messages; both must
        // pass before BuildModel, whose recursion ends only on a tree.
        if (!NameNodes() || !CheckTree())
            return false;
        std::unique_ptr<spSceneNode> root(new spSceneNode);
        root->SetName(m_actor.c_str());
        // The plain form is the model under one root in one file: no prototype node, no detail
        // levels, and the glTF's animations are not read.
        if (m_plain)
        {
            std::string scene;
            if (!BuildModel(*root) || !Serialise(*root, scene))
                return false;
            zip = spSceneChunkWriter::Zip({{m_actor + ".sbin", scene}});
            return true;
        }
        // Each detail level is the whole model again: the game draws the same figure at every distance
        // it keeps, and the number of levels sets the distance beyond which the figure is not drawn.
        std::vector<std::unique_ptr<spSceneNode>> details;
        for (int level = 0; level < m_detailLevels; ++level)
        {
            details.emplace_back(new spSceneNode);
            details.back()->SetName(m_actor.c_str());
        }
        // The main tree comes first and the detail trees follow, an order the file names below
        // depend on.
        std::vector<spSceneNode*> tops = {root.get()};
        for (const auto& detail : details)
            tops.push_back(detail.get());
        // BuildModel runs once per tree and makes fresh nodes each time, because a node hangs
        // under one parent and so cannot be shared between trees.
        for (spSceneNode* top : tops)
        {
            spSceneNode* prototype = bkAnimationPrototypeMaker::CreateInstance();
            prototype->SetName(("AnimProto_" + m_actor).c_str());
            prototype->SetParent(top, spSceneNode::c_last);
            spSceneNode* model = new spSceneNode;
            model->SetName((m_actor + "_root").c_str());
            model->SetParent(prototype, spSceneNode::c_last);
            if (!BuildModel(*model))
                return false;
        }
        // The clips go under the main tree only. They are built after the models because
        // BuildChannel needs the rest transforms that BuildNode records.
        auto* sources = new bkAnimationSourceSet;
        sources->SetName(m_sources.c_str());
        sources->SetParent(root.get(), spSceneNode::c_last);
        if (!BuildClips(*sources))
            return false;
        std::vector<std::pair<std::string, std::string>> files(tops.size());
        for (size_t i = 0; i < tops.size(); ++i)
        {
            char suffix[16] = "";
            // With the actor "Hero" and two detail levels, the entries are "Hero.sbin" for the
            // main tree, then "Hero00.sbin" and "Hero01.sbin". With 0 levels only "Hero.sbin" is
            // written.
            if (i > 0)
                std::snprintf(suffix, sizeof(suffix), "%02d", static_cast<int>(i - 1));
            files[i].first = m_actor + suffix + ".sbin";
            if (!Serialise(*tops[i], files[i].second))
                return false;
        }
        zip = spSceneChunkWriter::Zip(files);
        return true;
    }

private:
    // Settles one unique name per node, in node order, so that m_names can be indexed like the
    // model's nodes. Uniqueness matters because skins and animation channels refer to their nodes
    // by name alone.
    bool NameNodes()
    {
        // Seeded with the names Build gives its own nodes, so for the actor "Hero" a glTF node
        // called "Hero_root" is refused as a duplicate.
        std::set<std::string> names = {m_actor, m_actor + "_root", "AnimProto_" + m_actor};
        for (size_t i = 0; i < m_model.nodes.size(); ++i)
        {
            std::string name = m_model.nodes[i].name;
            // A made-up name takes part in the duplicate check too: if node 3 is unnamed and
            // another node is really called "node3", the model is refused.
            if (name.empty())
                name = "node" + std::to_string(i);
            // The message gives the node's index and not its name, since the name is the part that
            // is too long or unprintable.
            if (name.size() > 255 || name.find('\0') != std::string::npos || name.find('"') != std::string::npos)
                return Fail("node " + std::to_string(i) + ": a name longer than 255 characters or holding '\"'");
            if (!names.insert(name).second)
                return Fail("two nodes are named \"" + name + "\"");
            m_names.push_back(name);
        }
        return true;
    }

    // Each node is the child of at most one node and none is its own ancestor.
    bool CheckTree()
    {
        const int count = static_cast<int>(m_model.nodes.size());
        // -1 marks a node without a parent; the root search in BuildModel reads it the same way.
        m_parent.assign(static_cast<size_t>(count), -1);
        for (int i = 0; i < count; ++i)
            for (int child : m_model.nodes[static_cast<size_t>(i)].children)
            {
                if (child < 0 || child >= count)
                    return Fail("node \"" + m_names[static_cast<size_t>(i)] + "\": a child index past the nodes");
                // A second parent would make BuildNode build the child twice under one name. A
                // child listed twice by the same parent is caught here as well.
                if (m_parent[static_cast<size_t>(child)] != -1 || child == i)
                    return Fail("node \"" + m_names[static_cast<size_t>(child)] +
                                "\" has two parents or is its own child: the nodes form no tree");
                m_parent[static_cast<size_t>(child)] = i;
            }
        for (int i = 0; i < count; ++i)
        {
            // One parent per node still allows a ring. In a tree of n nodes a walk up takes at
            // most n - 1 steps, so more than n means a cycle: with two nodes that are each other's
            // child, the third step exceeds 2.
            int steps = 0;
            for (int at = m_parent[static_cast<size_t>(i)]; at != -1; at = m_parent[static_cast<size_t>(at)])
                if (++steps > count)
                    return Fail("node \"" + m_names[static_cast<size_t>(i)] + "\" is in a cycle: the nodes form no tree");
        }
        return true;
    }

    // Builds the nodes of one scene under `model`. A node outside that scene is not built and gets
    // no rest transform, so a channel that targets it is refused later.
    bool BuildModel(spSceneNode& model)
    {
        std::vector<int> roots;
        if (!m_model.scenes.empty())
        {
            // A negative default scene means that none is named, and the first scene is taken. A
            // file without any scene uses every node that has no parent.
            const size_t scene = m_model.defaultScene >= 0 ? static_cast<size_t>(m_model.defaultScene) : 0;
            if (scene >= m_model.scenes.size())
                return Fail("the default scene is past the scenes");
            roots = m_model.scenes[scene].nodes;
        }
        else
        {
            for (size_t i = 0; i < m_model.nodes.size(); ++i)
                if (m_parent[i] == -1)
                    roots.push_back(static_cast<int>(i));
        }
        std::set<int> seen;
        for (int index : roots)
        {
            if (index < 0 || static_cast<size_t>(index) >= m_model.nodes.size())
                return Fail("a scene names a node past the nodes");
            // A root that is also a child, or that is listed twice, would be built twice, so both
            // are refused.
            if (m_parent[static_cast<size_t>(index)] != -1 || !seen.insert(index).second)
                return Fail("node \"" + m_names[static_cast<size_t>(index)] + "\" is a scene root and a child");
            if (!BuildNode(index, model, model))
                return false;
        }
        return true;
    }

    // Makes the scene node for one glTF node, then recurses into its children. `parent` is the
    // direct parent; `model` is passed down unchanged because skinned meshes are hung there,
    // whatever their depth.
    bool BuildNode(int index, spSceneNode& parent, spSceneNode& model)
    {
        const tinygltf::Node& source = m_model.nodes[static_cast<size_t>(index)];
        const std::string& name = m_names[static_cast<size_t>(index)];
        Transform transform;
        if (!NodeTransform(source, name, transform, m_error))
            return false;
        // Recorded for BuildChannel. With several trees the entry is written again with the same
        // values, as they come from the same glTF node.
        m_rest[index] = transform;
        spSceneNode* node = nullptr;
        // The order of the cases decides: a prefixed node with an unskinned mesh becomes a box
        // even if it also holds sprites, while a prefixed node without a mesh is treated like any
        // other. A name shorter than the prefix simply compares unequal.
        if (source.mesh >= 0 && source.skin < 0 && name.compare(0, c_collisionPrefixLength, c_collisionPrefix) == 0)
        {
            // A collision box: the bounds of the mesh's positions.
            mlVector3D low;
            mlVector3D high;
            if (!MeshBounds(source, name, low, high))
                return false;
            node = new plxCollisionNode(c_collisionTypeName, low, high);
        }
        else if (source.extras.IsObject() && source.extras.Has(c_spritesKey))
        {
            // Reached by a skinned mesh too, since the test does not look at the skin.
            if (source.mesh >= 0)
                return Fail("node \"" + name + "\": sprites and a mesh");
            spxEffectGroup* group = nullptr;
            if (!BuildSprites(source.extras.Get(c_spritesKey), name, group))
                return false;
            node = group;
        }
        else if (source.mesh >= 0 && source.skin < 0)
        {
            spMeshSurface* surface = nullptr;
            if (!BuildMesh(source, name, -1, surface))
                return false;
            node = surface;
        }
        else
            node = new spSceneNode;
        node->SetName(name.c_str());
        node->SetParent(&parent, spSceneNode::c_last);
        // Set on whichever kind of node was made. The box and the mesh vertices are in the node's
        // own space, so this transform is what places them.
        node->SetPosition(transform.m_position);
        node->SetOrientation(transform.m_orientation);
        node->SetScale(transform.m_scale);
        if (source.mesh >= 0 && source.skin >= 0)
        {
            // A skinned mesh lies in the model's space; its node's own transform does not move it.
            spMeshSurface* envelope = nullptr;
            // The suffix keeps the envelope's name apart from that of its node, which is built as
            // an empty node so that its children and channels still have something to attach to.
            if (!BuildMesh(source, name + "_skin", source.skin, envelope))
                return false;
            envelope->SetParent(&model, spSceneNode::c_last);
        }
        for (int child : source.children)
            if (!BuildNode(child, *node, model))
                return false;
        return true;
    }

    // The numbers of a value that must be an array of that many finite numbers.
    static bool Numbers(const tinygltf::Value& value, size_t count, float* out)
    {
        if (!value.IsArray() || value.ArrayLen() != count)
            return false;
        for (size_t i = 0; i < count; ++i)
        {
            const tinygltf::Value& number = value.Get(static_cast<int>(i));
            if (!number.IsNumber())
                return false;
            const double v = number.GetNumberAsDouble();
            // The limit of a million either way also keeps the cast to float well inside its
            // range.
            if (!std::isfinite(v) || std::fabs(v) > 1e6)
                return false;
            out[i] = static_cast<float>(v);
        }
        return true;
    }

    // An effect group of the sprites the list describes: each an object of "position" (three numbers),
    // "radius" (above 0), and optionally "color" (four numbers 0 to 1, white when absent) and "texture"
    // (a name).
    bool BuildSprites(const tinygltf::Value& list, const std::string& name, spxEffectGroup*& out)
    {
        const std::string where = "sprites of \"" + name + "\": ";
        if (!list.IsArray() || list.ArrayLen() == 0 || list.ArrayLen() > bkGltfModel::c_maxSprites)
            return Fail(where + "1 to " + std::to_string(bkGltfModel::c_maxSprites) + " expected");
        // Held by the unique pointer until the end, so a bad entry further down the list frees the
        // group; `out` is set only on success.
        std::unique_ptr<spxEffectGroup> group(new spxEffectGroup);
        for (size_t i = 0; i < list.ArrayLen(); ++i)
        {
            const tinygltf::Value& entry = list.Get(static_cast<int>(i));
            const std::string which = where + "sprite " + std::to_string(i);
            float position[3];
            float radius = 0.0f;
            float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
            if (!entry.IsObject() || !Numbers(entry.Get("position"), 3, position))
                return Fail(which + ": no position of three numbers");
            // A missing radius leaves the 0 from above, which the next check refuses. Writing that
            // check as "not above 0" makes it catch NaN as well.
            const tinygltf::Value& size = entry.Get("radius");
            if (size.IsNumber())
                radius = static_cast<float>(size.GetNumberAsDouble());
            if (!(radius > 0.0f) || radius > 1e6f)
                return Fail(which + ": no radius above 0 and at most 1000000");
            // Asks first whether the key exists: an absent colour keeps the white default, while a
            // present but malformed one is an error.
            if (entry.Has("color") &&
                (!Numbers(entry.Get("color"), 4, colour) ||
                 !std::all_of(colour, colour + 4, [](float c) { return c >= 0.0f && c <= 1.0f; })))
                return Fail(which + ": a color of four numbers 0 to 1 expected");
            auto* sprite = new spxSprite;
            group->AddEffect(sprite);
            sprite->SetPosition(mlVector3D(position[0], position[1], position[2]));
            sprite->SetRadius(radius);
            sprite->SetColor(spColor(colour[0], colour[1], colour[2], colour[3]));
            if (entry.Has("texture"))
            {
                const tinygltf::Value& texture = entry.Get("texture");
                // A bad name fails the conversion here, unlike a mesh's texture, where TextureName
                // answers empty and the element is drawn without one.
                if (!texture.IsString() || texture.Get<std::string>().empty() ||
                    texture.Get<std::string>().size() >= 64 ||
                    texture.Get<std::string>().find_first_of("/\\\"") != std::string::npos)
                    return Fail(which + ": a texture name of 1 to 63 characters without folders or quotes expected");
                const std::string& textureName = texture.Get<std::string>();
                m_textures.push_back(std::make_unique<spTexture>(textureName.c_str(), textureName.c_str()));
                sprite->SetTexture(m_textures.back().get());
            }
        }
        out = group.release();
        return true;
    }

    // The bounds the POSITION accessors of the mesh's primitives declare.
    bool MeshBounds(const tinygltf::Node& node, const std::string& name, mlVector3D& low, mlVector3D& high)
    {
        // Only the upper end is tested, as BuildNode comes here only with a mesh index of 0 or
        // more.
        if (static_cast<size_t>(node.mesh) >= m_model.meshes.size())
        {
            m_error = "node \"" + name + "\": no such mesh";
            return false;
        }
        bool found = false;
        for (const tinygltf::Primitive& primitive : m_model.meshes[static_cast<size_t>(node.mesh)].primitives)
        {
            const auto position = primitive.attributes.find("POSITION");
            // A primitive without usable bounds is passed over, and the node fails only when no
            // primitive has any. The vertices themselves are not read.
            if (position == primitive.attributes.end() || position->second < 0 ||
                static_cast<size_t>(position->second) >= m_model.accessors.size())
                continue;
            const tinygltf::Accessor& accessor = m_model.accessors[static_cast<size_t>(position->second)];
            if (accessor.minValues.size() != 3 || accessor.maxValues.size() != 3)
                continue;
            const mlVector3D a(static_cast<float>(accessor.minValues[0]), static_cast<float>(accessor.minValues[1]),
                               static_cast<float>(accessor.minValues[2]));
            const mlVector3D b(static_cast<float>(accessor.maxValues[0]), static_cast<float>(accessor.maxValues[1]),
                               static_cast<float>(accessor.maxValues[2]));
            // One sum tests six values: an infinity or NaN in any of them leaves the sum
            // non-finite. Bounds with a minimum above the maximum are passed over too.
            if (!std::isfinite(a.x + a.y + a.z + b.x + b.y + b.z) || a.x > b.x || a.y > b.y || a.z > b.z)
                continue;
            // The first box is taken whole and later ones widen it. Boxes (0,0,0)-(1,1,1) and
            // (-2,0,0)-(0,3,1) give (-2,0,0)-(1,3,1).
            low = found ? mlVector3D(std::fmin(low.x, a.x), std::fmin(low.y, a.y), std::fmin(low.z, a.z)) : a;
            high = found ? mlVector3D(std::fmax(high.x, b.x), std::fmax(high.y, b.y), std::fmax(high.z, b.z)) : b;
            found = true;
        }
        if (!found)
            m_error = "collision node \"" + name + "\": no position bounds";
        return found;
    }

    // Follows material, base colour texture and image to a bare texture name. A broken or absent
    // link at any step gives an empty string, which BuildMesh takes as no texture.
    std::string TextureName(int material)
    {
        if (material < 0 || static_cast<size_t>(material) >= m_model.materials.size())
            return std::string();
        const int texture = m_model.materials[static_cast<size_t>(material)].pbrMetallicRoughness.baseColorTexture.index;
        if (texture < 0 || static_cast<size_t>(texture) >= m_model.textures.size())
            return std::string();
        const int image = m_model.textures[static_cast<size_t>(texture)].source;
        if (image < 0 || static_cast<size_t>(image) >= m_model.images.size())
            return std::string();
        std::string name = m_model.images[static_cast<size_t>(image)].uri;
        // An embedded image has no file name to use, so its own name stands in.
        if (name.empty() || name.compare(0, 5, "data:") == 0)
            name = m_model.images[static_cast<size_t>(image)].name;
        // Cuts at the first dot, not the last: "hero.diffuse.png" becomes "hero". Without a dot
        // the whole name is kept.
        name = name.substr(0, name.find('.'));
        return name.size() < 64 ? name : std::string();
    }

    // Merges all primitives of a mesh into one vertex set and gives each primitive its own face
    // set and texture. A `skin` of 0 or more makes a mesh envelope with bones and weights; -1
    // makes a plain surface. `out` is set only on success.
    bool BuildMesh(const tinygltf::Node& node, const std::string& name, int skin, spMeshSurface*& out)
    {
        if (static_cast<size_t>(node.mesh) >= m_model.meshes.size())
            return Fail("node \"" + name + "\": a mesh index past the meshes");
        if (skin >= 0 && static_cast<size_t>(skin) >= m_model.skins.size())
            return Fail("node \"" + name + "\": a skin index past the skins");
        const tinygltf::Mesh& mesh = m_model.meshes[static_cast<size_t>(node.mesh)];
        std::vector<mlVector3D> positions, normals;
        std::vector<mlVector2D> uvs;
        std::vector<spMeshEnvelope::VertexWeightSet> weights;
        struct Element
        {
            std::vector<uint16_t> indices;
            std::string texture;
        };
        std::vector<Element> elements;
        bool anyNormals = false;
        for (const tinygltf::Primitive& primitive : mesh.primitives)
        {
            // A mode of -1 is one that was not set, and triangles are glTF's default.
            if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1)
                return Fail("mesh of \"" + name + "\": only triangle lists are read");
            auto attribute = [&](const char* key) {
                auto found = primitive.attributes.find(key);
                // For POSITION the -1 goes on to the reader, which refuses it as a missing
                // accessor; for NORMAL and TEXCOORD_0 it is tested first and means the attribute
                // is absent.
                return found == primitive.attributes.end() ? -1 : found->second;
            };
            std::vector<float> p, n, t;
            if (!m_reader.Floats(attribute("POSITION"), 3, p, ("POSITION of \"" + name + "\"").c_str()))
                return false;
            const size_t count = p.size() / 3;
            // The number of vertices already collected, which is where this primitive's vertices
            // begin in the merged set.
            const size_t first = positions.size();
            if (first + count > static_cast<size_t>(c_maxVertices))
                return Fail("mesh of \"" + name + "\": more than 65535 vertices");
            if (attribute("NORMAL") >= 0)
            {
                anyNormals = true;
                // The accessor can be well formed and still have the wrong length, so the sizes
                // are compared too. An error text that is already present is kept; the count
                // message is written only when there is none.
                if (!m_reader.Floats(attribute("NORMAL"), 3, n, "NORMAL") || n.size() != p.size())
                    return m_error.empty() ? Fail("NORMAL of \"" + name + "\": not one per vertex") : false;
            }
            if (attribute("TEXCOORD_0") >= 0 &&
                (!m_reader.Floats(attribute("TEXCOORD_0"), 2, t, "TEXCOORD_0") || t.size() / 2 != count))
                return m_error.empty() ? Fail("TEXCOORD_0 of \"" + name + "\": not one per vertex") : false;
            for (size_t i = 0; i < count; ++i)
            {
                positions.emplace_back(p[3 * i], p[3 * i + 1], p[3 * i + 2]);
                // Filled in even when absent so that normals and texture points stay as long as
                // the positions. If another primitive of the mesh has normals, the (0, 0, 1) is
                // what these vertices get.
                normals.push_back(n.empty() ? mlVector3D(0.0f, 0.0f, 1.0f) : mlVector3D(n[3 * i], n[3 * i + 1], n[3 * i + 2]));
                uvs.push_back(t.empty() ? mlVector2D(0.0f, 0.0f) : mlVector2D(t[2 * i], t[2 * i + 1]));
            }
            // Appends one weight set per vertex, so across primitives the weights stay in step
            // with the positions.
            if (skin >= 0 && !ReadWeights(primitive, name, skin, count, weights))
                return false;
            Element element;
            element.texture = TextureName(primitive.material);
            std::vector<uint32_t> indices;
            if (primitive.indices >= 0)
            {
                if (!m_reader.Integers(primitive.indices, 1, indices, ("indices of \"" + name + "\"").c_str()))
                    return false;
            }
            else
                for (size_t i = 0; i < count; ++i)
                    indices.push_back(static_cast<uint32_t>(i));
            // An unindexed primitive passes the same test: 6 vertices number themselves 0 to 5 and
            // make two triangles, while 7 are refused.
            if (indices.size() % 3 != 0)
                return Fail("indices of \"" + name + "\": not whole triangles");
            for (uint32_t index : indices)
            {
                // Checked against this primitive's own count before the shift, so an index cannot
                // reach into another primitive's vertices. With 100 vertices before it, index 7
                // becomes 107.
                if (index >= count)
                    return Fail("indices of \"" + name + "\": an index past the vertices");
                element.indices.push_back(static_cast<uint16_t>(first + index));
            }
            elements.push_back(std::move(element));
        }
        // The reader refuses accessors with a count of 0, so this catches a mesh with no
        // primitives. It also means that ReadWeights has run at least once before the skin's
        // joints are used below.
        if (positions.empty())
            return Fail("mesh of \"" + name + "\": no vertices");
        const int count = static_cast<int>(positions.size());
        // A lit mesh is position, normal and texture point, the set the game's lighting shaders take;
        // an unlit one carries a white colour instead of the normal.
        const uint32_t attributes = spVertexSet::Position | spVertexSet::TextureCoords |
                                    (anyNormals ? spVertexSet::Normal : spVertexSet::Color);
        auto* set = new spVertexSet_Playstation2(count, attributes, nullptr);
        set->InitialiseDefaultAttributes();
        {
            // The iterator group lives in its own block so that it is gone before Unlock is called
            // on the set.
            spVertexIteratorGroup group(*set, spVertexSet::Write);
            for (int i = 0; i < count; ++i)
            {
                group.m_position[i] = positions[static_cast<size_t>(i)];
                if (anyNormals)
                    group.m_normal[i] = normals[static_cast<size_t>(i)];
                else
                    group.m_color[i] = spColorWhite;
                group.m_textureCoords[i] = uvs[static_cast<size_t>(i)];
            }
        }
        set->Unlock();
        spMeshSurface* surface = skin >= 0 ? new spMeshEnvelope : new spMeshSurface;
        surface->SetVertexSet(set);
        for (const Element& element : elements)
        {
            spTexture* texture = nullptr;
            if (!element.texture.empty())
            {
                // One texture object per element, even when two elements use the same name;
                // m_textures keeps each of them alive until the builder ends.
                m_textures.push_back(std::make_unique<spTexture>(element.texture.c_str(), element.texture.c_str()));
                texture = m_textures.back().get();
            }
            surface->CreateElement(new spFaceSet(spFaceSet::TriangleList, element.indices.data(),
                                                 static_cast<int>(element.indices.size())),
                                   spMaterialDefault, texture);
        }
        if (skin >= 0)
        {
            std::vector<kswString> bones;
            // The bones keep the order of the skin's joints, because the indices in the weights
            // count into that list. The joints need no check here as ReadWeights has already
            // compared them with the node count.
            for (int joint : m_model.skins[static_cast<size_t>(skin)].joints)
                bones.emplace_back(m_names[static_cast<size_t>(joint)].c_str());
            static_cast<spMeshEnvelope*>(surface)->SetSkin(bones, weights);
        }
        surface->SetName(name.c_str());
        surface->UpdateBoundingVolume();
        out = surface;
        return true;
    }

    // Turns the four joint and weight pairs of each vertex into a weight set. Joint numbers are
    // positions in the skin's joint list, not node indices, and are stored as such.
    bool ReadWeights(const tinygltf::Primitive& primitive, const std::string& name, int skin, size_t count,
                     std::vector<spMeshEnvelope::VertexWeightSet>& out)
    {
        const std::vector<int>& joints = m_model.skins[static_cast<size_t>(skin)].joints;
        if (joints.empty() || joints.size() > 256)
            return Fail("skin of \"" + name + "\": 1 to 256 joints expected");
        for (int joint : joints)
            if (joint < 0 || static_cast<size_t>(joint) >= m_model.nodes.size())
                return Fail("skin of \"" + name + "\": a joint past the nodes");
        auto joint = primitive.attributes.find("JOINTS_0");
        auto weight = primitive.attributes.find("WEIGHTS_0");
        if (joint == primitive.attributes.end() || weight == primitive.attributes.end())
            return Fail("skinned mesh of \"" + name + "\": no JOINTS_0 and WEIGHTS_0");
        std::vector<uint32_t> j;
        std::vector<float> w;
        if (!m_reader.Integers(joint->second, 4, j, "JOINTS_0") || !m_reader.Floats(weight->second, 4, w, "WEIGHTS_0"))
            return false;
        // Both arrays must hold exactly four values per vertex, or the indexing below would run
        // past the shorter one.
        if (j.size() != 4 * count || w.size() != 4 * count)
            return Fail("skinned mesh of \"" + name + "\": not one joint and weight set per vertex");
        for (size_t v = 0; v < count; ++v)
        {
            spMeshEnvelope::VertexWeightSet set;
            for (int k = 0; k < 4; ++k)
            {
                const float value = w[4 * v + static_cast<size_t>(k)];
                // Unused slots have weight 0 and are dropped before their joint number is looked
                // at, so whatever it holds does no harm. Joints (2, 5, 0, 0) with weights (0.7,
                // 0.3, 0, 0) give two pairs: bone 2 at 0.7 and bone 5 at 0.3.
                if (value <= 0.0f)
                    continue;
                const uint32_t index = j[4 * v + static_cast<size_t>(k)];
                if (index >= joints.size())
                    return Fail("skinned mesh of \"" + name + "\": joint index " + std::to_string(index) +
                                " past the skin's " + std::to_string(joints.size()) + " joints");
                set.m_boneIndices[set.m_count] = static_cast<int>(index);
                set.m_weights[set.m_count] = value;
                ++set.m_count;
            }
            out.push_back(set);
        }
        return true;
    }

    // ---- clips ----

    bool BuildClips(bkAnimationSourceSet& sources)
    {
        std::set<std::string> clips;
        for (size_t a = 0; a < m_model.animations.size(); ++a)
        {
            const tinygltf::Animation& animation = m_model.animations[a];
            // An unnamed animation is called "clip" and its index, such as "clip0", and that name
            // must be unique as well.
            const std::string name = animation.name.empty() ? "clip" + std::to_string(a) : animation.name;
            if (!clips.insert(name).second)
                return Fail("two animations are named \"" + name + "\"");
            auto* stream = new bkAnimationStream;
            stream->SetName(name.c_str());
            sources.AddAnimationSource(stream);
            for (const tinygltf::AnimationChannel& channel : animation.channels)
                if (!BuildChannel(animation, channel, name, *stream))
                    return false;
        }
        return true;
    }

    // Converts one glTF channel into a translation, rotation or scale channel named after its
    // node. glTF keys are absolute while the channels made here are relative to the rest pose, so
    // each key has the rest transform taken out.
    bool BuildChannel(const tinygltf::Animation& animation, const tinygltf::AnimationChannel& channel,
                      const std::string& clip, bkAnimationStream& stream)
    {
        if (channel.target_node < 0 || static_cast<size_t>(channel.target_node) >= m_model.nodes.size())
            return Fail("animation \"" + clip + "\": a channel's node past the nodes");
        if (channel.sampler < 0 || static_cast<size_t>(channel.sampler) >= animation.samplers.size())
            return Fail("animation \"" + clip + "\": a channel's sampler past the samplers");
        const tinygltf::AnimationSampler& sampler = animation.samplers[static_cast<size_t>(channel.sampler)];
        const std::string& node = m_names[static_cast<size_t>(channel.target_node)];
        const std::string what = "animation \"" + clip + "\", " + channel.target_path + " of \"" + node + "\"";
        // Present only for nodes that BuildNode reached, which is why the models have to be built
        // before the clips.
        const auto rest = m_rest.find(channel.target_node);
        if (rest == m_rest.end())
            return Fail(what + ": the node is not in the scene");
        int components = 0;
        // The component count also picks the path further down: 4 means rotation, and 3 is either
        // translation or scale.
        if (channel.target_path == "translation" || channel.target_path == "scale")
            components = 3;
        else if (channel.target_path == "rotation")
            components = 4;
        else
            return Fail(what + ": only translation, rotation and scale are read");
        std::vector<float> times, values;
        if (!m_reader.Floats(sampler.input, 1, times, (what + " key times").c_str()) ||
            !m_reader.Floats(sampler.output, components, values, (what + " key values").c_str()))
            return false;
        const size_t keys = times.size();
        if (keys > static_cast<size_t>(bkGltfModel::c_maxKeys))
            return Fail(what + ": more than 65536 keys");
        // Equal neighbouring times are allowed; only a step back or a negative time is refused.
        for (size_t i = 0; i < keys; ++i)
            if (times[i] < 0.0f || (i > 0 && times[i] < times[i - 1]))
                return Fail(what + ": key times not in order from 0");
        const bool cubic = sampler.interpolation == "CUBICSPLINE";
        const bool step = sampler.interpolation == "STEP";
        // An absent interpolation counts as linear, glTF's default.
        if (!cubic && !step && sampler.interpolation != "LINEAR" && !sampler.interpolation.empty())
            return Fail(what + ": interpolation \"" + sampler.interpolation + "\"");
        // Ten rotation keys need 10 * 4 = 40 floats, or 120 when cubic, as each key then holds
        // three elements.
        if (values.size() != keys * static_cast<size_t>(components) * (cubic ? 3 : 1))
            return Fail(what + ": not one value per key time");
        // A cubic key is (in-tangent, value, out-tangent).
        auto value = [&](size_t key, int part, int c) {
            // `part` is ignored unless the keys are cubic, so asking for part 1 gets the value in
            // either case. For a cubic translation, key 2 part 1 is element 7, floats 21 to 23.
            const size_t element = cubic ? 3 * key + static_cast<size_t>(part) : key;
            return values[element * static_cast<size_t>(components) + static_cast<size_t>(c)];
        };
        const Transform& pose = rest->second;
        if (components == 4)
            return AddRotation(stream, node, times, value, cubic, step, pose);
        std::vector<mlVector3D> data(keys), in(keys), out(keys);
        std::vector<float> scalars(keys), scalarIn(keys), scalarOut(keys);
        for (size_t k = 0; k < keys; ++k)
        {
            if (channel.target_path == "translation")
            {
                // Added to the rest position by the channel.
                data[k] = mlVector3D(value(k, 1, 0) - pose.m_position.x, value(k, 1, 1) - pose.m_position.y,
                                     value(k, 1, 2) - pose.m_position.z);
                if (cubic)
                {
                    // The tangents are taken as they are: subtracting a constant rest position
                    // from a curve does not change its slope.
                    in[k] = mlVector3D(value(k, 0, 0), value(k, 0, 1), value(k, 0, 2));
                    out[k] = mlVector3D(value(k, 2, 0), value(k, 2, 1), value(k, 2, 2));
                }
            }
            else
            {
                float scale = 1.0f;
                if (!UniformScale(value(k, 1, 0), value(k, 1, 1), value(k, 1, 2), scale))
                    return Fail(what + ": a key scale that is not uniform and positive");
                // Multiplies the rest scale.
                scalars[k] = scale / pose.m_scale;
                if (cubic)
                {
                    // Scaling a curve by a constant scales its slope, so the tangents are divided
                    // too. Only x is used, as the scale is uniform.
                    scalarIn[k] = value(k, 0, 0) / pose.m_scale;
                    scalarOut[k] = value(k, 2, 0) / pose.m_scale;
                }
            }
        }
        if (channel.target_path == "translation")
        {
            auto* channelNode = new bkAnimationTranslation;
            channelNode->SetName(node.c_str());
            channelNode->SetSpline(MakeSpline(times, data, in, out, cubic, step));
            stream.AddChannel(channelNode);
        }
        else
        {
            auto* channelNode = new bkAnimationScale;
            channelNode->SetName(node.c_str());
            channelNode->SetSpline(MakeSpline(times, scalars, scalarIn, scalarOut, cubic, step));
            stream.AddChannel(channelNode);
        }
        return true;
    }

    template <typename Value>
    bool AddRotation(bkAnimationStream& stream, const std::string& node, const std::vector<float>& times,
                     Value value, bool cubic, bool step, const Transform& pose)
    {
        // Stacked on the rest orientation: key × rest = the glTF rotation.
        mlQuaternion inverseRest = pose.m_orientation;
        // Negating x, y and z gives the inverse only for a unit quaternion, which the rest
        // orientation is: NodeTransform normalises it or leaves the identity.
        inverseRest.x = -inverseRest.x;
        inverseRest.y = -inverseRest.y;
        inverseRest.z = -inverseRest.z;
        const size_t keys = times.size();
        std::vector<mlVector4D> data(keys), in(keys), out(keys);
        auto relative = [&](size_t k, int part) {
            // The keys are stored x, y, z, w, so part 3 goes in first as w.
            const mlQuaternion q(value(k, part, 3), value(k, part, 0), value(k, part, 1), value(k, part, 2));
            const mlQuaternion r = q * inverseRest;
            return mlVector4D(r.w, r.x, r.y, r.z);
        };
        for (size_t k = 0; k < keys; ++k)
        {
            data[k] = relative(k, 1);
            if (cubic)
            {
                // Tangents go through the same product as the value; multiplying by a fixed
                // quaternion is linear, so the slope changes exactly as the curve does.
                in[k] = relative(k, 0);
                out[k] = relative(k, 2);
            }
            else if (k > 0 && data[k].x * data[k - 1].x + data[k].y * data[k - 1].y + data[k].z * data[k - 1].z +
                                      data[k].w * data[k - 1].w <
                                  0.0f)
                data[k] = mlVector4D(-data[k].x, -data[k].y, -data[k].z, -data[k].w);
        }
        auto* channel = new bkAnimationRotation;
        channel->SetName(node.c_str());
        channel->SetSpline4D(MakeSpline(times, data, in, out, cubic, step));
        stream.AddChannel(channel);
        return true;
    }

    // Picks the spline class for the interpolation. `in` and `out` are read only for cubic keys;
    // in the other cases they may hold anything.
    template <typename T>
    static bkAnimationSpline<T>* MakeSpline(const std::vector<float>& times, const std::vector<T>& data,
                                            const std::vector<T>& in, const std::vector<T>& out, bool cubic, bool step)
    {
        const int count = static_cast<int>(times.size());
        if (step)
            return new bkAnimationSplineConstant<T>(count, times.data(), data.data());
        if (!cubic)
            return new bkAnimationSplineLinear<T>(count, times.data(), data.data());
        // A segment leaves its first key by that key's out-tangent and reaches the next by the next
        // key's in-tangent.
        std::vector<T> arriving(data.size());
        // Shifts the in-tangents down by one so that entry k belongs to the segment starting at
        // key k: in-tangents a, b, c become b, c, c. The last entry starts no segment and is
        // filled only to keep the array at full length.
        for (size_t k = 0; k + 1 < data.size(); ++k)
            arriving[k] = in[k + 1];
        if (!data.empty())
            arriving.back() = in.back();
        return new bkAnimationSplineCubic<T>(count, times.data(), data.data(), out.data(), arriving.data());
    }

    // Writes the tree into a fixed buffer of 16 MiB and copies out the part that was used.
    bool Serialise(spSceneNode& root, std::string& out)
    {
        std::string buffer(1 << 24, '\0');
        hrBinaryMemoryOutputStream stream(buffer.data(), static_cast<int>(buffer.size()));
        {
            // The serialiser's block ends before the stream is asked for its state, so everything
            // it does to the stream has happened by then.
            hrSerialiser serialiser(&stream);
            root.Serialise(serialiser);
        }
        if (!stream.Good())
            return Fail("the scene is larger than 16 MiB");
        // Tell gives the number of bytes written; the rest of the buffer is still zeros and must
        // not be copied.
        out.assign(buffer.data(), static_cast<size_t>(stream.Tell()));
        return true;
    }

    const tinygltf::Model& m_model;
    std::string m_actor;
    std::string m_sources;
    bool m_plain = false;
    int m_detailLevels = 1;
    kswString& m_error;
    Reader m_reader;
    // Indexed like the model's nodes; filled by NameNodes.
    std::vector<std::string> m_names;
    // The parent's index for each node, or -1; filled by CheckTree.
    std::vector<int> m_parent;
    // Rest transform by node index, holding only nodes that were built.
    std::map<int, Transform> m_rest;
    // The textures must outlive the trees that name them.
    std::vector<std::unique_ptr<spTexture>> m_textures;
};

// Parses text or binary glTF into `model`, with all file access through the callbacks above. On
// false the error is set and the model may be partly filled.
bool Load(const std::string& bytes, const std::string& folder, tinygltf::Model& model, kswString& error)
{
    // A local is enough as the callback data, since the parser that holds its address ends with
    // this function.
    Files files{folder, std::string()};
    tinygltf::TinyGLTF loader;
    loader.SetFsCallbacks({&FileExists, &ExpandFilePath, &ReadWholeFile, &WriteWholeFile, &files});
    loader.SetImageLoader(&KeepImageUnread, nullptr);
    std::string err, warn;
    // Tested before parsing, which also keeps the casts of the size to unsigned int below from
    // cutting it.
    if (bytes.size() > bkGltfModel::c_maxFileBytes)
    {
        error = "the glTF is larger than 256 MiB";
        return false;
    }
    // Binary glTF begins with these four characters; anything else is parsed as JSON text.
    const bool binary = bytes.size() >= 4 && bytes.compare(0, 4, "glTF") == 0;
    // No base folder: the callbacks see each URI exactly as the file names it.
    const bool loaded =
        binary ? loader.LoadBinaryFromMemory(&model, &err, &warn, reinterpret_cast<const unsigned char*>(bytes.data()),
                                             static_cast<unsigned int>(bytes.size()), "")
               : loader.LoadASCIIFromString(&model, &err, &warn, bytes.data(),
                                            static_cast<unsigned int>(bytes.size()), "");
    // Looked at before the parser's own result, so a refused or oversized file is named as the
    // cause, and a parse that succeeded in spite of one still fails.
    if (!files.m_refusal.empty())
    {
        error = files.m_refusal.c_str();
        return false;
    }
    if (!loaded)
    {
        error = ("the glTF does not read: " + err.substr(0, 400)).c_str();
        return false;
    }
    // Data URIs never pass through the file callbacks, so their limit is applied here. The length
    // counted is that of the URI's text.
    for (const tinygltf::Buffer& buffer : model.buffers)
        if (buffer.uri.compare(0, 5, "data:") == 0 && buffer.uri.size() > bkGltfModel::c_maxDataUriBytes)
        {
            error = ("the URI \"" + buffer.uri.substr(0, 40) + "...\" holds more than 64 MiB").c_str();
            return false;
        }
    return true;
}

} // namespace

// Entry point: checks the arguments, parses, sets up the scene services the builder needs and
// takes down again those it started itself. On failure `zip` is empty and `error` says why.
bool bkGltfModel::Convert(const std::string& bytes, const std::string& folder, const std::string& actor,
                          std::string& zip, kswString& error, bool plain, const std::string& sources,
                          int detailLevels)
{
    zip.clear();
    if (detailLevels < 0 || detailLevels > c_maxDetailLevels)
    {
        error = ("the detail levels must be 0 to " + std::to_string(c_maxDetailLevels)).c_str();
        return false;
    }
    // The actor's name becomes the file names inside the zip and part of several node names, so
    // folder separators and quotes are refused.
    if (actor.empty() || actor.size() > 64 || actor.find_first_of("/\\\"") != std::string::npos)
    {
        error = "the actor name must be 1 to 64 characters without folders or quotes";
        return false;
    }
    // Empty is accepted here: Builder then makes the name from the actor.
    if (sources.size() > 64 || sources.find_first_of("/\\\"") != std::string::npos)
    {
        error = "the source set's name must be at most 64 characters without folders or quotes";
        return false;
    }
    tinygltf::Model model;
    if (!Load(bytes, folder, model, error))
        return false;
    // The factory is started only if it is not running, and shut down only in that case, so a host
    // that already uses it keeps it. From here to the shutdown there is no early return; adding
    // one would leave the factory running.
    const bool startFactory = !spSceneNodeFactory::IsRunning();
    if (startFactory)
    {
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
    }
    spxRegisterEffectTypes();
    std::unique_ptr<spTextureArchiveSimple> archive;
    // Made only when no texture archive exists yet, and then kept for the length of this
    // conversion.
    if (spTextureArchive::GetInstance() == nullptr)
        archive = std::make_unique<spTextureArchiveSimple>();
    spTextureArchiveLink::Install();
    bool made = false;
    {
        // The block ends the builder, and with it the textures, before the archive and the factory
        // go.
        Builder builder(model, actor, sources, plain, detailLevels, error);
        made = builder.Build(zip);
    }
    // Services are taken down in the reverse of the order they were set up.
    archive.reset();
    if (startFactory)
        spSceneNodeFactory::Shutdown();
    if (!made)
        zip.clear();
    return made;
}
