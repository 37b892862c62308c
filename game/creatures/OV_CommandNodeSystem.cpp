#include "game/creatures/OV_CommandNodeSystem.h"

ovCommandNodeSystem* ovCommandNodeSystem::s_instance = nullptr;

void ovCommandNodeSystem::Startup(dkDatabase&)
{
    if (s_instance == nullptr)
        s_instance = new ovCommandNodeSystem;
}

void ovCommandNodeSystem::Shutdown()
{
    delete s_instance;
    s_instance = nullptr;
}
