#pragma once
// The glow that spreads over the ground under a carpet of the Queen's fire: flat squares thrown along
// the carpet's line three a step, drifting outwards and fading over 5/9 s, kept in a ring of 50. For the
// first half second they are thrown only over the part of the line the fire has reached. Pooled in the
// scheduled-object archive.

#include "game/particles/OV_ScheduledObjectArchive.h"

#include "support/ML_Vector.h"

#include <cstdint>
#include <memory>

class ovGenericInterfaceReduced_RenderStateBlock;

class ovFlameJetHuggerQueenCarpetFireGroundGlow : public ovScheduledObject
{
public:
    static constexpr int c_recordCount = 50;
    static constexpr int c_recordsPerStep = 3;
    static constexpr float c_recordLife = 0.5555556f;
    static constexpr float c_spreadTime = 0.5f;
    // A birth that no elapsed time is past by less than the record life.
    static constexpr float c_neverBorn = -3.4028235e37f;
    // Red, green and blue of every square.
    static constexpr uint32_t c_rgb = 0x5F5F5Fu;

    struct Record
    {
        mlVector3D m_position;
        mlVector3D m_velocity;
        float m_birth;
    };

    // Idle, every record unborn; its block: texture "queenfireglow", additive, depth test on, depth write
    // off.
    ovFlameJetHuggerQueenCarpetFireGroundGlow();
    ~ovFlameJetHuggerQueenCarpetFireGroundGlow() override;

    static ovScheduledObject* CreationMethod() { return new ovFlameJetHuggerQueenCarpetFireGroundGlow; }

    // Active along the segment for the duration, every record unborn.
    void Begin(const mlVector3D& from, const mlVector3D& to, float duration);
    // Moves every record; until the duration three new ones over the spread part of the segment, after
    // it the end once the last has faded.
    void Update() override;
    // A square 2 wide just above each visible record through a quad stream, fading with its age.
    void Render() override;

    // Whether the record is visible now.
    bool IsAlive(const Record& record) const { return m_elapsed - record.m_birth < c_recordLife; }
    const Record& GetRecord(int index) const { return m_records[index]; }
    float GetElapsed() const { return m_elapsed; }
    float GetSpread() const { return m_spread; }
    const mlVector3D& GetStart() const { return m_start; }
    const mlVector3D& GetEnd() const { return m_end; }
    const ovGenericInterfaceReduced_RenderStateBlock* GetStateBlock() const { return m_block.get(); }

private:
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_block;
    float m_elapsed = 0.0f;
    float m_duration = 0.0f;
    float m_spread = 0.0f;
    Record m_records[c_recordCount];
    int32_t m_next = 0;
    mlVector3D m_start{0.0f, 0.0f, 0.0f};
    mlVector3D m_end{0.0f, 0.0f, 0.0f};
};
