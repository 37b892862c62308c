// library: orv_platform
// Renders the graphics model's test scene and writes the displayed picture as a PNG.
//   gs_scene [OUTPUT.png]     (default gs_scene.png)
#include "platform/host/HOST_Image.h"
#include "platform/hw/gs/GS_Display.h"
#include "platform/hw/gs/GS_Hardware.h"
#include "tools/GS_TestScene.h"

#include <cstdio>

namespace
{

gsPicture s_picture;

} // namespace

int main(int argc, char** argv)
{
    const char* path = argc > 1 ? argv[1] : "gs_scene.png";
    gsHardware::Reset();
    gsScene::Render(*gsHardware::GetInstance());
    if (!gsReadDisplayedPicture(s_picture))
    {
        std::fprintf(stderr, "gs_scene: the display shows nothing\n");
        return 1;
    }
    if (!host::WritePng(path, s_picture.width, s_picture.height, s_picture.pixels))
    {
        std::fprintf(stderr, "gs_scene: cannot write %s\n", path);
        return 1;
    }
    std::printf("gs_scene: %dx%d picture written to %s\n", s_picture.width, s_picture.height, path);
    return 0;
}
