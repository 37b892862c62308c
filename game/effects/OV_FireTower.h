#pragma once
// A column of rising, churning fire clouds standing on a point for a given life: an open cylinder of
// radius 0.5 and height 10 in three bands, its texture scrolling and its texture coordinates warped by
// lattice noise, with a soft fringe either side facing the camera. It rises in its first quarter second,
// narrows to nothing in its last second and fades over its whole life. Pooled in the scheduled-object
// archive; the device state is set in Render, the class holds no block.

#include "game/particles/OV_ScheduledObjectArchive.h"

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

class spTexture;

class ovFireTower : public ovScheduledObject
{
public:
    static constexpr int c_bands = 3;
    static constexpr int c_columns = 6;
    static constexpr int c_bandVertexCount = 2 * c_columns + 2;
    static constexpr int c_fringeVertexCount = 4;

    // Idle; the textures "explicitclouds" (in use and default) and "subtleclouds" (fringes) from the
    // texture source, null without one.
    ovFireTower();
    ~ovFireTower() override = default;

    // One idle tower; the archive fills its pool with these.
    static ovScheduledObject* CreationMethod();

    // Starts at the foot position for the life; a null texture draws "explicitclouds". Draws the scroll,
    // offset, noise drift and spread from the game's generator.
    void Begin(const mlVector3D& position, spTexture* texture, const spColor& colour, float life);
    // Ages by the game's step; ends in the step that passes the life.
    void Update() override;
    // The three bands of the column as strips of 14, then the two fringes as strips of 4 in the fringe
    // texture, additive, depth write off meanwhile. Fatal without a current rendering info.
    void Render() override;

    // At elapsed time t of a life l: the height 10·min(1, t/0.25) and the radius 0.5·(1 − o²), o the
    // time into the last second held to 0..1.
    static float HeightAt(float t);
    static float RadiusAt(float t, float life);

    float GetElapsed() const { return m_elapsed; }
    void SetElapsed(float seconds) { m_elapsed = seconds; }
    float GetLife() const { return m_life; }
    const mlVector3D& GetPosition() const { return m_position; }
    const spTexture* GetTexture() const { return m_texture; }
    const spTexture* GetDefaultTexture() const { return m_defaultTexture; }
    const spTexture* GetFringeTexture() const { return m_fringeTexture; }
    const mlVector2D& GetScrollVelocity() const { return m_scrollVelocity; }
    const mlVector2D& GetNoiseSpread() const { return m_noiseSpread; }

private:
    float m_elapsed = 0.0f;
    float m_life = 0.0f;
    mlVector3D m_position{0.0f, 0.0f, 0.0f};
    spColor m_colour{1.0f, 1.0f, 1.0f, 1.0f};
    mlVector2D m_scrollVelocity{0.0f, 0.0f};
    mlVector2D m_textureOffset{0.0f, 0.0f};
    mlVector2D m_noiseVelocity{0.0f, 0.0f};
    mlVector2D m_noiseSpread{0.0f, 0.0f};
    spTexture* m_texture = nullptr;
    spTexture* m_defaultTexture = nullptr;
    spTexture* m_fringeTexture = nullptr;
};
