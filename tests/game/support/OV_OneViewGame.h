#pragma once
// A game with one view over its own scene, as the in-game start-up leaves it: ovGame::s_instance
// while it lives, view 0's camera hung under the scene.

#include "game/core/OV_Game.h"
#include "game/core/OV_View.h"

#include "render/scene/SP_Scene.h"

namespace ovTest
{

class OneViewGame : public ovGame
{
public:
    OneViewGame()
    {
        m_scene = new spScene;
        m_views[0] = new ovView(m_scene, nullptr);
        m_viewCount = 1;
    }
    ~OneViewGame() override
    {
        delete m_views[0];
        m_views[0] = nullptr;
        delete m_scene;
        m_scene = nullptr;
    }
    spScene& Scene() { return *m_scene; }
    ovCamera& Camera() { return *m_views[0]->GetCamera(); }
};

} // namespace ovTest
