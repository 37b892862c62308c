// library: orv_tools_scene
// Converts a binary scene file of plain nodes into its text form: scene_text BASE reads BASE.sbin
// from the host folder and writes BASE.stxt beside it.

#include "tools/SP_SceneTextWriter.h"

#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneStreamConnection.h"

#include "support/KSW_Platform.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: scene_text BASE (reads BASE.sbin, writes BASE.stxt)\n");
        return 2;
    }
    // Files are read from the host folder, not the disc.
    g_kswUseFinalMedia = false;
    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    spSceneStreamConnection connection(argv[1], spSceneFileFormat_Binary);
    connection.Update();
    spSceneNode* root = connection.GetSceneNode();
    if (root == nullptr)
    {
        std::fprintf(stderr, "scene_text: %s.sbin could not be read\n", argv[1]);
        return 1;
    }
    kswString text;
    bool written = spSceneTextWriter::Write(*root, text);
    delete root;
    if (!written)
    {
        std::fprintf(stderr, "scene_text: %s.sbin holds nodes that are not plain nodes\n", argv[1]);
        return 1;
    }
    kswString name = kswString(argv[1]) + ".stxt";
    std::FILE* file = std::fopen(name.c_str(), "wb");
    if (file == nullptr || std::fwrite(text.data(), 1, text.size(), file) != text.size())
    {
        std::fprintf(stderr, "scene_text: %s could not be written\n", name.c_str());
        return 1;
    }
    std::fclose(file);
    spSceneNodeFactory::Shutdown();
    return 0;
}
