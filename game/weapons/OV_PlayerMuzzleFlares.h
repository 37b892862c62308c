#pragma once
// The player's muzzle flares: a small flare model drawn as camera-facing parts at the muzzle for a
// fixed time after each shot, with a short point light; the spread flare also starts a particle
// burst. The bolt flare shows flare, halo and tail; the spread flare flare and tail; the homing flare
// halo and flare, and stays where the shot left.

#include "game/weapons/OV_WeaponBase.h"

#include "support/ML_Matrix.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

#include <cstdint>

class spMeshSurface;
class spSceneNode;

// What the three flares share: the model and its named mesh surfaces, the muzzle place captured at
// each shot, the roll angle, the light and the drawing.
class ovPlayerMuzzleFlareBase : public ovMuzzleEffectBase
{
public:
    static constexpr int32_t c_maxParts = 3;

    // One part's place in the world: rows of the model's X, Y and Z axes and the muzzle position.
    enum Part : int32_t
    {
        Part_Flare = 0,
        Part_Tail = 1,
        Part_Halo = 2,
    };

    // A flare's model, its nodes and its light.
    struct Description
    {
        const char* m_model;
        const char* m_folder;
        const char* m_nodes[c_maxParts]; // by Part, null: the flare has no such part
        float m_background[4];           // light colours as alpha, red, green, blue
        float m_character[4];
    };

    // Gives the model back to the archive.
    ~ovPlayerMuzzleFlareBase() override;

    // Elapsed 0, active, the muzzle place captured, the muzzle light started.
    void Initialise(ovWeaponFireRequestBase* request) override;
    // Regulated option 1 off, and back to its preference.
    void PreRender() override;
    void PostRender() override;

    // Every mesh element of the node (when a mesh surface) and of every mesh surface below it gets
    // pixel blend 10 (AddAlpha) and texture blend 2.
    static void SetRenderDetails(spSceneNode* node);
    // The node's Render, then each child's subtree depth first in sibling order.
    static void RenderRecursive(spSceneNode* node);
    // The material colour of every element of the surface: white times the factor, alpha kept.
    static void SetSurfaceColour(spMeshSurface* surface, float factor);

    spSceneNode* GetModel() const { return m_model; }
    spMeshSurface* GetPart(Part part) const { return m_parts[part]; }
    const mlVector3D& GetPosition() const { return m_position; }
    const mlQuaternion& GetOrientation() const { return m_orientation; }
    float GetRollAngle() const { return m_rollAngle; }
    // The weapon level of the owner (0 without one).
    int32_t GetWeaponLevel() const;

    // The part's world matrix at size s for the camera's axes a1, a2 (screen) and a3 (view) and
    // position; the flare and halo turned by the angle about a3.
    mlMatrix3x4 PartMatrix(Part part, float size, float roll, const mlVector3D& a1, const mlVector3D& a2,
                           const mlVector3D& a3, const mlVector3D& cameraPosition) const;

protected:
    ovPlayerMuzzleFlareBase(ovWeaponBase* owner, float duration, const Description& description);

    // The owner's weapon node's world place (the origin and identity without a node).
    void CaptureMuzzle();
    // A new roll angle: a whole number of degrees from 0 to 359 of the game's random source.
    void DrawRollAngle();
    // Inside profiler key 29 when active: fatal without a rendering info; transform 5 saved,
    // option 0 on and 1 off, each part drawn in order at its size (parts without a node are left
    // out), then transform 5 restored and options 0 and 1 reset.
    struct PartDraw
    {
        Part m_part;
        float m_size;
        float m_roll;
        float m_colour; // below 0: the surface colours are left as they are
    };
    void DrawParts(const PartDraw* parts, int32_t count);

    spSceneNode* m_model = nullptr;
    spMeshSurface* m_parts[c_maxParts] = {};
    mlVector3D m_position = mlVector3DZero;
    mlQuaternion m_orientation = mlQuaternionIdentity;
    float m_rollAngle = 0.0f;

private:
    const Description& m_description;
};

class ovQuinBoltMuzzleFlare : public ovPlayerMuzzleFlareBase
{
public:
    // 0.1 s; "flare_bolt" in "/weapons/quinbolt/" with "flare", "tail", "halo".
    explicit ovQuinBoltMuzzleFlare(ovWeaponBase* owner);

    // Ends after the duration, then recaptures the muzzle and draws a new roll.
    void Update(float dt) override;
    void Render() override;

    // Flare size s and halo size h at t for the weapon level.
    static void Sizes(int32_t level, float t, float& s, float& h);
};

class ovQuinSpreadMuzzleFlare : public ovPlayerMuzzleFlareBase
{
public:
    // 0.1 s; "flare_spread" in "/weapons/quinspread/" with "flare", "tail".
    explicit ovQuinSpreadMuzzleFlare(ovWeaponBase* owner);

    // As the base, then the spread-muzzle burst (graphics event 28) along the muzzle's forward axis.
    void Initialise(ovWeaponFireRequestBase* request) override;
    // Ends after the duration, then recaptures the muzzle; no roll.
    void Update(float dt) override;
    void Render() override;

    // Flare size at t (raised to at least 0.3 first) for the weapon level.
    static float Size(int32_t level, float t);
};

class ovQuinHomingMuzzleFlare : public ovPlayerMuzzleFlareBase
{
public:
    // 0.3 s; "flare_homing" in "/weapons/quinhoming/" with "flare", "halo".
    explicit ovQuinHomingMuzzleFlare(ovWeaponBase* owner);
    // The same model for another weapon, lasting the given time.
    ovQuinHomingMuzzleFlare(ovWeaponBase* owner, float duration);

    // Ends after the duration and draws a new roll; the muzzle place stays where the shot left.
    void Update(float dt) override;
    void Render() override;

    // Start value a and end value b of the level.
    static void Range(int32_t level, float& a, float& b);
};

// The homing flare at the Zidoder's muzzle (0.3 s), lit by a bright muzzle light of its own.
class ovQuinZidoderMuzzleFlare : public ovQuinHomingMuzzleFlare
{
public:
    explicit ovQuinZidoderMuzzleFlare(ovWeaponBase* owner) : ovQuinHomingMuzzleFlare(owner, 0.3f) {}

    // Elapsed 0, active, the muzzle place from the owner's weapon node (not the request) and its
    // light.
    void Initialise(ovWeaponFireRequestBase* request) override;
};
