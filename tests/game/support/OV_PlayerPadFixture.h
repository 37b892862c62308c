#pragma once
// Test support of the player creature in play: its body from the agent's model (PlayerBodyFolder), a
// pad in port 0 read by an input manager in game mode, the sounds, and a player creature spawned with
// full health. Step holds sticks and buttons for steps of the player; m_weapons holds the recording
// weapons a test starts (the player gives them back first).

#include "tests/game/support/OV_PlayerBodyFolder.h"
#include "tests/game/support/OV_TestWeapons.h"

#include "game/player/OV_PlayerCreature.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Event.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/sound/OV_OneShotSoundPlayer.h"

#include "physics/nodes/PL_CollisionNode.h"
#include "render/scene/SP_SceneNode.h"
#include "support/ML_Transform.h"
#include "platform/lib/PAD_Pad.h"
#include "platform/host/HOST_Clock.h"
#include "shell/IL_Peripheral.h"
#include "shell/IL_Port.h"
#include "shell/OV_InputConfig.h"
#include "shell/OV_InputManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>

namespace ovTest
{

inline constexpr float c_padStep = 1.0f / 25.0f;
// The stick byte at rest.
inline constexpr uint8_t c_stickCentre = 127;

inline uint8_t StickByte(float value)
{
    return static_cast<uint8_t>(std::lround(value < 0.0f ? 127.0f + value * 127.0f : 127.0f + value * 128.0f));
}

class PlayerPadFixture : public PlayerBodyFolder
{
protected:
    void SetUp() override
    {
        PlayerBodyFolder::SetUp();
        ovCollisionManager::Startup();
        // The command table the game shell fills at start-up: without it no command has a part.
        ovInputConfigUtil::InitConfigMaps();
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
        // Footsteps and the death cry are played.
        StartSounds();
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
        m_weapons.Stop();
        m_input->Shutdown();
        m_input.reset();
        ilPort::ClearRegistries();
        padPorts::Reset();
        ovCollisionManager::Shutdown();
        PlayerBodyFolder::TearDown();
    }

    void Read()
    {
        ee::IdleWait();
        m_input->Update(c_padStep);
    }
    // Buttons held with a pressure (the D-pad's pressures are axes), as Step holds them.
    void Press(host::PadButton button, float pressure)
    {
        m_buttons[button] = pressure > 0.0f;
        padPorts::SetButton(0, button, pressure > 0.0f, static_cast<uint8_t>(std::lround(pressure * 255.0f)));
    }
    // Sticks (forward axis, turn axis) and buttons held for the steps. The pad shows a change at the
    // next blank, so the manager reads twice before each step.
    void Step(float forward, float turn, std::initializer_list<host::PadButton> held = {}, int steps = 1)
    {
        Change(m_sticks[0], StickByte(forward), [](uint8_t v) { padPorts::SetStick(0, host::PadLY, v); });
        Change(m_sticks[1], StickByte(turn), [](uint8_t v) { padPorts::SetStick(0, host::PadLX, v); });
        // The sticks show at the first read, the buttons at the second: a button that goes down is seen
        // pressed in the step that follows.
        Read();
        bool down[host::PadButtonCount] = {};
        for (host::PadButton button : held)
            down[button] = true;
        for (int b = 0; b < host::PadButtonCount; ++b)
            if (down[b] != m_buttons[b] && !m_pressed[b])
            {
                m_buttons[b] = down[b];
                padPorts::SetButton(0, static_cast<host::PadButton>(b), down[b]);
            }
        for (int i = 0; i < steps; ++i)
        {
            if (i > 0)
                Read();
            Read();
            m_player->Update(c_padStep);
        }
    }
    template <typename Set>
    static void Change(uint8_t& held, uint8_t value, Set set)
    {
        if (held != value)
            set(value);
        held = value;
    }
    // The newest one-shot sound id so far.
    static uint32_t SoundMark()
    {
        uint32_t mark = 0;
        for (int i = 0; i < ovOneShotSoundPlayer::c_nodeCount; ++i)
            mark = std::max(mark, ovOneShotSoundPlayer::Node(i).GetUniqueID());
        return mark;
    }
    // How many sounds of the id started after the mark.
    static int PlayedSince(uint32_t mark, ovSoundList::soundIDlist id)
    {
        int count = 0;
        for (int i = 0; i < ovOneShotSoundPlayer::c_nodeCount; ++i)
            if (ovOneShotSoundPlayer::Node(i).GetUniqueID() > mark && ovOneShotSoundPlayer::Node(i).GetSoundID() == id)
                ++count;
        return count;
    }
    float Axis(int command) const { return m_input->GetAxis(0, command); }

    // Weapons a test starts; they go after the player.
    RecordingWeapons m_weapons;
    std::unique_ptr<ovInputManager> m_input;
    std::unique_ptr<ovPlayerCreature> m_player;
    uint8_t m_sticks[2] = {c_stickCentre, c_stickCentre};
    bool m_buttons[host::PadButtonCount] = {};
    // Held through Press: Step leaves them alone.
    bool m_pressed[host::PadButtonCount] = {};
    ovPlayerAnimationHandler* m_body = nullptr;
};

} // namespace ovTest
