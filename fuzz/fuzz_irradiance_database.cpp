// library: orv_game
// Arbitrary bytes as a sub-level's "IrradianceDatabase" scene file, binary in memory and text from the
// host folder: a read must end in a failed load at worst, never in a crash, a read outside the data,
// a hang or an allocation the data does not justify. Whatever database and light set were read are
// looked up at points inside, on the edges of and far outside any grid.

#include "fuzz/FUZZ_Harness.h"
#include "fuzz/FUZZ_SceneNodes.h"

#include "game/core/OV_Game.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/materials/OV_DynamicLightingControl.h"
#include "game/particles/OV_SceneNodeUtil.h"
#include "game/materials/OV_IrradianceDatabase.h"
#include "game/materials/OV_StationaryPointLightSource.h"

#include "files/HR_FileStream.h"
#include "files/HR_MemoryStream.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace
{

void LookUp(spSceneNode* root)
{
    if (root == nullptr)
        return;
    const float far = std::numeric_limits<float>::max();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const mlVector3D points[] = {{0.0f, 0.0f, 0.0f}, {1.0f, -2.0f, 3.0f}, {-1000.0f, 1000.0f, 50.0f},
                                 {far, -far, far},   {nan, 0.0f, nan},    {1e-30f, 1e30f, -1e30f}};
    if (ovIrradianceDatabase* database = ovFindFirstNodeOfType<ovIrradianceDatabase>(*root))
        for (const mlVector3D& p : points)
            (void)database->CalculateValueAt(p);
    if (ovStationaryPointLightSourceSet* set = ovFindFirstNodeOfType<ovStationaryPointLightSourceSet>(*root))
    {
        set->Update();
        for (const mlVector3D& p : points)
            (void)set->CalculateIncomingLight(p);
    }
    delete root;
}

void Setup()
{
    fuzz::HostFolder::Make("irradiance-database");
    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    ovStartupIrradianceDatabase();
    ovTransientOptions::SetGameContext(ovGameContext_InGame);
    ovGame::SetStepTime(1.0f / 30.0f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_ready = (Setup(), true);
    (void)s_ready;
    fuzz::HostFolder::Write("IrradianceDatabase.stxt", data, size);
    {
        // A block of exactly the data's size, so any read past its end is caught.
        void* block = std::malloc(size);
        if (size > 0)
            std::memcpy(block, data, size);
        hrBinaryMemoryInputStream binary(block, static_cast<int>(size));
        LookUp(fuzz::ReadSceneTree(binary));
        std::free(block);

        hrTextFileInputStream text("IrradianceDatabase.stxt");
        LookUp(fuzz::ReadSceneTree(text));
    }
    return 0;
}
