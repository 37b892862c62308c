// library: orv_tools_scene
// Reading a generated scene of 10,000 plain nodes, in binary and in text form, whole and through the
// stream connection, beside two references in the same run: reading the same file's bytes plainly
// and building the same tree in memory without a file. Bytes processed are the file's bytes.

#include "bench/BENCH_HostFolder.h"

#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneStreamConnection.h"
#include "tools/SP_SceneTextWriter.h"

#include "files/HR_FileStream.h"
#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"

#include "support/KSW_Platform.h"

#include "platform/host/HOST_Settings.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

// Times several ways of getting one generated scene tree into memory. A function-local Files
// object, built on the first TheFiles() call, starts the node factory, serialises the tree in both
// forms and keeps the bytes in strings as well as in the host folder. Each benchmark calls
// TheFiles() before its timed loop, so this setup is not timed, and the reading benchmarks take
// their byte counts from those strings. Trees built or read go to Check, which tests their shape
// and deletes them, so teardown is part of the measured time.
constexpr int c_nodes = 10000;
constexpr int c_branches = 100;

// A root with 100 children of 99 children each (10,000 nodes): names, every third node placed,
// every fifth turned, spheres on the leaves.
spSceneNode* BuildTree()
{
    spSceneNode* root = new spSceneNode;
    root->SetName("level");
    // Counts the root already and stops both loops at exactly 10,000. After 99 full branches it
    // stands at 9,901, the last branch makes it 9,902, and that branch therefore gets 98 leaves
    // instead of 99.
    int made = 1;
    char name[32];
    for (int b = 0; b < c_branches && made < c_nodes; ++b)
    {
        spSceneNode* branch = new spSceneNode;
        std::snprintf(name, sizeof(name), "branch%d", b);
        branch->SetName(name);
        branch->SetParent(root, spSceneNode::c_last);
        ++made;
        for (int leaf = 0; made < c_nodes && leaf < c_nodes / c_branches - 1; ++leaf, ++made)
        {
            spSceneNode* node = new spSceneNode;
            std::snprintf(name, sizeof(name), "node%d", made);
            node->SetName(name);
            // The number tested is the one in the node's name. For example, node15 is leaf 13 of
            // branch 0, so it gets both the position (13, 0, 1.5) and a turn of 0.13.
            if (made % 3 == 0)
                node->SetPosition(mlVector3D(static_cast<float>(leaf), static_cast<float>(b), 1.5f));
            if (made % 5 == 0)
                node->SetOrientation(mlQuaternion(mlAxis_Z, static_cast<float>(leaf) * 0.01f));
            node->SetBoundingVolume(spBoundingVolume(mlVector3D(0, 0, 0), 1.0f + static_cast<float>(leaf)));
            node->SetParent(branch, spSceneNode::c_last);
        }
    }
    return root;
}

// The scene written once as "scene.sbin" and "scene.stxt" in a temporary host folder.
class Files
{
public:
    // The factory is started and the node types registered first, before a tree is built here or
    // read back by a benchmark.
    Files() : m_folder("scene")
    {
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();

        spSceneNode* tree = BuildTree();
        // Room of 4,194,304 bytes. The stream writes straight into the string's storage, so the
        // string must not be resized until writing has finished.
        m_binary.resize(4 << 20);
        hrBinaryMemoryOutputStream stream(m_binary.data(), static_cast<int>(m_binary.size()));
        {
            hrSerialiser s(&stream);
            tree->Serialise(s);
            // There is no benchmark state here to report an error to, so a failed write ends the
            // process.
            if (!s.Good())
                std::abort();
        }
        // Cut to the bytes written, because this length sizes the read buffer and gives the
        // reported byte count.
        m_binary.resize(static_cast<size_t>(stream.Tell()));
        kswString text;
        if (!spSceneTextWriter::Write(*tree, text))
            std::abort();
        m_text.assign(text.data(), text.size());
        delete tree;
        m_folder.Write("scene.sbin", m_binary);
        m_folder.Write("scene.stxt", m_text);
    }
    ~Files() { spSceneNodeFactory::Shutdown(); }

    std::string m_binary;
    std::string m_text;

private:
    benchHostFolder m_folder;
};

// Built once on first use, then shared; its destructor runs at program exit and shuts the factory
// down.
Files& TheFiles()
{
    static Files s_files;
    return s_files;
}

// Takes ownership of root. SkipWithError does not leave the function, so a tree that fails the
// test is still deleted, and deleting null does nothing.
void Check(benchmark::State& state, spSceneNode* root)
{
    if (root == nullptr || root->GetChildCount() != c_branches)
        state.SkipWithError("read failed");
    delete root;
}

void BM_BuildTree(benchmark::State& state)
{
    // Called for its effect: it brings the factory up outside the loop even when this benchmark is
    // run by itself.
    TheFiles();
    for (auto _ : state)
        Check(state, BuildTree());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * c_nodes));
}
BENCHMARK(BM_BuildTree)->Unit(benchmark::kMillisecond);

// Both forms go through the binary stream, so the text is moved as raw bytes without parsing.
// Opening the stream is timed on each iteration; allocating the buffer is not.
void BM_ReadFileBytes(benchmark::State& state)
{
    const std::string& bytes = state.range(0) == 0 ? TheFiles().m_binary : TheFiles().m_text;
    const char* name = state.range(0) == 0 ? "scene.sbin" : "scene.stxt";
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
BENCHMARK(BM_ReadFileBytes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Reads from the string, which keeps file access out of the loop. A new stream and serialiser per
// iteration start again at the first byte.
void BM_SceneReadBinaryMemory(benchmark::State& state)
{
    std::string& bytes = TheFiles().m_binary;
    for (auto _ : state)
    {
        hrBinaryMemoryInputStream stream(bytes.data(), static_cast<int>(bytes.size()));
        hrSerialiser s(&stream);
        Check(state, spInternal_CreateSceneNodeFromSerialiser(s));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * c_nodes));
}
BENCHMARK(BM_SceneReadBinaryMemory)->Unit(benchmark::kMillisecond);

// Opening the file and parsing it are both timed; the string here supplies just the byte count.
void BM_SceneReadTextFile(benchmark::State& state)
{
    const std::string& bytes = TheFiles().m_text;
    for (auto _ : state)
    {
        hrTextFileInputStream stream("scene.stxt");
        hrSerialiser s(&stream);
        Check(state, spInternal_CreateSceneNodeFromSerialiser(s));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * c_nodes));
}
BENCHMARK(BM_SceneReadTextFile)->Unit(benchmark::kMillisecond);

// The connection is given the bare name and a format instead of a full file name. Update has to
// come before GetSceneNode, and Check deletes the returned node while the connection is still in
// scope.
void BM_SceneStreamConnection(benchmark::State& state)
{
    spSceneFileFormat format = state.range(0) == 0 ? spSceneFileFormat_Binary : spSceneFileFormat_Text;
    const std::string& bytes = state.range(0) == 0 ? TheFiles().m_binary : TheFiles().m_text;
    for (auto _ : state)
    {
        spSceneStreamConnection connection("scene", format);
        connection.Update();
        Check(state, connection.GetSceneNode());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * c_nodes));
}
// Binary (0) and text (1) file.
BENCHMARK(BM_SceneStreamConnection)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
