#pragma once
// The front end's opening screens: the title screen, which waits for a press of start, and the
// language screen, whose menu of the console region's languages sets the language of the run.

#include "game/frontend/screens/OV_Screen.h"

#include "support/KSW_Time.h"

#include <cstdint>

class ovItemImage;
class ovItemMenu;

class ovScreenTitTitle : public ovScreenClass<ovScreenTitTitle, ovScreen>
{
public:
    static const kswString s_type;
    static constexpr int c_sequenceCount = 14;
    // The hidden-mode sequences, one character per pad button.
    static const kswString c_ovScreenTitTitle_CheatSequence[c_sequenceCount];
    static constexpr char c_imageName[] = "QuellatorImage";
    static constexpr char c_nextScreen[] = "MemCardScreen";
    static const ovScreenItemNeeds c_items;

    // Hides the title image, forgets the buttons and starts the clock.
    void ExecTransition_MoveIn() override;
    void ExecTransition_Inactive() override;
    // Once active, a press of start after 0.1 seconds plays UI_Select and moves the screen out, on to
    // "MemCardScreen" when the data holds it.
    void Update(float dt) override;
    // The screen, then while the flash counter runs a white flash over the display on its counts 3
    // to 1; the image is hidden again when it reaches 0.
    void Render() override;

    // Starts a flash of the counter's length (nothing in the game starts one yet).
    void SetFlashCounter(uint32_t count) { m_flashCounter = count; }
    uint32_t GetFlashCounter() const { return m_flashCounter; }
    uint32_t GetLongestSequence() const { return m_longestSequence; }
    const kswString& GetButtonBuffer() const { return m_buttons; }
    ovItemImage* GetImage() const { return m_image; }

private:
    ovItemImage* m_image = nullptr;
    uint32_t m_longestSequence = 0;
    kswString m_buttons;
    uint32_t m_flashCounter = 0;
    kswTimeMark m_movedIn;
};

class ovScreenLanLanguage : public ovScreenClass<ovScreenLanLanguage, ovScreenMenu>
{
public:
    static const kswString s_type;
    static constexpr char c_menuName[] = "LanguageMenu";
    static const ovScreenItemNeeds c_items;

    // Takes the menu for the USA and Europe; any other region is fatal.
    void ExecTransition_MoveIn() override;
    void ExecTransition_Inactive() override;
    // Cancel is undone; a choice plays UI_Invalid, sets the region's language and moves out.
    void Update(float dt) override;

    ovItemMenu* GetMenu() const { return m_menu; }

private:
    ovItemMenu* m_menu = nullptr;
};
