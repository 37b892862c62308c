#pragma once
// Flat ground for the commands that keep a body on the height maps: the collision manager and scene
// started with one database whose ground lies at a set height everywhere (and, for effects that lie on
// it, ground that also faces up).

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneDatabase.h"

namespace ovTest
{

class FlatGround : public plCollisionSceneDatabase
{
public:
    using plCollisionSceneDatabase::plCollisionSceneDatabase;

    bool GetHeightAboveGround(plHeightMapResult& result, const mlVector3D& position, long) override
    {
        result.m_height = position.z - m_height;
        return true;
    }
    bool HasHeightTest() const override { return true; }

    float m_height = 0.0f;
};

// The flat ground facing up: its queries give the normal too.
class UpFacingGround : public FlatGround
{
public:
    using FlatGround::FlatGround;
    bool GetHeightAboveGround(plHeightMapResult& result, const mlVector3D& position, long hint) override
    {
        FlatGround::GetHeightAboveGround(result, position, hint);
        result.m_normal = mlVector3D(0.0f, 0.0f, 1.0f);
        return true;
    }
};

// The scene with the ground while it lives; the scene owns the database.
class GroundScene
{
public:
    explicit GroundScene(float height = 0.0f)
    {
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        m_ground = new FlatGround(plCollisionManager::CreateMaterial("ground"));
        m_ground->m_height = height;
        plCollisionScene::RegisterDatabase(m_ground);
    }
    ~GroundScene()
    {
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
    }
    GroundScene(const GroundScene&) = delete;
    GroundScene& operator=(const GroundScene&) = delete;

    FlatGround* m_ground;
};

} // namespace ovTest
