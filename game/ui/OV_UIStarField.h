#pragma once
// The starry sky behind the pre-game globe: eight spheres of tiny triangles around the viewer, each
// turning at its own speed, and now and then a comet streaking across them. Hung under the 3D
// manager's star root, which is drawn through the star camera. Every step is per frame, not per second.

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

class spSceneNode;
class spTexture;
class spxEffectGroup;
class spxSpriteCylinder;

extern const char* const c_ovUIStarField_CometTextureName;
// The grey of each sphere's stars, sphere 0 first.
extern const spColor c_ovUIStarField_StarColour[8];

class ovUIStarField
{
public:
    static constexpr uint32_t c_sphereCount = 8;
    static constexpr uint32_t c_starsPerSphere = 2000;
    static constexpr float c_radius = 70.0f;
    static constexpr float c_starSize = 0.2f;
    // 0.025 degree, divided by the sphere's number + 1.
    static constexpr float c_turnPerFrame = 0.0004363323f;
    // A comet is over once it has travelled twice the radius.
    static constexpr float c_cometRange = 140.0f;
    // End points drawn for one comet at most; the last one is kept.
    static constexpr int c_maxCometDraws = 64;

    // Creates the instance under the parent (its last child, hidden), starts the effect manager,
    // builds the stars and the finished comet. Fatal when already started.
    static void Startup(spSceneNode* parent);
    // Deletes the comet, the stars and the instance. Fatal when not started.
    static void Shutdown();
    // Fatal "ovUIStarField::GetInstance() -- No instance exists" without an instance.
    static ovUIStarField* GetInstance();
    static bool IsStarted() { return s_instance != nullptr; }

    // Shows or hides the stars and the comet together.
    void Visible(bool visible);
    // Turns the spheres and moves the comet; dt is not used.
    void Update(float dt);
    // Starts a new comet from the upper quarter of the sky into the lower one, also while one flies.
    void DisplayComet();

    // One mesh of count separate triangles facing the centre at the radius, all of the colour,
    // additive and optimised.
    static spSceneNode* CreateStarSphere(uint32_t count, float radius, float size, const spColor& colour);

    spSceneNode* GetFieldRoot() const { return m_fieldRoot; }
    spSceneNode* GetSphere(uint32_t index) const { return m_spheres[index]; }
    float GetAngle(uint32_t index) const { return m_angles[index]; }
    spxEffectGroup* GetCometGroup() const { return m_cometGroup; }
    spxSpriteCylinder* GetComet() const { return m_comet; }
    bool CometFinished() const;
    const mlVector3D& GetCometVelocity() const { return m_cometVelocity; }
    const mlVector3D& GetCometTravel() const { return m_cometTravel; }

private:
    explicit ovUIStarField(spSceneNode* parent);
    ~ovUIStarField();
    ovUIStarField(const ovUIStarField&) = delete;
    ovUIStarField& operator=(const ovUIStarField&) = delete;

    void CreateStars();
    void DestroyStars();

    spSceneNode* m_parent;
    uint32_t m_sphereCount = c_sphereCount;
    uint32_t m_starsPerSphere = c_starsPerSphere;
    float m_radius = c_radius;
    spSceneNode* m_spheres[c_sphereCount] = {};
    spTexture* m_cometTexture = nullptr;
    spxEffectGroup* m_cometGroup = nullptr;
    spxSpriteCylinder* m_comet = nullptr;
    mlVector3D m_cometVelocity{0.0f, 0.0f, 0.0f};
    mlVector3D m_cometTravel{0.0f, 0.0f, 0.0f};
    spSceneNode* m_fieldRoot = nullptr;
    float m_angles[c_sphereCount] = {};

    static ovUIStarField* s_instance;
};
