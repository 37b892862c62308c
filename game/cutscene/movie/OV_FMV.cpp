#include "game/cutscene/movie/OV_FMV.h"

#include "game/cutscene/movie/SP_Mpeg.h"

#include "shell/OV_InputManager.h"
#include "support/UT_RegionAndBroadcast.h"
#include "support/KSW_Fatal.h"

spmpeg* ovFMV::s_player = nullptr;
ovInputManager* ovFMV::s_inputManager = nullptr;

void ovFMV::Startup()
{
    s_inputManager = new ovInputManager;
    s_inputManager->Startup(ovInputManagerSymbolMapConversion_None);
    s_inputManager->SetCommandMode(ovInputCmdMode_FrontEnd);

    spmpegScreenDimensions dimensions;
    switch (utRegionAndBroadcast::GetBroadcastStandard())
    {
    case 0:
        spmpeg::SetVideoMode(2);
        dimensions = {640, 512, 0, 8};
        break;
    case 1:
        spmpeg::SetVideoMode(3);
        dimensions = {640, 528, 0, 8};
        break;
    default:
        KSW_FATAL("ovFMV::Startup() -- Invalid broadcast standard");
    }
    spmpeg::SetScreenDimensions(dimensions);
    spmpeg::CreatePlayer(s_player);
}

void ovFMV::Play(const char* fileName)
{
    const kswString name(fileName);
    spmpeg::fmvFile(name);
    s_player->play(CallBack);
}

void ovFMV::Shutdown()
{
    spmpeg::DeletePlayer(s_player);
    s_player = nullptr;
    s_inputManager->Shutdown();
    delete s_inputManager;
    s_inputManager = nullptr;
}

void ovFMV::CallBack(bool& skip)
{
    s_inputManager->Update(0.0f);
    if (s_inputManager->WasPressed(-1, c_skipCommand))
        skip = true;
}
