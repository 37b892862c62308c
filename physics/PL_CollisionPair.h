#pragma once
// Two entities that may touch. A test runs the narrow phase over their model paths and responds to
// each contact: interpenetrating entities are pushed apart by mass, both get a rebound impulse with
// friction, and each gets an event. Pairs live in the collision manager's pool (own pair lists) or
// are made on the stack by the broad phase for one test.

class plCollisionEntity;
struct plCollisionTestResult;

class plCollisionPair
{
public:
    static constexpr float c_timerWrap = 3600.0f;

    // No entities, no links.
    plCollisionPair();

    // Recomputes the inverse closing speed (3600 when neither entity can move) and, with the manager's
    // own pair lists, the next test time.
    void RefreshMaxVelocities();
    // True when the pair produced a normalising contact whose push-outs were gathered into the
    // entities' normalisation accumulators for the manager's next pass.
    bool Test();
    // The narrow-phase loop; true when a contact was processed.
    bool TestGeometry();
    // The response to one contact.
    void ProcessCollision(const plCollisionTestResult& result);

    bool HasCollided() const { return m_hasCollided; }
    void SetCollided(bool collided) { m_hasCollided = collided; }

    plCollisionEntity* m_entityA; // the lower material index (own pair lists)
    plCollisionEntity* m_entityB;
    plCollisionPair* m_prev; // links of a material pair list (kswLinkList)
    plCollisionPair* m_next;
    float m_nextTestTime; // pair timer value of the next test (own pair lists)
    float m_inverseClosingSpeed;
    int m_earlyOutState; // kept for the test case between steps
    bool m_hasCollided;  // the last test found a contact

    // Advanced by the collision manager: the step length, the pair timer (wrapping at 3600 seconds)
    // and the timer value at the end of the step.
    static float s_timeStep;
    static float s_timer;
    static float s_endOfFrameTime;
    // The collided flag of the pair under test as it stood before the test.
    static bool s_realHasCollided;
};
