#pragma once
// The base of every vertical menu of the front end: choices with a display text and a help text from
// the string table, an availability flag and optionally an option item (toggle or slider) at the end
// of the line; one current choice; the responses for leaving the menu at its edges; and a pulsing
// highlight value. It draws nothing itself. The simple menu is the plain list: white lines, the
// current one blue (red when unavailable), up and down moving the current choice with a sound, accept
// and back recorded for the screen to poll.

#include "ui/OV_UITextControl.h"
#include "ui/QK_Item.h"

#include "support/SP_Color.h"

#include <cstdint>

class ovItemOption;
class ovItemStatusBar;
class spxFont;

class ovItemMenu : public qkItem
{
public:
    static constexpr int c_version = 4;
    static const kswString s_type;
    // More choices than this is damaged data.
    static constexpr int32_t c_maxChoiceCount = 255;

    ovItemMenu() = default;
    // Deletes the texts, keys, responses, option items and every array.
    ~ovItemMenu() override;

    const kswString& GetType() const override { return s_type; }
    void* AsClass(const kswString& type) override
    {
        return &type == &s_type ? static_cast<void*>(this) : qkItem::AsClass(type);
    }
    kswString& GetVersion(kswString& s) const override
    {
        return addVersionNumberToString(qkItem::GetVersion(s), c_version);
    }
    bool serialiseCheck(kswString& s) override
    {
        return serialiseCheckTest(s, c_version) && qkItem::serialiseCheck(s);
    }
    // Flags, the four responses, the layout, the choice count and per choice its two keys and its
    // option item's block. Reading fixes the texts from the default string table and makes the option
    // items through the screen's menu system (an option block the factory cannot make is skipped). A
    // count below 0 or past c_maxChoiceCount is damage: fatal while damage is fatal, else no choices
    // and a bad stream.
    hrSerialiser& serialiseData(hrSerialiser& ser) override;

    // On the first load: the font, the option items' resources, the line widths and "STR_Classified".
    bool LoadResources() override;
    bool UnloadResources() override;
    // Updates the option items and the highlight pulse.
    void Update(float dt) override;
    // The edge responses: left and right always, up at the first choice, down at the last; else null.
    const char* ProcessInput(qkInput input, qkPlayer player) override;
    void ExecTransition_MoveIn() override;
    void ExecTransition_Active() override;
    void ExecTransition_MoveOut() override;
    void ExecTransition_Inactive() override;

    virtual bool HasSelectionBeenMade() = 0;
    virtual void UndoSelection() = 0;
    virtual bool WasCancelPressed() = 0;
    virtual void UndoCancel() = 0;

    int GetCurrentChoice() const { return m_currentChoice; }
    // The setters below are fatal for an index outside the choices, naming the item and the index.
    void SetCurrentChoice(int index);
    // Choice 0 now when inactive, else once the item becomes inactive.
    void ResetCurrentChoice();
    void SetChoiceAvailable(int index, bool available);
    // Replaces the display text (not its key).
    void SetChoiceString(int index, const kswString& text) const;
    // Null for a choice without option item or outside the choices.
    ovItemOption* GetOptionItem(int index) const;
    // The line widths: a line with an option item is as wide as the widest label with an option, the
    // widest option and 50 pixels (at least 50 more than the widest plain label).
    void CalculateOptionLengths();
    void RestartFlashSequence();
    // Red, green and blue from + t × (to − from); the alpha of out stays.
    void ColourInterpolate(const spColor& from, const spColor& to, float t, spColor& out) const;

    int GetChoiceCount() const { return m_choiceCount; }
    bool IsChoiceAvailable(int index) const { return m_available[index]; }
    const kswString& GetChoiceText(int index) const { return *m_choiceTexts[index]; }
    const kswString& GetHelpText(int index) const { return *m_helpTexts[index]; }
    // The line's width while resources are loaded, else 0.
    float GetChoiceWidth(int index) const { return m_choiceWidths != nullptr ? m_choiceWidths[index] : 0.0f; }
    float GetCommonWidth() const { return m_commonWidth; }
    float GetFlashValue() const { return m_flashValue; }
    ovItemStatusBar* GetStatusBar() const { return m_statusBar; }
    ovUITextControl& GetTextControl() { return m_textControl; }

protected:
    // The current choice's help text exposed in the status bar, if there is a status bar and a choice.
    void ShowHelp();
    // The help text the status bar shows for the choice (none: an empty text).
    virtual const kswString* HelpTextOf(int choice) const { return m_helpTexts[choice]; }
    // Reads the option block that may follow the choice's keys.
    void SerialiseOptionItem(hrSerialiser& ser, int choice);
    void DeleteChoices();
    // Whether the index is a choice; fatal naming the operation, the item and the index otherwise.
    void CheckIndex(const char* operation, int index) const;

    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_optionRight = 0.0f;
    float m_fourthValue = 0.0f;
    kswString* m_choiceKeys = nullptr;
    kswString** m_choiceTexts = nullptr;
    kswString* m_helpKeys = nullptr;
    kswString** m_helpTexts = nullptr;
    int32_t m_choiceCount = 0;
    ovUITextControl m_textControl;
    int32_t m_currentChoice = -1;
    float m_screenWidth = 0.0f;
    float m_screenHeight = 0.0f;
    char* m_upResponse = nullptr;
    char* m_downResponse = nullptr;
    char* m_leftResponse = nullptr;
    char* m_rightResponse = nullptr;
    ovItemOption** m_optionItems = nullptr;
    kswString* m_optionNames = nullptr;
    ovItemStatusBar* m_statusBar = nullptr;
    spxFont* m_font = nullptr;
    float* m_choiceWidths = nullptr;
    float m_commonWidth = 0.0f;
    bool m_resetPending = false;
    bool* m_available = nullptr;
    float m_flashPhase = 0.0f;
    float m_flashValue = 1.0f;
    kswString* m_classifiedText = nullptr;
};

class ovItemMenuSimple : public ovItemMenu
{
public:
    static constexpr int c_version = 1;
    static const kswString s_type;

    enum State : uint32_t
    {
        State_Inactive = 0,
        State_Waiting = 1,
        State_Selected = 2,
        State_Cancelled = 3,
    };

    const kswString& GetType() const override { return s_type; }
    void* AsClass(const kswString& type) override
    {
        return &type == &s_type ? static_cast<void*>(this) : ovItemMenu::AsClass(type);
    }
    kswString& GetVersion(kswString& s) const override
    {
        return addVersionNumberToString(ovItemMenu::GetVersion(s), c_version);
    }
    bool serialiseCheck(kswString& s) override
    {
        return serialiseCheckTest(s, c_version) && ovItemMenu::serialiseCheck(s);
    }

    // Text scale 0.63, the line widths measured; a negative x centres the lines.
    void ExecTransition_MoveIn() override;
    void ExecTransition_Active() override;
    void ExecTransition_Inactive() override;
    // The base response for the choice before any move; while focused and waiting, up and down move
    // (with UI_Navigate, stopping at the ends), accept selects an available choice (UI_Invalid
    // otherwise) and back cancels.
    const char* ProcessInput(qkInput input, qkPlayer player) override;
    // While active only: each line and its option item, the current line blue when focused.
    void Render() override;

    bool HasSelectionBeenMade() override { return m_state == State_Selected; }
    void UndoSelection() override;
    bool WasCancelPressed() override { return m_state == State_Cancelled; }
    void UndoCancel() override;
    uint32_t GetState() const { return m_state; }

private:
    uint32_t m_state = State_Inactive;
    bool m_centred = false;
};
