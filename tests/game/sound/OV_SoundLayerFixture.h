#pragma once
// Test support of the players and zones: the sound system started with a list of sounds of every
// class, a microphone to listen from, and level databases built in memory.

#include "tests/game/sound/OV_SoundFixture.h"

#include "game/sound/OV_LoopingSoundPlayer.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/sound/OV_SoundZone.h"

#include "sound/CT3_MicrophoneNode.h"
#include "sound/CT3_Voice3D.h"

#include "files/DK_DataTypes.h"
#include "files/DK_Database.h"
#include "files/DK_Object.h"

namespace ovSoundTest
{

class LayerFixture : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        std::vector<ListedSound> sounds = {{"Pea_Fire", {"pea"}, 0.0f, 0.5f},
                                           {"Quin_Die", {"ugh"}},
                                           {"UI_Select", {"click"}},
                                           {"FlameThrower", {"flame"}, 0.0f, 0.8f},
                                           {"HoverDroid_Hover", {"hover"}},
                                           {"Wyck_Door_07", {"w7"}},
                                           {"Wyck_Door_08", {"w8"}},
                                           {"Quin_Door_08", {"q8"}}};
        for (const ListedSound& sound : ExtraSounds())
            sounds.push_back(sound);
        WriteText(sounds);
        BeforeStart();
        Start();
        ovSoundNode::SetMasterSfxVolume(1.0f);
        ovSoundNode::SetMasterDialogueVolume(1.0f);
        ovSoundSystem3::CreateMicrophone(nullptr, 0);
    }

    // Sounds a test adds to the list.
    virtual std::vector<ListedSound> ExtraSounds() const { return {}; }
    // What a test needs in place before the sound system starts.
    virtual void BeforeStart() {}

    static ovOneShotSoundPlayer& OneShot() { return *ovOneShotSoundPlayer::s_instance; }
    static ovLoopingSoundPlayer& Looping() { return *ovLoopingSoundPlayer::s_instance; }
    static ovSoundZoneManager& Zones() { return *ovSoundZoneManager::Instance(); }

    static ctVoice3D_PlayStation2& Voice(const ovSoundNode& node)
    {
        return *static_cast<ctVoice3D_PlayStation2*>(node.GetVoice());
    }

    // Moves the listener (microphone 0).
    static void Listen(const mlVector3D& p)
    {
        ctxMicrophoneNode* microphone = ovSoundSystem3::GetMicrophone(0);
        microphone->SetPosition(p);
        microphone->SetTeleported();
        microphone->Update();
    }

    // The one-shot nodes playing now.
    static int Playing()
    {
        int count = 0;
        for (int i = 0; i < ovOneShotSoundPlayer::c_nodeCount; ++i)
            count += ovOneShotSoundPlayer::Node(i).GetState() != 0 ? 1 : 0;
        return count;
    }

    // The one-shot node that carries the id, or null.
    static const ovSoundNode* OneShotNode(uint32_t id)
    {
        for (int i = 0; i < ovOneShotSoundPlayer::c_nodeCount; ++i)
            if (ovOneShotSoundPlayer::Node(i).GetUniqueID() == id)
                return &ovOneShotSoundPlayer::Node(i);
        return nullptr;
    }

    // A new object of the type in the level database.
    dkObject& Add(const char* type)
    {
        auto* object = new dkObject;
        object->SetTypeName(type);
        m_level.AddObject(object);
        return *object;
    }

    template <typename Field, typename Value>
    static void Put(dkObject& object, const char* label, const Value& value)
    {
        auto* field = new Field;
        field->SetLabel(label);
        if constexpr (std::is_same_v<Field, dkBoolData>)
            field->SetDataBool(value);
        else if constexpr (std::is_same_v<Field, dkLongData>)
            field->SetDataLong(value);
        else
            field->SetDataLink(value);
        object.AddField(field);
    }

    // A zone box of the level.
    dkObject& Box(const mlVector3D& position, const mlVector3D& half, int type, float occlusion = 1.0f,
                  float threshold = 0.0f, float returnLevel = -1.0f)
    {
        dkObject& box = Add("Box");
        box.AddData("Position", position);
        box.AddData("Dimensions", half);
        box.AddData("Orientation", mlQuaternion(1.0f, 0.0f, 0.0f, 0.0f));
        box.AddData("OcclusionMultiplier", occlusion);
        box.AddData("ThresholdThickness", threshold);
        Put<dkLongData>(box, "ZoneType", type);
        box.AddData("EffectsWetMix", 0.4f);
        box.AddData("EffectsDryMix", 0.6f);
        box.AddData("ReturnLevel", returnLevel);
        return box;
    }

    dkDatabase m_level;
};

} // namespace ovSoundTest
