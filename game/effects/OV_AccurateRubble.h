#pragma once
// Rubble thrown about by explosions and lifts: pooled scheduled objects that each run a rigid figure for
// a few seconds and draw nothing. Tiles are flat squares and rocks points, thrown up together by
// ovUpwardsRubbleExplosion; lift tiles are held at their corners, let go one by one, then flung away.

#include "game/effects/OV_DynamicFigureSimulation.h"
#include "game/particles/OV_ScheduledObjectArchive.h"

#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

#include <cstdint>

class ovAccurateRubbleTile : public ovScheduledObject
{
public:
    static constexpr float c_halfSide = 0.2f;
    static constexpr float c_life = 5.0f;

    ovAccurateRubbleTile();
    ~ovAccurateRubbleTile() override = default;

    static ovScheduledObject* CreationMethod();

    // Ages by the step and moves the figure; ends once older than five seconds.
    void Update() override;
    void Render() override {}

    ovDynamicFigureSimulation& GetFigure() { return m_figure; }
    const ovDynamicFigureSimulation& GetFigure() const { return m_figure; }
    float GetAge() const { return m_age; }
    void SetAge(float age) { m_age = age; }

protected:
    ovDynamicFigureSimulation m_figure;
    float m_age = 0.0f;
};

class ovAccurateRubbleRock : public ovScheduledObject
{
public:
    static constexpr float c_life = 5.0f;

    ovAccurateRubbleRock();
    ~ovAccurateRubbleRock() override = default;

    static ovScheduledObject* CreationMethod();

    void Update() override;
    void Render() override {}

    ovDynamicFigureSimulation& GetFigure() { return m_figure; }
    const ovDynamicFigureSimulation& GetFigure() const { return m_figure; }
    float GetAge() const { return m_age; }
    void SetAge(float age) { m_age = age; }

private:
    ovDynamicFigureSimulation m_figure;
    float m_age = 0.0f;
};

class ovAccurateRubbleLiftTile : public ovAccurateRubbleTile
{
public:
    static constexpr int c_cornerCount = 4;
    static constexpr float c_halfSide = 0.3f;
    static constexpr float c_holdTime = 4.5f;
    static constexpr float c_life = 20.0f;
    static constexpr float c_stayAttachedChance = 0.985f;

    ovAccurateRubbleLiftTile();
    ~ovAccurateRubbleLiftTile() override = default;

    static ovScheduledObject* CreationMethod();

    // Raised 0.1 above the position with the orientation, every corner held at where it is now.
    void Begin(const mlVector3D& position, const mlQuaternion& orientation, const mlVector3D& liftCentre);
    // Held and pulled at its loose corners for 4.5 s, then flung once and left to fall; ends after 20 s.
    void Update() override;

    ovDynamicFigureSimulation& GetLiftFigure() { return m_liftFigure; }
    const ovDynamicFigureSimulation& GetLiftFigure() const { return m_liftFigure; }
    float GetTime() const { return m_time; }
    void SetTime(float time) { m_time = time; }
    bool IsAttached(int corner) const { return m_attached[corner]; }
    void SetAttached(int corner, bool attached) { m_attached[corner] = attached; }
    float GetPull(int corner) const { return m_pull[corner]; }
    const mlVector3D& GetAnchor(int corner) const { return m_anchors[corner]; }
    const mlVector3D& GetLiftCentre() const { return m_liftCentre; }
    bool HasLaunched() const { return m_launched; }

private:
    ovDynamicFigureSimulation m_liftFigure;
    float m_time = 0.0f;
    bool m_attached[c_cornerCount] = {false, false, false, false};
    float m_pull[c_cornerCount] = {0.0f, 0.0f, 0.0f, 0.0f};
    mlVector3D m_anchors[c_cornerCount];
    mlVector3D m_liftCentre{0.0f, 0.0f, 0.0f};
    bool m_launched = false;
};

// Nine tiles on a 3 × 3 grid from the position and twenty rocks from the position itself, thrown
// upwards; fewer when their pools run short.
void ovUpwardsRubbleExplosion(const mlVector3D& position);

// A ragged ring of lift tiles on the ground 4 to 8 units about the position (cells 0.8 apart, about a
// third of them taken); a busy pool skips a tile.
void ovStartRubbleLift(const mlVector3D& position);
