// library: orv_render_scene orv_render_device orv_animation orv_files orv_support orv_platform
// Reading a mesh of 100,000 vertices (positions, normals, colours and one texture stage) with two
// elements, from a binary scene file in memory and from a text scene file, beside two references in
// the same run: reading the same files' bytes plainly and building the same mesh in memory without a
// file. Items are vertices; bytes are the file's bytes.

#include "bench/BENCH_HostFolder.h"

#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_VertexSet.h"
#include "tests/render/SP_TestVertexSet.h"

#include "files/HR_FileStream.h"
#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"

#include "support/KSW_Platform.h"

#include "platform/host/HOST_Settings.h"

#include <benchmark/benchmark.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

// Times getting one mesh into memory by building it, by copying plain file bytes and by
// deserialising both forms. VertexOf, ListIndices and StripIndices are the single source of the
// numbers: BuildMesh turns them into the object behind the binary form, and MeshText prints them
// as the text form. Files must have made the render device before BuildMesh runs, so the
// benchmarks call TheFiles() ahead of their loops. Meshes end in Check, which tests their counts,
// deletes them and empties the device's log, all within the timed loops.
constexpr int c_vertices = 100000;
// Element 0: a list over the first 65,535 vertices; element 1: strips of 100 over the first 60,000.
constexpr int c_listIndices = 65535;
// The length is itself stored as an entry of the index array, so it must fit 16 bits. Length times
// c_strips must not exceed 65,536, or the cast in StripIndices would wrap; here the highest index
// is 59,999.
constexpr int c_stripLength = 100;
constexpr int c_strips = 600;
// Used to create the vertex set and printed as a number in the text form. Adding or dropping an
// attribute also means changing VertexOf, the writes in BuildMesh and the blocks in MeshText.
constexpr uint32_t c_attributes =
    spVertexSet::Position | spVertexSet::Normal | spVertexSet::Color | spVertexSet::TextureCoords;

// Vertex i on a 316-wide grid, values on the quantisation grid so both forms read the same numbers.
void VertexOf(int i, float* position, float* normal, float* colour, float* uv)
{
    // 316 rows of 316 hold 99,856 vertices, so the last 144 start one more row. Vertex 99,999 has
    // x 143 and y 316, which gives position (71.5, 158, 1), normal (0, 0.6, 0.8), blue 0.75 and
    // texture coordinates (17.875, 39.5).
    int x = i % 316;
    int y = i / 316;
    position[0] = static_cast<float>(x) * 0.5f;
    position[1] = static_cast<float>(y) * 0.5f;
    position[2] = static_cast<float>((x + y) % 7) * 0.25f;
    normal[0] = 0.0f;
    // Odd and even vertices get different normals, both of unit length: 0.36 + 0.64 = 1 for the
    // odd ones.
    normal[1] = (i & 1) != 0 ? 0.6f : 0.0f;
    normal[2] = (i & 1) != 0 ? 0.8f : 1.0f;
    colour[0] = 1.0f;
    colour[1] = 0.5f;
    colour[2] = static_cast<float>(i % 4) * 0.25f;
    colour[3] = 1.0f;
    uv[0] = static_cast<float>(x) / 8.0f;
    uv[1] = static_cast<float>(y) / 8.0f;
}

// Each index equals its position, so every three consecutive vertices form a triangle, 21,845 in
// all. The last index is 65,534, so the cast to 16 bits loses nothing.
std::vector<uint16_t> ListIndices()
{
    std::vector<uint16_t> indices(c_listIndices);
    for (int i = 0; i < c_listIndices; ++i)
        indices[static_cast<size_t>(i)] = static_cast<uint16_t>(i);
    return indices;
}

// Each strip is stored as its length followed by its indices: strip 1 reads 100, then 100, 101 and
// so on to 199. The array thus has 600 * 101 = 60,600 entries, and that total, lengths included,
// is what is passed on as the index count.
std::vector<uint16_t> StripIndices()
{
    std::vector<uint16_t> indices;
    for (int s = 0; s < c_strips; ++s)
    {
        indices.push_back(c_stripLength);
        for (int i = 0; i < c_stripLength; ++i)
            indices.push_back(static_cast<uint16_t>(s * c_stripLength + i));
    }
    return indices;
}

// Gets its vertex set from the current render device, so one must exist before the call. The
// caller owns the returned mesh.
spMeshSurface* BuildMesh()
{
    spVertexSet* set = spRenderDeviceBase::GetInstance()->CreateVertexSet(c_vertices, c_attributes);
    spVertexIteratorGroup group(*set, spVertexSet::Write);
    for (int i = 0; i < c_vertices; ++i)
    {
        float p[3], n[3], c[4], uv[2];
        VertexOf(i, p, n, c, uv);
        group.m_position[i] = mlVector3D(p[0], p[1], p[2]);
        group.m_normal[i] = mlVector3D(n[0], n[1], n[2]);
        group.m_color[i] = spColor(c[0], c[1], c[2], c[3]);
        group.m_textureCoords[i] = mlVector2D(uv[0], uv[1]);
    }
    // Ends the write access opened with the iterator group, before the set is handed to the mesh.
    set->Unlock();
    std::vector<uint16_t> list = ListIndices();
    std::vector<uint16_t> strips = StripIndices();
    // The constructor makes the list element 0 and CreateElement adds the strips as element 1.
    // MeshText prints them in the same order, and Check expects a count of two.
    auto* mesh = new spMeshSurface(set, new spFaceSet(spFaceSet::TriangleList, list.data(), c_listIndices));
    mesh->CreateElement(
        new spFaceSet(spFaceSet::TriangleStrip, strips.data(), static_cast<int>(strips.size())),
        spMaterialDefault, nullptr);
    mesh->SetName("ground");
    return mesh;
}

// The text form of the same mesh, as an artist's exporter writes it.
void AppendLine(std::string& text, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Adds no newline of its own, so callers can also build one long line from many calls. Output
// beyond 255 characters is cut off silently, so longer blocks have to be split over several calls.
void AppendLine(std::string& text, const char* format, ...)
{
    char line[256];
    va_list values;
    va_start(values, format);
    std::vsnprintf(line, sizeof(line), format, values);
    va_end(values);
    text += line;
}

// The layout is written out by hand and not derived from a mesh object, so a change to the
// elements, material or name in BuildMesh has to be repeated here.
std::string MeshText()
{
    std::string text;
    // Writes one element block. The count comes from the array's size, so for strips it includes
    // the length entries: 60,600, not 60,000.
    auto element = [&](int index, int type, const std::vector<uint16_t>& indices)
    {
        AppendLine(text, "\t\t~Element%d\n\t\t{\n\t\t\tVersion\t4\n", index);
        AppendLine(text, "\t\t\t~MeshFaceSet\n\t\t\t{\n\t\t\t\tVersion\t1\n");
        AppendLine(text, "\t\t\t\tindexCount      %d\n\t\t\t\tprimitiveType   %d\n",
                   static_cast<int>(indices.size()), type);
        AppendLine(text, "\t\t\t\t~IndexArray\n\t\t\t\t{\n\t\t\t\t\t");
        // One call per index, since a longer run would hit AppendLine's length limit; the whole
        // array lands on a single line.
        for (uint16_t index : indices)
            AppendLine(text, "%u ", static_cast<unsigned>(index));
        AppendLine(text, "\n\t\t\t\t}\n\t\t\t}\n");
        AppendLine(text, "\t\t\t~SurfaceProperties\n\t\t\t{\n\t\t\t\tVersion\t1\n\t\t\t\tTexture\t\"\"\n");
        AppendLine(text, "\t\t\t\t~Material\n\t\t\t\t{\n");
        AppendLine(text, "\t\t\t\t\tdiffuse         ( 1 1 1 1 )\n\t\t\t\t\tspecular        ( 0 0 0 1 )\n");
        AppendLine(text, "\t\t\t\t\tambient         ( 0 0 0 1 )\n\t\t\t\t\tspecularPower   0\n\t\t\t\t}\n");
        AppendLine(text, "\t\t\t\t~RenderStateGroup\n\t\t\t\t{\n\t\t\t\t\tVersion\t2\n");
        // The names carry their own padding, because the format puts the value straight after
        // them.
        for (const char* field : {"PixelBlend      ", "TextureBlend    ", "TextureClamp    ",
                                  "TextureFlip     ", "TextureFilter   ", "CullMode        "})
            AppendLine(text, "\t\t\t\t\t%s0\n", field);
        AppendLine(text, "\t\t\t\t}\n\t\t\t}\n\t\t\tattributes      1\n\t\t}\n");
    };
    // The count is printed before the elements themselves, so it must agree with the number of
    // element() calls further down.
    AppendLine(text, "~Mesh \"ground\"\n{\n\telementCount    2\n");
    AppendLine(text, "\t~ExtendedInfo\n\t{\n\t\tVersion\t1\n\t\tattributes      0\n\t}\n\t\n");
    AppendLine(text, "\t~VertexSet\n\t{\n\t\tVertexCount     %d\n\t\tattributes      %u\n", c_vertices,
               c_attributes);
    AppendLine(text, "\t\t(\"Position\" \"Normal\" \"Color\" \"TextureCoords\")\n\t\tVersion\t1\n\t\t\n");
    const char* blocks[] = {"PositionArray", "NormalArray", "ColorArray", "TextureCoords"};
    // Each attribute is a separate block in the text, so the vertices are walked four times and
    // recomputed on each pass. The case numbers below follow the order of the names in blocks.
    for (int b = 0; b < 4; ++b)
    {
        AppendLine(text, "\t\t~%s\n\t\t{\n", blocks[b]);
        for (int i = 0; i < c_vertices; ++i)
        {
            float p[3], n[3], c[4], uv[2];
            VertexOf(i, p, n, c, uv);
            // %g keeps six significant digits, which is enough for these values: a texture
            // coordinate such as 39.375 needs five, and the float 0.6 prints as plain 0.6.
            switch (b)
            {
            case 0:
                AppendLine(text, "\t\t\t%g %g %g\n", p[0], p[1], p[2]);
                break;
            case 1:
                AppendLine(text, "\t\t\t%g %g %g\n", n[0], n[1], n[2]);
                break;
            case 2:
                AppendLine(text, "\t\t\t%g %g %g %g\n", c[0], c[1], c[2], c[3]);
                break;
            default:
                AppendLine(text, "\t\t\t%g %g\n", uv[0], uv[1]);
                break;
            }
        }
        AppendLine(text, "\t\t}\n");
    }
    AppendLine(text, "\t}\n\t\n\t~ElementArray\n\t{\n");
    // Type 0 stands for the triangle list and 1 for the strips, matching elements 0 and 1 of
    // BuildMesh.
    element(0, 0, ListIndices());
    element(1, 1, StripIndices());
    AppendLine(text, "\t}\n");
    AppendLine(
        text,
        "\tVersion\t3\n\tposition        ( 0 0 0 )\n\trotation        ( 0 0 0 1 )\n\tscale           1\n");
    AppendLine(text, "\tattributes      0\n");
    // Two volume blocks follow each other with the same layout and differ just in their radius.
    for (const char* radius : {"-1", "3.4028235e37"})
        AppendLine(text,
                   "\t~BoundingVolume\n\t{\n\t\tVersion\t1\n\t\tHasBoundingVolume\ttrue\n\t\tType\t1\n"
                   "\t\tSphere Centre\t( 0 0 0 )\n\t\t\n\t\tSphere Radius\t%s\n\t}\n",
                   radius);
    AppendLine(text, "}\n");
    return text;
}

// The recording device with memory vertex sets, the factory, and the mesh written once as
// "mesh.sbin" and "mesh.stxt" in a temporary host folder.
class Files
{
public:
    // The order matters: the device must exist and be switched to memory vertex sets before
    // BuildMesh asks it for one, and the node types are registered before anything is read back.
    Files() : m_folder("mesh")
    {
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        m_device = new spTest::TestRenderDevice;
        spTest::UseMemoryVertexSets(*m_device);

        spMeshSurface* mesh = BuildMesh();
        // Room of 8,388,608 bytes for the stream, which writes into the string's own storage; the
        // string is resized again only after the serialiser is finished.
        m_binary.resize(8 << 20);
        hrBinaryMemoryOutputStream stream(m_binary.data(), static_cast<int>(m_binary.size()));
        {
            hrSerialiser s(&stream);
            mesh->Serialise(s);
            if (!s.Good())
                std::abort();
        }
        // Leaves just the bytes written, so the file, the memory stream and the reported byte
        // count all use the true length.
        m_binary.resize(static_cast<size_t>(stream.Tell()));
        delete mesh;
        // The text is made from the generator functions, so the mesh can already be gone by now.
        m_text = MeshText();
        m_folder.Write("mesh.sbin", m_binary);
        m_folder.Write("mesh.stxt", m_text);
    }
    // Undoes the setup in reverse, the device before the factory. The host folder is a member and
    // so is destroyed after this body has run.
    ~Files()
    {
        delete m_device;
        spSceneNodeFactory::Shutdown();
    }

    // Empties the device's log of calls.
    void Forget() { m_device->Take(); }

    std::string m_binary;
    std::string m_text;

private:
    benchHostFolder m_folder;
    // Owned by this object: made in the constructor and deleted in the destructor.
    spTest::TestRenderDevice* m_device;
};

// The first call does all the setup; later calls, including the one Check makes in each iteration,
// just return the same object.
Files& TheFiles()
{
    static Files s_files;
    return s_files;
}

// Takes ownership of root and deletes it through the node pointer, so a node that is not a mesh is
// freed too. The null tests come first and stop the counts from being read through a null pointer.
// Emptying the log each time keeps it from growing with the number of iterations.
void Check(benchmark::State& state, spSceneNode* root)
{
    spMeshSurface* mesh = spMeshSurfaceUtil::DynamicCastToMeshSurface(root);
    if (mesh == nullptr || mesh->GetVertexSet() == nullptr ||
        mesh->GetVertexSet()->GetVertexCount() != c_vertices || mesh->GetElementCount() != 2)
        state.SkipWithError("read failed");
    delete root;
    TheFiles().Forget();
}

void BM_BuildMesh(benchmark::State& state)
{
    // Needed before the loop because BuildMesh depends on the device that this call creates.
    TheFiles();
    for (auto _ : state)
        Check(state, BuildMesh());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * c_vertices));
}
BENCHMARK(BM_BuildMesh)->Unit(benchmark::kMillisecond);

// The lower bound for the file readers: both forms are read as raw bytes through the binary
// stream. Each iteration opens the file again, while the buffer is reused.
void BM_ReadMeshFileBytes(benchmark::State& state)
{
    const std::string& bytes = state.range(0) == 0 ? TheFiles().m_binary : TheFiles().m_text;
    const char* name = state.range(0) == 0 ? "mesh.sbin" : "mesh.stxt";
    std::vector<char> buffer(bytes.size());
    for (auto _ : state)
    {
        hrBinaryFileInputStream stream(name);
        stream.SerialiseData(buffer.data(), static_cast<int>(buffer.size()));
        if (!stream.Good())
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
// Binary (0) and text (1) file.
BENCHMARK(BM_ReadMeshFileBytes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Deserialises from the string, so no file access is timed. Comparing it with
// BM_MeshReadBinaryFile shows what reading through a file adds.
void BM_MeshReadBinary(benchmark::State& state)
{
    std::string& bytes = TheFiles().m_binary;
    for (auto _ : state)
    {
        hrBinaryMemoryInputStream stream(bytes.data(), static_cast<int>(bytes.size()));
        hrSerialiser s(&stream);
        spSceneNode* root = spInternal_CreateSceneNodeFromSerialiser(s);
        // Tested besides the counts, since a mesh can have the right counts although the
        // serialiser reported a failure. Check is still called afterwards so that the node is
        // freed.
        if (!s.Good())
            state.SkipWithError("read failed");
        Check(state, root);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * c_vertices));
}
BENCHMARK(BM_MeshReadBinary)->Unit(benchmark::kMillisecond);

// The same bytes and the same steps as the memory version, but with the file opened and read
// inside the loop.
void BM_MeshReadBinaryFile(benchmark::State& state)
{
    const std::string& bytes = TheFiles().m_binary;
    for (auto _ : state)
    {
        hrBinaryFileInputStream stream("mesh.sbin");
        hrSerialiser s(&stream);
        spSceneNode* root = spInternal_CreateSceneNodeFromSerialiser(s);
        if (!s.Good())
            state.SkipWithError("read failed");
        Check(state, root);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * c_vertices));
}
BENCHMARK(BM_MeshReadBinaryFile)->Unit(benchmark::kMillisecond);

// Times the text parser on the output of MeshText, with the file opened anew in each iteration.
// The string is used for its size alone.
void BM_MeshReadTextFile(benchmark::State& state)
{
    const std::string& bytes = TheFiles().m_text;
    for (auto _ : state)
    {
        hrTextFileInputStream stream("mesh.stxt");
        hrSerialiser s(&stream);
        spSceneNode* root = spInternal_CreateSceneNodeFromSerialiser(s);
        if (!s.Good())
            state.SkipWithError("read failed");
        Check(state, root);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * c_vertices));
}
BENCHMARK(BM_MeshReadTextFile)->Unit(benchmark::kMillisecond);

} // namespace
