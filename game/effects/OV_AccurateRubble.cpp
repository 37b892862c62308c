/*
 * Throws pooled rigid figures about and moves them until they grow too old. The two spawners at
 * the end take a free object from its archive, begin and place it, and pass over it when the pool
 * has none. Tiles and rocks are pushed once as they spawn; lift tiles are held first and get their
 * push after the hold. Each object's Update adds the game's step to its clock, then ends the
 * object or moves its figure.
 */
#include "game/effects/OV_AccurateRubble.h"

#include "game/core/OV_Game.h"

#include "shell/SH_Random.h"

namespace
{

// A fresh unit draw of the game's random source; 0 without one.
float RubbleDraw()
{
    shRandom* random = shRandom::GetInstance();
    return random != nullptr ? random->GetFloat(0.0f, 1.0f) : 0.0f;
}

// (−1 + 2r, ...) scaled by the spread, drawn for z, y, x.
mlVector3D RubbleJitter(float low, float range)
{
    // Three statements settle the order of the draws, which constructor arguments would leave
    // open. A low of −0.25 with a range of 0.5 gives each component −0.25 to 0.25.
    const float z = low + range * RubbleDraw();
    const float y = low + range * RubbleDraw();
    const float x = low + range * RubbleDraw();
    return mlVector3D(x, y, z);
}

void PlaceRubbleFigure(ovDynamicFigureSimulation& figure, const mlVector3D& position)
{
    figure.Initialise();
    figure.SetPosition(position);
    figure.SetOrientation(mlQuaternion(1.0f, 0.0f, 0.0f, 0.0f));
    figure.SetAirResistance(0.5f);
    figure.SetAngularAirResistance(0.01f);
}

} // namespace

ovAccurateRubbleTile::ovAccurateRubbleTile()
{
    m_figure.AddCorner(mlVector3D(-c_halfSide, -c_halfSide, 0.0f));
    m_figure.AddCorner(mlVector3D(c_halfSide, -c_halfSide, 0.0f));
    m_figure.AddCorner(mlVector3D(c_halfSide, c_halfSide, 0.0f));
    m_figure.AddCorner(mlVector3D(-c_halfSide, c_halfSide, 0.0f));
}

ovScheduledObject* ovAccurateRubbleTile::CreationMethod()
{
    return new ovAccurateRubbleTile;
}

void ovAccurateRubbleTile::Update()
{
    m_age += ovGame::GetStepTime();
    // The age is not reset here, so whoever takes a tile from the pool must zero it; a stale age
    // above 5 would end the tile on its first step.
    if (m_age > c_life)
        End();
    else
        m_figure.Update();
}

ovAccurateRubbleRock::ovAccurateRubbleRock()
{
    m_figure.AddCorner(mlVector3DZero);
}

ovScheduledObject* ovAccurateRubbleRock::CreationMethod()
{
    return new ovAccurateRubbleRock;
}

void ovAccurateRubbleRock::Update()
{
    m_age += ovGame::GetStepTime();
    if (m_age > c_life)
        End();
    else
        m_figure.Update();
}

// The base constructor has already given m_figure its corners at 0.2; c_halfSide here is this
// class's 0.3, so the square that moves is 0.6 wide.
ovAccurateRubbleLiftTile::ovAccurateRubbleLiftTile()
{
    m_liftFigure.AddCorner(mlVector3D(-c_halfSide, -c_halfSide, 0.0f));
    m_liftFigure.AddCorner(mlVector3D(c_halfSide, -c_halfSide, 0.0f));
    m_liftFigure.AddCorner(mlVector3D(c_halfSide, c_halfSide, 0.0f));
    m_liftFigure.AddCorner(mlVector3D(-c_halfSide, c_halfSide, 0.0f));
    for (mlVector3D& anchor : m_anchors)
        anchor = mlVector3DZero;
}

ovScheduledObject* ovAccurateRubbleLiftTile::CreationMethod()
{
    return new ovAccurateRubbleLiftTile;
}

void ovAccurateRubbleLiftTile::Begin(const mlVector3D& position, const mlQuaternion& orientation,
                                     const mlVector3D& liftCentre)
{
    ovScheduledObject::Begin();
    m_figure.Initialise();
    m_figure.SetPosition(position);
    m_figure.SetOrientation(orientation);
    m_figure.SetAirResistance(0.5f);
    m_figure.SetAngularAirResistance(0.01f);
    m_liftFigure.Initialise();
    m_liftFigure.SetPosition(position + mlVector3D(0.0f, 0.0f, 0.1f));
    m_liftFigure.SetOrientation(orientation);
    m_liftFigure.SetAirResistance(0.25f);
    m_liftFigure.SetAngularAirResistance(0.2f);
    // Weightless and without rebound while held. Update changes both after the hold, so a reused
    // tile needs them set again.
    m_liftFigure.SetAccelerationDueToGravity(0.0f);
    m_liftFigure.SetRebound(0.0f);
    m_time = 0.0f;
    for (int k = 0; k < c_cornerCount; ++k)
    {
        m_attached[k] = true;
        m_anchors[k] = m_liftFigure.CalculateCornerPositionInWorldSpace(k);
        m_pull[k] = 0.5f + 0.5f * RubbleDraw();
    }
    m_liftCentre = liftCentre;
    m_launched = false;
}

void ovAccurateRubbleLiftTile::Update()
{
    m_time += ovGame::GetStepTime();
    if (m_time > c_life)
    {
        End();
        return;
    }
    plPhysics& body = m_liftFigure.GetBody();
    if (m_time <= c_holdTime)
    {
        mlVector3D d = body.GetPosition() - m_liftCentre;
        d.Normalise();
        mlVector3D u = mlVectorZ + d * (0.5f + RubbleDraw());
        u.Normalise();
        int first = -1;
        int attachedCount = 0;
        for (int k = 0; k < c_cornerCount; ++k)
        {
            if (m_attached[k])
            {
                if (first < 0)
                    first = k;
                ++attachedCount;
                // The corner is counted before its draw, so one let go now still holds for this
                // step. The chance is per step: after 46 steps a corner is about as likely to hold
                // as not.
                m_attached[k] = RubbleDraw() < c_stayAttachedChance;
            }
            else
            {
                body.ApplyForceAt(u * (3.0f * m_pull[k] * body.GetMass()),
                                  m_liftFigure.CalculateCornerPositionInWorldSpace(k));
            }
        }
        m_liftFigure.Update();
        // With two or more corners counted the tile turns about the first of them: if that corner
        // drifted 0.05 up from its anchor, the body moves 0.05 down. The count also keeps the
        // index from being −1 here.
        if (attachedCount >= 2)
            body.SetPosition(body.GetPosition() -
                             (m_liftFigure.CalculateCornerPositionInWorldSpace(first) - m_anchors[first]));
        else
            m_liftFigure.SetAngularAirResistance(0.05f);
        return;
    }
    if (!m_launched)
    {
        // The throw leads away from a point 2 above the centre and is flattened after normalising,
        // so (0.6, 0, 0.8) becomes (0.6, 0, 0.2).
        mlVector3D e = body.GetPosition() - (m_liftCentre + mlVector3D(0.0f, 0.0f, 2.0f));
        e.Normalise();
        e.z *= 0.25f;
        const float strength = 20.0f + 20.0f * RubbleDraw();
        const mlVector3D offset = RubbleJitter(-0.25f, 0.5f);
        body.ApplyForceAt(e * strength, body.GetPosition() + offset);
        body.Integrate(1.0f);
        m_launched = true;
    }
    m_liftFigure.SetAccelerationDueToGravity(-9.8f);
    m_liftFigure.SetAirResistance(0.0f);
    m_liftFigure.SetAngularAirResistance(0.01f);
    m_liftFigure.SetRebound(0.25f);
    m_liftFigure.Update();
}

void ovUpwardsRubbleExplosion(const mlVector3D& position)
{
    const mlVector3D& c = position;
    for (int j = 0; j < 3; ++j)
    {
        for (int i = 0; i < 3; ++i)
        {
            // i − 2 runs from −2 to 0, so the grid lies 0.8, 0.4 and 0 beyond the position on each
            // axis, at height 0.
            const mlVector3D o(c.x - 0.4f * static_cast<float>(i - 2), c.y - 0.4f * static_cast<float>(j - 2), 0.0f);
            const mlVector3D d = c - o;
            const float length = d.Magnitude();
            mlVector3D push = c;
            float k = 2.125f;
            if (length > 0.00001f)
            {
                // The push lands at most 0.5 from the tile's middle towards the blast and weakens
                // with distance: with the blast at height 0, a tile 0.57 away gets a factor of
                // 1.77 and one 1.13 away the floor of 1.5. A length near 0 skips this, as it is
                // divided by.
                push = o + d * ((length < 0.5f ? length : 0.5f) / length);
                k = 1.0f / length;
                k = k < 1.5f ? 1.5f : (k > 2.125f ? 2.125f : k);
            }
            auto* tile = ovScheduledObjectArchive_FindFreeObject<ovAccurateRubbleTile>();
            if (tile == nullptr)
                continue;
            tile->Begin();
            PlaceRubbleFigure(tile->GetFigure(), o);
            const float strength = 2.0f + 4.0f * RubbleDraw();
            const mlVector3D force = (mlVectorZ + RubbleJitter(-0.1f, 0.2f)) * (k * strength);
            plPhysics& body = tile->GetFigure().GetBody();
            body.ApplyForceAt(force, push);
            body.Integrate(1.0f);
            tile->SetAge(0.0f);
        }
    }
    for (int n = 0; n < 20; ++n)
    {
        auto* rock = ovScheduledObjectArchive_FindFreeObject<ovAccurateRubbleRock>();
        if (rock == nullptr)
            continue;
        rock->Begin();
        PlaceRubbleFigure(rock->GetFigure(), c);
        const float strength = 6.0f + 6.0f * RubbleDraw();
        mlVector3D direction = mlVectorZ + RubbleJitter(-1.0f, 2.0f);
        direction.Normalise();
        plPhysics& body = rock->GetFigure().GetBody();
        body.ApplyForce(direction * strength);
        body.Integrate(1.0f);
        rock->SetAge(0.0f);
    }
}

void ovStartRubbleLift(const mlVector3D& position)
{
    for (int i = 0; i < 20; ++i)
    {
        for (int j = 0; j < 20; ++j)
        {
            if (!(RubbleDraw() < 0.35f))
                continue;
            const int dj = 10 - j;
            const int di = 10 - i;
            // Squared distance in cells, blurred by up to 15 either way to fray the ring's edges:
            // a cell at 20 gets in when the blur exceeds 5, a third of the time, and one at 10
            // never does.
            const float d = static_cast<float>(dj * dj + di * di) + (-15.0f + 30.0f * RubbleDraw());
            if (!(d > 25.0f && d < 100.0f))
                continue;
            auto* tile = ovScheduledObjectArchive_FindFreeObject<ovAccurateRubbleLiftTile>();
            if (tile == nullptr)
                continue;
            const mlVector3D place(position.x - 0.8f * static_cast<float>(j - 10),
                                   position.y - 0.8f * static_cast<float>(i - 10), 0.0f);
            tile->Begin(place, mlQuaternionIdentity, place);
        }
    }
}
