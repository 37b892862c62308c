#pragma once
// The tall Zivuvod brother's body, 1.15 times his model: two single-gun attacks and a spray of five,
// a fast heavy run, and ambushes that alternate a move out with its mirror back.

#include "game/bosses/zivuvod/OV_ActorZivuvodBrother.h"
#include "game/core/OV_TypeInfo.h"

class ovAmbushBase;

class ovActorZivuvodTall : public ovActorZivuvodBrother
{
public:
    OV_TYPE_RECORD(ovActorZivuvodTall)
    const ovTypeInfo* GetTypeInfo() const override { return &c_typeInfo; }

    static constexpr float c_scale = 1.15f;
    static const ovZivuvodBrotherValues c_values;

    ovActorZivuvodTall();
    ~ovActorZivuvodTall() override = default;

    static ovActorBase* Make() { return new ovActorZivuvodTall; }

    // Also forgets a pending move back and scales the body 1.15.
    void Initialise(const mlVector3D& position, const mlQuaternion& orientation, ovCreatureBase* creature) override;

    // When ready: every second call the move back remembered by the call before; otherwise a tumble or
    // a leap (one draw) to the side, remembering its mirror (a tumble back turns first).
    void StartAmbush(bool left) override;

    bool IsAmbushPhase() const { return m_ambushPhase; }
    ovAmbushBase* GetBackMove() const { return m_backMove; }

private:
    bool m_ambushPhase = false;
    ovAmbushBase* m_backMove = nullptr;
};
