/*
 * Moves control between modes: a callee remembers its caller and later makes it current again.
 */
#include "game/creatures/modes/OV_AiMode.h"

#include "game/creatures/OV_CreatureAi2.h"

#include "support/KSW_Fatal.h"

void ovAiMode::HaveBeenCalled(ovAiMode* caller)
{
    m_caller = caller;
    m_owner->SetCurrentMode(this);
}

void ovAiMode::ReturnToCaller(float dt)
{
    if (m_caller == nullptr)
        KSW_FATAL("ovAiMode::ReturnToCaller - a mode started by its creature has no caller to return to.\n");
    ovAiMode* caller = m_caller;
    Reset();
    // Comes before DoReturn, which may itself call another mode and so replace the current one.
    m_owner->SetCurrentMode(caller);
    caller->DoReturn(dt);
}
