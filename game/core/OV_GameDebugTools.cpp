#include "game/core/OV_GameDebugTools.h"

#include "game/shell/UT_DebugControlsDisplay.h"

ovGameDebugTools::ovGameDebugTools(spSceneNode&) {}

ovGameDebugTools::~ovGameDebugTools()
{
    delete m_controlsDisplay;
    m_controlsDisplay = nullptr;
}

void ovGameDebugTools::InitialiseData()
{
    if (m_controlsDisplay != nullptr)
        m_controlsDisplay->InitialiseData();
}
