#include "tests/game/sound/OV_SoundLayerFixture.h"

#include "game/core/OV_Event.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/sound/OV_SoundManager.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class Recorder : public ovSoundManager
{
public:
    Recorder(std::string& log, char name) : m_log(log), m_name(name) {}
    void Update(float) override { m_log += m_name; }

private:
    std::string& m_log;
    char m_name;
};

TEST(ovSoundManagerTest, ManagersStepInConstructionOrderUntilDestroyed)
{
    std::string log;
    Recorder a(log, 'A');
    {
        Recorder b(log, 'B');
        ovSoundManager::UpdateAllManagers(0.1f);
        ovSoundManager::UpdateAllManagers(0.1f);
        EXPECT_EQ(log, "ABAB");
    }
    log.clear();
    ovSoundManager::UpdateAllManagers(0.1f);
    EXPECT_EQ(log, "A");
}

class ovSoundCueEventHandlerTest : public ovSoundTest::LayerFixture
{
protected:
    void BeforeStart() override
    {
        ovEvent::Startup();
        ovMetaGameTransientData::Startup();
        ovMetaGameTransientData::SetCharacter(0, ovMetaGameCharacter(0));
        ovTransientOptions::SetGameContext(ovGameContext_InGame);
    }

    void TearDown() override
    {
        ovSoundSystem3::Shutdown();
        ovMetaGameTransientData::Shutdown();
        ovEvent::Shutdown();
        LayerFixture::TearDown();
    }

    static const ovSoundCueEventHandler& Cues() { return *OneShot().GetSoundCueHandler(); }

    // Lets the line end: the host driver never lists a voice without its tone library.
    static void Pass(float seconds)
    {
        for (int i = 0; i < 4; ++i)
            OneShot().Update(0.0f);
        OneShot().Update(seconds);
    }
};

} // namespace

TEST_F(ovSoundCueEventHandlerTest, ALinePlaysOnceAMinuteAndNeverOverAnother)
{
    ASSERT_NE(OneShot().GetSoundCueHandler(), nullptr);
    EXPECT_EQ(Cues().GetRepeatTimer(), -1.0f);
    ovEvent::TriggerEvent("Door_24", nullptr);
    uint32_t first = Cues().GetCueUniqueID();
    ASSERT_NE(first, 0u);
    EXPECT_EQ(Cues().GetCueSound(), ovSoundList::Wyck_Door_07);
    EXPECT_EQ(Cues().GetRepeatTimer(), 60.0f);
    // A dialogue line: at the listener with priority 0.
    EXPECT_EQ(OneShotNode(first)->GetPriority(), 0);

    // While it plays, another door's event is dropped, not queued.
    ovEvent::TriggerEvent("Door_13", nullptr);
    EXPECT_EQ(Cues().GetCueUniqueID(), first);
    EXPECT_EQ(Cues().GetCueSound(), ovSoundList::Wyck_Door_07);

    // Ten seconds on the same line is not repeated (and the old id is forgotten).
    Pass(10.0f);
    EXPECT_FALSE(OneShot().IsVoicePlaying(first));
    ovEvent::TriggerEvent("Door_24", nullptr);
    EXPECT_EQ(Cues().GetCueUniqueID(), 0u);
    // 61 seconds after the first it plays again.
    Pass(51.0f);
    EXPECT_EQ(Cues().GetRepeatTimer(), -1.0f);
    ovEvent::TriggerEvent("Door_24", nullptr);
    EXPECT_NE(Cues().GetCueUniqueID(), 0u);
    EXPECT_NE(Cues().GetCueUniqueID(), first);
}

TEST_F(ovSoundCueEventHandlerTest, LinesFollowTheCharacterAtEachEvent)
{
    // Two events sharing a line: the second is a repeat and waits for the timer.
    ovEvent::TriggerEvent("Door_13", nullptr);
    EXPECT_EQ(Cues().GetCueSound(), ovSoundList::Wyck_Door_08);
    Pass(1.0f);
    ovEvent::TriggerEvent("Door_53", nullptr);
    EXPECT_EQ(Cues().GetCueUniqueID(), 0u);

    // The other agent's line is a different line and plays at once.
    ovMetaGameTransientData::SetCharacter(0, ovMetaGameCharacter(1));
    ovEvent::TriggerEvent("Door_24", nullptr);
    EXPECT_EQ(Cues().GetCueSound(), ovSoundList::Quin_Door_08);
    EXPECT_NE(Cues().GetCueUniqueID(), 0u);

    const struct
    {
        const char* event;
        int character;
        ovSoundList::soundIDlist line;
    } cases[] = {{"Lift_03", 0, ovSoundList::Wyck_Door_09},
                 {"Lift_03", 1, ovSoundList::Quin_Door_13},
                 {"Trigger_Lift_04", 0, ovSoundList::Wyck_Door_18},
                 {"Trigger_Lift_04", 1, ovSoundList::Quin_Door_19},
                 {"Level5_Door_53_Unlock", 2, ovSoundList::Wyck_Door_16},
                 {"Door_99", 1, ovSoundList::None}};
    for (const auto& c : cases)
        EXPECT_EQ(ovSoundCueEventHandler::LineOf(c.event, c.character), c.line) << c.event;
}

TEST_F(ovSoundCueEventHandlerTest, OutOfGameThereIsNoHandler)
{
    ovSoundSystem3::Shutdown();
    EXPECT_EQ(ovEvent::FreeWaitCount(), ovEvent::c_maxWaitNodes);
    ovTransientOptions::SetGameContext(ovGameContext_None);
    Start();
    EXPECT_EQ(OneShot().GetSoundCueHandler(), nullptr);
}
