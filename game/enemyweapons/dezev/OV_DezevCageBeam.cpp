#include "game/enemyweapons/dezev/OV_DezevCageBeam.h"

void ovDezevCageBeam::Begin(spSceneNode* node)
{
    ovScheduledObject::Begin();
    m_node = node;
}

void ovDezevCageBeam::Kill()
{
    End();
    m_node = nullptr;
}
