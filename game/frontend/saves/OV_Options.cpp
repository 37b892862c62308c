#include "game/frontend/saves/OV_Options.h"

#include "game/sound/OV_MusicManager.h"
#include "game/sound/OV_SoundNode.h"
#include "game/sound/OV_SoundSystem3.h"

#include "shell/OV_InputManager.h"
#include "shell/SH_GameConfig.h"

namespace
{

constexpr bool c_initialBool[ovOptionNameBool_Count] = {true, false, false, true};
constexpr float c_initialFloat[ovOptionNameFloat_Count] = {0.7f, 0.9f, 0.3f};

} // namespace

bool ovOptions::s_valueBool[ovOptionNameBool_Count] = {true, false, false, true};
int32_t ovOptions::s_valueInt[ovOptionNameInt_Count] = {};
float ovOptions::s_valueFloat[ovOptionNameFloat_Count] = {0.7f, 0.9f, 0.3f};
bool ovOptions::s_started = false;

void ovOptions::Startup()
{
    const shGameConfig& config = shConfiguration();
    if (config.m_monoSounds)
        s_valueBool[OptionStereo] = false;
    if (config.m_godMode)
        s_valueBool[OptionInvulnerable] = true;
    if (!config.m_vibration)
        s_valueBool[OptionVibration] = false;
    s_started = true;
}

void ovOptions::ResetToInitialValues()
{
    for (int i = 0; i < ovOptionNameBool_Count; ++i)
        s_valueBool[i] = c_initialBool[i];
    for (int i = 0; i < ovOptionNameInt_Count; ++i)
        s_valueInt[i] = 0;
    for (int i = 0; i < ovOptionNameFloat_Count; ++i)
        s_valueFloat[i] = c_initialFloat[i];
    s_started = false;
}

void ovOptions::ApplyAllOptions()
{
    ovSoundSystem3::SetStereo(s_valueBool[OptionStereo]);
    if (ovInputManager* input = ovInputManager::GetInstance())
    {
        input->SetInputConfiguration(0, s_valueInt[OptionControlConfigPlayer1]);
        input->SetInputConfiguration(1, s_valueInt[OptionControlConfigPlayer2]);
    }
    ovSoundNode::SetMasterSfxVolume(s_valueFloat[OptionSfxVolume]);
    ovSoundNode::SetMasterDialogueVolume(s_valueFloat[OptionDialogueVolume]);
    ovMusicManager::SetMusicVolume(s_valueFloat[OptionMusicVolume]);
}
