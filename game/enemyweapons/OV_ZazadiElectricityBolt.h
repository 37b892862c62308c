#pragma once
// The Zazadi's lightning bolt, pooled in the scheduled-object archive: a bolt along a curve through
// four points with the look of its traits. Here the bolt only keeps what it was started with and ends
// at its first update; it draws nothing yet.

#include "game/particles/OV_ScheduledObjectArchive.h"

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

// The look of a bolt: two colours and three values, in the order of the constructor.
struct ovZazadiElectricityBoltTraits
{
    ovZazadiElectricityBoltTraits(const spColor& firstColour, float a, float b, float c,
                                  const spColor& secondColour)
        : m_firstColour(firstColour), m_a(a), m_b(b), m_c(c), m_secondColour(secondColour)
    {
    }

    spColor m_firstColour;
    float m_a;
    float m_b;
    float m_c;
    spColor m_secondColour;
};

class ovZazadiElectricityBolt : public ovScheduledObject
{
public:
    ovZazadiElectricityBolt() = default;
    ~ovZazadiElectricityBolt() override = default;

    // One idle bolt; the archive fills its pool with these.
    static ovScheduledObject* CreationMethod();

    // Starts the bolt along the curve through the four points.
    void Begin(const mlVector3D& p0, const mlVector3D& p1, const mlVector3D& p2, const mlVector3D& p3,
               const ovZazadiElectricityBoltTraits& traits);
    // Ends.
    void Update() override { End(); }

    const mlVector3D& GetPoint(int i) const { return m_points[i]; }
    const ovZazadiElectricityBoltTraits& GetTraits() const { return m_traits; }

private:
    mlVector3D m_points[4] = {};
    ovZazadiElectricityBoltTraits m_traits{spColor(1.0f, 1.0f, 1.0f, 1.0f), 0.0f, 0.0f, 0.0f,
                                           spColor(1.0f, 1.0f, 1.0f, 1.0f)};
};
