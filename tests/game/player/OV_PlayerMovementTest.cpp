// The player creature with its body from the agent's model, steered by a pad in port 0.

#include "game/player/OV_PlayerCreature.h"

#include "tests/game/support/OV_PlayerBodyFolder.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Event.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/sound/OV_OneShotSoundPlayer.h"

#include "physics/nodes/PL_CollisionNode.h"
#include "platform/lib/PAD_Pad.h"
#include "platform/host/HOST_Clock.h"
#include "shell/IL_Peripheral.h"
#include "shell/IL_Port.h"
#include "shell/OV_InputManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>

namespace
{

constexpr float c_step = 1.0f / 25.0f;
// The stick byte at rest.
constexpr uint8_t c_centre = 127;

uint8_t Byte(float value)
{
    return static_cast<uint8_t>(std::lround(value < 0.0f ? 127.0f + value * 127.0f : 127.0f + value * 128.0f));
}

class ovPlayerMovementTest : public ovTest::PlayerBodyFolder
{
protected:
    void SetUp() override
    {
        ovTest::PlayerBodyFolder::SetUp();
        ovCollisionManager::Startup();
        m_input = std::make_unique<ovInputManager>();
        m_input->Startup(ovInputManagerSymbolMapConversion_None);
        m_input->SetCommandMode(ovInputCmdMode_InGame);
        padPorts::SetModel(0, padModel::DualShock2);
        padPorts::SetConnected(0, true);
        padPorts::SetAnalog(0, true);
        for (int i = 0; i < 8; ++i)
            Read();
        ASSERT_TRUE(m_input->IsControllerConnected(0));
        ovMetaGameTransientData::SetPlayerHealth(0, 100.0f);
        m_player = std::make_unique<ovPlayerCreature>(nullptr);
        m_player->Initialise(nullptr);
        m_body = m_player->GetAnimationHandler();
        ASSERT_NE(m_body, nullptr);
    }
    void TearDown() override
    {
        if (m_player != nullptr)
            m_player->SetStatus(ovCreatureBase::StatusDead, false);
        m_player.reset();
        m_input->Shutdown();
        m_input.reset();
        ilPort::ClearRegistries();
        padPorts::Reset();
        ovCollisionManager::Shutdown();
        ovTest::PlayerBodyFolder::TearDown();
    }

    void Read()
    {
        ee::IdleWait();
        m_input->Update(c_step);
    }
    // Sticks (forward axis, turn axis) and buttons held for the steps. The pad shows a change at the
    // next blank, so the manager reads twice before each step.
    void Step(float forward, float turn, std::initializer_list<host::PadButton> held = {}, int steps = 1)
    {
        Change(m_sticks[0], Byte(forward), [](uint8_t v) { padPorts::SetStick(0, host::PadLY, v); });
        Change(m_sticks[1], Byte(turn), [](uint8_t v) { padPorts::SetStick(0, host::PadLX, v); });
        bool down[host::PadButtonCount] = {};
        for (host::PadButton button : held)
            down[button] = true;
        for (int b = 0; b < host::PadButtonCount; ++b)
            if (down[b] != m_buttons[b])
            {
                m_buttons[b] = down[b];
                padPorts::SetButton(0, static_cast<host::PadButton>(b), down[b]);
            }
        for (int i = 0; i < steps; ++i)
        {
            Read();
            Read();
            m_player->Update(c_step);
        }
    }
    template <typename Set>
    static void Change(uint8_t& held, uint8_t value, Set set)
    {
        if (held != value)
            set(value);
        held = value;
    }
    float Axis(int command) const { return m_input->GetAxis(0, command); }

    std::unique_ptr<ovInputManager> m_input;
    std::unique_ptr<ovPlayerCreature> m_player;
    uint8_t m_sticks[2] = {c_centre, c_centre};
    bool m_buttons[host::PadButtonCount] = {};
    ovPlayerAnimationHandler* m_body = nullptr;
};

TEST_F(ovPlayerMovementTest, NoHealthLeftEntersTheDeadMode)
{
    StartSounds();
    ovMetaGameTransientData::SetPlayerHealth(0, 0.0f);
    Step(-1.0f, 0.0f);
    EXPECT_EQ(m_player->GetModeNumber(), ovPlayerCreature::ModeNumber_Dead);
    EXPECT_EQ(m_player->GetPreviousModeNumber(), ovPlayerCreature::ModeNumber_Controllable);
    EXPECT_TRUE(m_body->IsDead());
    // The dead mode steers nothing.
    const mlVector3D at = m_player->GetPosition();
    Step(-1.0f, 0.0f, {}, 3);
    EXPECT_NEAR((m_player->GetPosition() - at).Magnitude(), 0.0f, 1e-6f);
    ovCreatureSystem::EnableUpdates(true);
}

TEST_F(ovPlayerMovementTest, ACutSceneStopsTheModesAndGivesTheWeaponBack)
{
    plxCollisionNode* collision = m_player->GetCollisionNodeOfBody();
    ASSERT_NE(collision, nullptr);
    EXPECT_FALSE(collision->IsDisabled());
    m_player->SetPlayerWeapon(3, 2);
    EXPECT_EQ(m_body->GetGun(), 1);

    ovEvent::TriggerEvent("CutSceneStartEvent", nullptr);
    EXPECT_EQ(m_player->GetModeNumber(), ovPlayerCreature::ModeNumber_DoNothing);
    EXPECT_EQ(m_player->GetPreviousModeNumber(), ovPlayerCreature::ModeNumber_Controllable);
    EXPECT_TRUE(collision->IsDisabled());
    EXPECT_EQ(m_player->GetInventory().GetCurrentWeaponTraits().m_type, 0);
    EXPECT_EQ(m_body->GetGun(), 4);
    // Nothing steers the player now.
    const mlVector3D at = m_player->GetPosition();
    Step(-1.0f, 0.0f);
    EXPECT_NEAR((m_player->GetPosition() - at).Magnitude(), 0.0f, 1e-6f);

    ovEvent::TriggerEvent("CutSceneOverRestartGame", nullptr);
    EXPECT_EQ(m_player->GetModeNumber(), ovPlayerCreature::ModeNumber_Controllable);
    EXPECT_EQ(m_player->GetPreviousModeNumber(), ovPlayerCreature::ModeNumber_DoNothing);
    EXPECT_FALSE(collision->IsDisabled());
    EXPECT_EQ(m_player->GetInventory().GetCurrentWeaponTraits().m_type, 3);
    EXPECT_EQ(m_player->GetInventory().GetCurrentWeaponTraits().m_level, 2);
    EXPECT_EQ(m_body->GetGun(), 1);
}

} // namespace
