// The game's step time is process-wide, and many tests set a step of their own for their checks. Each
// test starts from the step time the process started with, whatever the test before it in the process
// left: a suite runs with others in one process, in any order when shuffled.
#include "game/core/OV_Game.h"

#include <gtest/gtest.h>

namespace steptimeguard
{

class StepTimeGuard final : public testing::EmptyTestEventListener
{
public:
    void OnTestStart(const testing::TestInfo&) override { ovGame::SetStepTime(m_start); }

private:
    const float m_start = ovGame::GetStepTime();
};

// Registered before the tests run, as the test binary starts.
[[maybe_unused]] const bool s_stepTimeGuard = []
{
    testing::UnitTest::GetInstance()->listeners().Append(new StepTimeGuard);
    return true;
}();

} // namespace steptimeguard
