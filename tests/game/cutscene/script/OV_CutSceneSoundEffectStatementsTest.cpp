// The play-sound and special-effect statements on the test level: voices through the game's sound
// players, the head-up display's fade, crop and visibility, and the cut-scene camera's shake.

#include "game/cutscene/script/OV_CutSceneSoundEffectStatements.h"

#include "tests/game/cutscene/OV_CutSceneLevelFixture.h"

#include "game/ui/OV_HUDElements2D.h"

#include <gtest/gtest.h>

namespace
{

// Builds single statements from a source line, steps them by hand and compares the time Update
// hands back with the state left in the sound players, the display and the camera. Load gives an
// owning pointer, null when the line does not compile; Run gathers the answers of several updates,
// and Source writes the statement back as text. The two statement kinds differ in the time they
// return: a sound swallows its steps until its time is over, while an effect passes each step on
// whole. The looping player's slots are static, so a loop is looked up by its voice number or by
// scanning the slots.
class ovCutSceneSoundEffectStatementsTest : public ovTest::CutSceneLevel
{
protected:
    // The looping slot that carries the voice, or null.
    static const ovLoopingSoundPlayer::loopingSoundParams* LoopingSlot(uint32_t voice)
    {
        for (int i = 0; i < ovLoopingSoundPlayer::c_slotCount; ++i)
        {
            const ovLoopingSoundPlayer::loopingSoundParams& slot = ovLoopingSoundPlayer::Slot(i);
            // A slot in use may have no node, so the null check must come before the node is asked
            // for its number.
            if (slot.inUse && slot.node != nullptr && slot.node->GetUniqueID() == voice)
                return &slot;
        }
        return nullptr;
    }
    ovHUDRenderer& Renderer() { return *m_game->HUD().GetRenderer(); }
};

TEST_F(ovCutSceneSoundEffectStatementsTest, ASoundWaitsItsTimeThenHandsOnTheOvershootAndStopsItsLoop)
{
    Statement sound = Load("playSound HoverDroid_Hover String(hero) false 2.0");
    ASSERT_NE(sound, nullptr);
    // Four steps of 0.5 reach 2.0 exactly. That leaves no overshoot, so the fourth answer is still
    // 0, and the loop is still in its slot afterwards.
    EXPECT_EQ(Run(*sound, {0.5f, 0.5f, 0.5f, 0.5f}), (std::vector<float>{0.0f, 0.0f, 0.0f, 0.0f}));
    auto* playing = static_cast<ovStatementPlaySound*>(sound.get());
    ASSERT_TRUE(playing->IsLooping());
    ASSERT_NE(LoopingSlot(playing->GetVoice()), nullptr);
    // The number is kept before the last update, so the search after the stop does not depend on
    // what the statement then holds.
    const uint32_t voice = playing->GetVoice();
    // The clock already stands at 2.0, so the entire step of 0.5 is overshoot. This is also the
    // update that frees the loop's slot.
    EXPECT_EQ(sound->Update(0.5f), 0.5f);
    EXPECT_TRUE(sound->IsComplete());
    EXPECT_EQ(LoopingSlot(voice), nullptr);
    // The time is written in its shortest form: 2.0 in the source comes back as 2.
    EXPECT_EQ(Source(*sound), "playSound HoverDroid_Hover String(hero) false 2\n");

    // A one-shot sound at a place is not stopped; it ends by itself.
    Statement shot = Load("playSound Pea_Fire Vector3D(1,2,3) false 0.2");
    // The clock runs 0.1, then 0.4. The second step passes the time of 0.2 by 0.2, which is handed
    // on.
    const std::vector<float> times = Run(*shot, {0.1f, 0.3f});
    EXPECT_EQ(times[0], 0.0f);
    EXPECT_NEAR(times[1], 0.2f, 1e-6f);
    EXPECT_NE(OneShotNode(static_cast<ovStatementPlaySound*>(shot.get())->GetVoice()), nullptr);
}

TEST_F(ovCutSceneSoundEffectStatementsTest, ASilentSoundPlaysNothingAndTheDebugPauseHoldsItsClock)
{
    // The flag before the time makes the difference: with true an unknown sound name still loads,
    // while with false the same name drops the line.
    Statement silent = Load("playSound NoSuchSound Vector3D(0,0,0) true 1.0");
    ASSERT_NE(silent, nullptr);
    // The clock runs although nothing is heard: two steps of 0.5 are used up by the time of 1.0.
    EXPECT_EQ(Run(*silent, {0.5f, 0.5f}), (std::vector<float>{0.0f, 0.0f}));
    EXPECT_EQ(Playing(), 0);
    // Voice 0 stands for no sound playing.
    EXPECT_EQ(static_cast<ovStatementPlaySound*>(silent.get())->GetVoice(), 0u);

    Statement held = Load("playSound Pea_Fire Vector3D(0,0,0) false 1.0");
    // Half of the second is used before the pause, so the checks below can tell a held clock from
    // one set back to zero.
    held->Update(0.5f);
    ovCutSceneSystem::SetCutSceneDebugPaused(true);
    // A paused statement hands each step back whole and adds nothing to its clock. Had the 1.2
    // seconds counted, the sound would be over.
    EXPECT_EQ(Run(*held, {0.4f, 0.4f, 0.4f}), (std::vector<float>{0.4f, 0.4f, 0.4f}));
    EXPECT_FALSE(held->IsComplete());
    ovCutSceneSystem::SetCutSceneDebugPaused(false);
    // The clock goes on from 0.5 to 0.9, still short of 1.0, so the step is used up again.
    EXPECT_EQ(held->Update(0.4f), 0.0f);
    // 0.9 and 0.4 make 1.3, which is 0.3 past the end. The tolerance allows for float rounding in
    // the sums.
    EXPECT_NEAR(held->Update(0.4f), 0.3f, 1e-5f);
}

TEST_F(ovCutSceneSoundEffectStatementsTest, AFollowedActorCarriesTheVoice)
{
    Statement sound = Load("playSound HoverDroid_Hover String(hero) false 5");
    // The hero moves after the line is loaded, so finding 4 below shows that the position is read
    // when the statement is updated, not when it is compiled.
    m_hero->SetPosition(mlVector3D(4.0f, 0.0f, 0.0f));
    sound->Update(0.1f);
    // This points at the player's own slot, so the checks after the next update and after the stop
    // see its current state.
    const ovLoopingSoundPlayer::loopingSoundParams* slot =
        LoopingSlot(static_cast<ovStatementPlaySound*>(sound.get())->GetVoice());
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->node->GetPosition().x, 4.0f);
    m_hero->SetPosition(mlVector3D(-6.0f, 2.0f, 0.0f));
    sound->Update(0.1f);
    EXPECT_EQ(slot->node->GetPosition().x, -6.0f);
    EXPECT_EQ(slot->node->GetPosition().y, 2.0f);
    // Stopping the statement stops the loop, and so does deleting it mid-sound.
    static_cast<ovStatementPlaySound*>(sound.get())->StopPlaying();
    // The flag is read straight from the kept slot, because LoopingSlot passes over slots that are
    // not in use.
    EXPECT_FALSE(slot->inUse);
    Statement again = Load("playSound HoverDroid_Hover String(hero) false 5");
    again->Update(0.1f);
    ASSERT_NE(LoopingSlot(static_cast<ovStatementPlaySound*>(again.get())->GetVoice()), nullptr);
    // Deletes the statement 0.1 seconds into a sound of 5 seconds.
    again.reset();
    // The voice number went with the statement, so the whole slot table is searched. This relies
    // on no other loop playing in the level.
    bool playing = false;
    for (int i = 0; i < ovLoopingSoundPlayer::c_slotCount; ++i)
        playing = playing || ovLoopingSoundPlayer::Slot(i).inUse;
    EXPECT_FALSE(playing);
}

TEST_F(ovCutSceneSoundEffectStatementsTest, SoundsAndActorsTheListsLackDropTheLine)
{
    // The three lines fail for different reasons: a sound name that is not listed, an actor that
    // is not there, and a missing time.
    for (const char* line : {"playSound NoSuchSound Vector3D(0,0,0) false 1", "playSound Pea_Fire String(ghost) false 1",
                             "playSound Pea_Fire Vector3D(0,0,0) false"})
    {
        ClearLog();
        EXPECT_EQ(Load(line), nullptr) << line;
        EXPECT_TRUE(ovCutSceneSystem::m_compileErrorFound) << line;
    }
}

TEST_F(ovCutSceneSoundEffectStatementsTest, EffectKeywordsAreWholeWordsAndAnyOtherIsNine)
{
    // The last three rows guard the comparison: a wrong capital, a longer word that begins with a
    // keyword, and an empty word all give 9, never a near match.
    const struct
    {
        const char* word;
        int effect;
    } cases[] = {{"fadeToBlack", 0}, {"fadeFromBlack", 1}, {"fadeToWhite", 2}, {"fadeFromWhite", 3},
                 {"cropIn", 4},      {"cropOut", 5},       {"cameraShake", 6}, {"hudOn", 7},
                 {"hudOff", 8},      {"cropin", 9},        {"hudOnce", 9},     {"", 9}};
    for (const auto& c : cases)
        EXPECT_EQ(ovStatementSpecialEffect::StringToEnum(c.word), c.effect) << c.word;
}

TEST_F(ovCutSceneSoundEffectStatementsTest, FadesAndCropsEndWithTheirColour)
{
    // In the fade and crop columns -1 means that the value is off the display. The unknown word
    // sparkle still loads as a timed effect: it leaves both at -1 but sets the colour to black.
    const struct
    {
        const char* line;
        float fade;
        float crop;
        spColor colour;
    } cases[] = {{"specialEffect fadeToWhite 1", 1.0f, -1.0f, spColorWhite},
                 {"specialEffect fadeFromWhite 1", 0.0f, -1.0f, spColorWhite},
                 {"specialEffect fadeToBlack 1", 1.0f, -1.0f, spColorBlack},
                 {"specialEffect fadeFromBlack 1", 0.0f, -1.0f, spColorBlack},
                 {"specialEffect cropIn 1", -1.0f, 1.0f, spColorBlack},
                 {"specialEffect cropOut 1", -1.0f, 0.0f, spColorBlack},
                 {"specialEffect sparkle 1", -1.0f, -1.0f, spColorBlack}};
    for (const auto& c : cases)
    {
        // Green matches neither expected colour: black differs from it in green and white in red.
        // The two channels compared below are therefore enough to show that the effect set the
        // colour.
        m_game->HUD().SetFadeColor(spColor(0.0f, 1.0f, 0.0f, 1.0f));
        Statement effect = Load(c.line);
        // Takes off what the previous row left on the display. Without it the -1 of the untouched
        // column would not hold.
        effect->Reset();
        effect->Update(0.5f);
        EXPECT_FALSE(effect->IsComplete()) << c.line;
        effect->Update(0.5f);
        // Two steps of 0.5 reach the time of 1 exactly, and that already completes an effect.
        EXPECT_TRUE(effect->IsComplete()) << c.line;
        EXPECT_FLOAT_EQ(Renderer().GetFade(), c.fade) << c.line;
        EXPECT_FLOAT_EQ(Renderer().GetCrop(), c.crop) << c.line;
        EXPECT_EQ(Renderer().GetFadeColor().r, c.colour.r) << c.line;
        EXPECT_EQ(Renderer().GetFadeColor().g, c.colour.g) << c.line;
    }
    // Half way through a crop the bars stand half high.
    Statement crop = Load("specialEffect cropIn 2");
    crop->Update(0.5f);
    // The crop follows the share of the time that has passed: 0.5 of 2 seconds is 0.25.
    EXPECT_FLOAT_EQ(Renderer().GetCrop(), 0.25f);
}

TEST_F(ovCutSceneSoundEffectStatementsTest, TheHudEffectsShowAndHideTheDisplay)
{
    ovHUDElements2D* elements = Renderer().GetElements();
    Statement off = Load("specialEffect hudOff 0");
    // With a time of 0 the effect still acts on its first update, and the step comes back whole.
    EXPECT_EQ(off->Update(0.1f), 0.1f);
    EXPECT_FALSE(elements->HasAttribute(0x1));
    Statement on = Load("specialEffect hudOn 0.3");
    on->Update(0.1f);
    // The display is switched on at the first step, 0.1 into 0.3, not when the time is over.
    EXPECT_TRUE(elements->HasAttribute(0x1));
}

TEST_F(ovCutSceneSoundEffectStatementsTest, AShakeStartsOnceAndEndsAfterItsTime)
{
    Statement shake = Load("specialEffect cameraShake 0.5 0.4 0 0 1 0");
    ASSERT_NE(shake, nullptr);
    EXPECT_EQ(Source(*shake), "specialEffect cameraShake 0.5 0.4 0 0 1 0\n");
    // Restarted at every step the shake would stay at its first, still offset.
    float highest = 0.0f;
    // Four steps of 0.1 stay inside the shake's 0.5 seconds; the fifth, after the loop, ends it.
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(shake->Update(0.1f), 0.1f);
        // The statement only starts the shake; the camera script's own update moves the camera.
        // Its base position is zero, so any z found here comes from the shake.
        CameraScript().Update(0.1f, mlVector3DZero, mlQuaternionIdentity, 90.0f);
        // The highest value is kept because the offset swings, and a single sample could fall near
        // zero.
        highest = std::max(highest, CameraScript().GetPosition().z);
    }
    EXPECT_GT(highest, 0.1f);
    EXPECT_FALSE(shake->IsComplete());
    EXPECT_EQ(shake->Update(0.1f), 0.1f);
    EXPECT_TRUE(shake->IsComplete());
}

TEST_F(ovCutSceneSoundEffectStatementsTest, AnEffectHandsOnItsStepNotTheOvershoot)
{
    Statement fade = Load("specialEffect fadeToBlack 0.5");
    // The third step takes the clock to 0.6, which is 0.1 past the end, yet 0.2 is handed on. A
    // sound would return only the 0.1.
    EXPECT_EQ(Run(*fade, {0.2f, 0.2f, 0.2f}), (std::vector<float>{0.2f, 0.2f, 0.2f}));
    EXPECT_TRUE(fade->IsComplete());
    // Reset takes the fade and crop off the display.
    fade->Reset();
    EXPECT_EQ(Renderer().GetFade(), -1.0f);
    EXPECT_EQ(Renderer().GetCrop(), -1.0f);
}

TEST_F(ovCutSceneSoundEffectStatementsTest, StoredFormsRoundTrip)
{
    // The numbers are already in the form Source writes, and the lines cover both kinds of sound
    // position, both values of the flag, and effects with and without extra values.
    for (const char* line : {"playSound HoverDroid_Hover String(hero) false 2", "playSound Pea_Fire Vector3D(1,2,3) true 1",
                             "specialEffect cameraShake 0.5 0.4 0 0 1 0", "specialEffect cropOut 1.5"})
    {
        Statement written = Load(line);
        ASSERT_NE(written, nullptr) << line;
        bool good = false;
        Statement read = ovTest::ReadBack(*written, *m_script, good);
        EXPECT_TRUE(good) << line;
        // Comparing the source text compares every value that it shows, without a getter for each.
        EXPECT_EQ(Source(*read), Source(*written)) << line;
    }
}

} // namespace
