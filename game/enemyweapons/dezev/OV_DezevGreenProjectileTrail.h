#pragma once
// The ribbon behind a Dezev green bolt. While the bolt flies it draws the bolt's last nine places; once
// let go it burns up from the head back to the tail over 0.75 s, its points drifting up, a smoke emitter
// (graphics event 183) and two flickering green glows at the burning point, then goes back to its pool.

#include "game/particles/OV_ScheduledObjectArchive.h"

#include "support/ML_Vector.h"
#include "support/UT_CircularArray.h"

#include <cstdint>
#include <memory>

class ovGenericInterfaceReduced_RenderStateBlock;
class ovParticleEmitterBehaviour_DezevGreenProjectileTrailBurnUp;

class ovDezevGreenProjectileTrail : public ovScheduledObject
{
public:
    static constexpr int32_t c_pointSlots = 10;
    static constexpr float c_burnDuration = 0.75f;
    static constexpr float c_never = 3.4028235e37f;
    static constexpr float c_halfWidth = 0.225f;

    // Its ribbon block on "jarragreenbolttrail" and halo block on "haloparticle", additive.
    ovDezevGreenProjectileTrail();
    ~ovDezevGreenProjectileTrail() override;

    static ovScheduledObject* CreationMethod();

    // Empty, not burning, the smoke let go.
    void Begin();
    // The newest point; the oldest dropped once nine are held.
    void AddPoint(const mlVector3D& point) { m_points.Add(point); }
    // The burn-up starting the delay from now, its smoke at the head point (none without points).
    void BeginBurnUp(float delay);
    // Back to the pool, the smoke let go.
    void End() override;
    // The time; burning, the points drift up, the smoke follows the burning point and the trail ends
    // 0.75 s in; the two flickers drawn.
    void Update() override;
    // The ribbon of the points, while burning only those behind the burning point with the two glows
    // there. Fatal without a current rendering info.
    void Render() override;

    // The point at s from the newest (0) to the oldest (1); the only point for one, the origin for none.
    mlVector3D PointAt(float s) const;

    const utCircularArray<mlVector3D>& GetPoints() const { return m_points; }
    float GetTime() const { return m_time; }
    float GetBurnUpTime() const { return m_burnUpTime; }
    bool IsBurning() const { return m_time >= m_burnUpTime; }
    float GetFlickerA() const { return m_flickerA; }
    float GetFlickerB() const { return m_flickerB; }
    ovParticleEmitterBehaviour_DezevGreenProjectileTrailBurnUp* GetBurnUp() const { return m_burnUp; }

private:
    void LetSmokeGo();

    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_ribbonBlock;
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_haloBlock;
    utCircularArray<mlVector3D> m_points{c_pointSlots};
    float m_time = 0.0f;
    float m_burnUpTime = c_never;
    float m_flickerA = 1.0f;
    float m_flickerB = 1.0f;
    ovParticleEmitterBehaviour_DezevGreenProjectileTrailBurnUp* m_burnUp = nullptr;
};
