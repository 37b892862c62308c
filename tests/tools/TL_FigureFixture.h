#pragma once
// A test of the figure and level tools: the mesh fixture's scene with the animation manager started around
// each test.

#include "tests/render/scene/SP_MeshTestFixture.h"

#include "animation/BK_AnimationManager.h"

namespace tlTest
{

class FigureFixture : public spTest::MeshFixture
{
protected:
    void SetUp() override
    {
        spTest::MeshFixture::SetUp();
        bkAnimationManager::Startup();
    }
    void TearDown() override
    {
        bkAnimationManager::Shutdown();
        spTest::MeshFixture::TearDown();
    }
};

} // namespace tlTest
