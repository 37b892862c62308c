#pragma once
// The pre-game menus from the main menu to a playable sub-level: the main menu, the agent choice, the
// mission map, the training and boss choices, the credits, the high scores and the hertz choice. Each
// writes its choices into the meta-game's transient data (mode, player 0's agent, sub-level); a screen
// that has fixed the sub-level moves out with no next screen, which ends the pre-game flow.

#include "game/frontend/screens/OV_Screen.h"

#include "support/ML_Scalar.h"

#include <cstdint>

class ovItem3DSceneAjents;
class ovItem3DSceneModel;
class ovItemImageFading;
class ovItemImageTransitioningSet;
class ovItemMenu;
class ovItemTextBlockTyping;
class ovUI3DLevelSelect;

class ovScreenPrGMain : public ovScreenClass<ovScreenPrGMain, ovScreenMenu>
{
public:
    static const kswString s_type;
    static constexpr char c_menuName[] = "MainMenu";
    static const ovScreenItemNeeds c_items;

    // Shows the globe when it is hidden.
    void ExecTransition_MoveIn() override;
    void ExecTransition_Inactive() override { m_menu = nullptr; }
    // Missions (mode 1) and training (mode 0) lead to the agents; then options, classified, personnel.
    void Update(float dt) override;

private:
    ovItemMenu* m_menu = nullptr;
};

class ovScreenPrGCharacter : public ovScreenClass<ovScreenPrGCharacter, ovScreenMenu>
{
public:
    static const kswString s_type;
    static constexpr char c_menuName[] = "CharacterMenu";
    static constexpr char c_sceneName[] = "Ajents3DScene";
    static const ovScreenItemNeeds c_items;

    // Going forwards the globe plays the mode's animation (training 3, missions 0); the agents show.
    void ExecTransition_MoveIn() override;
    // Going backwards the globe plays the mode's animation back.
    void ExecTransition_MoveOut() override;
    void ExecTransition_Inactive() override;
    // The highlight turns the platform; back resets player 0's agent to 0; a choice sets the agent and
    // goes on by mode to the training, mission or boss choice.
    void Update(float dt) override;
    // Only the heading of the current mode is visible.
    void HideUnusedHeadings();

private:
    ovItemMenu* m_menu = nullptr;
    ovItem3DSceneAjents* m_agents = nullptr;
};

class ovScreenPrGLevel : public ovScreenClass<ovScreenPrGLevel, ovScreenMenu>
{
public:
    static const kswString s_type;
    static constexpr char c_menuName[] = "LevelMenu";
    static constexpr char c_mapLeftName[] = "BackgroundMapLeftHalf";
    static constexpr char c_mapRightName[] = "BackgroundMapRightHalf";
    static constexpr int32_t c_firstLevel = 7;
    static constexpr int32_t c_choiceCount = 5;
    static const ovScreenItemNeeds c_items;

    ~ovScreenPrGLevel() override;

    void ExecTransition_MoveIn() override;
    // The map halves, the level-select model and the globe show.
    void ExecTransition_Active() override;
    void ExecTransition_MoveOut() override;
    void ExecTransition_Inactive() override;
    // The level-select model of the mission map.
    void LoadResources() override;
    void UnloadResources() override;
    // Back to the agents; a mission either continues at the last sub-level reached inside it (through
    // "LevelRestartOrContinueScreen") or starts at its first sub-level; the model follows the highlight.
    void Update(float dt) override;
    void HideUnusedHeadings();

    ovUI3DLevelSelect* GetLevelSelect() const { return m_levelSelect; }
    int GetPreviousChoice() const { return m_previous; }

private:
    // Moves the model from the previous highlight to the current one.
    void FollowHighlight();

    ovItemMenu* m_menu = nullptr;
    ovItemImageFading* m_mapLeft = nullptr;
    ovItemImageFading* m_mapRight = nullptr;
    ovUI3DLevelSelect* m_levelSelect = nullptr;
    int m_previous = -1;
    int32_t m_lastAvailable = -1;
};

class ovScreenPrGWeapon : public ovScreenClass<ovScreenPrGWeapon, ovScreenMenu>
{
public:
    static const kswString s_type;
    static constexpr char c_menuName[] = "WeaponMenu";
    static constexpr int c_weaponCount = 6;
    // Radians a second.
    static constexpr float c_turnRate = c_mlPi / 4.0f;

    struct Details
    {
        const char* m_model;
        const char* m_description;
        uint32_t m_hand;
        uint32_t m_power;
        uint32_t m_projectile;
        uint32_t m_stance;
    };
    static const Details c_ovScreenPrGWeapon_Details[c_weaponCount];
    static const ovScreenItemNeeds c_items;

    // The highlighted weapon's model (facing π), description and icons show; the agent's trainings
    // become available.
    void ExecTransition_MoveIn() override;
    void ExecTransition_Inactive() override;
    // The model follows the highlight and turns; back to the agents; a choice sets sub-level 1 to 6.
    void Update(float dt) override;
    // Agent 1 trains on choices 1 and 3, agent 0 on the others.
    void MakeThisCharactersMissionsAvailable();

    int GetHighlightedWeapon() const { return m_highlighted; }
    float GetAngle(int weapon) const { return m_slots[weapon].m_angle; }

private:
    struct Slot
    {
        ovItem3DSceneModel* m_model = nullptr;
        float m_angle = c_mlPi;
        ovItemTextBlockTyping* m_description = nullptr;
    };

    void Highlight(int weapon);
    void Unhighlight(int weapon);
    void ShowIcons(int weapon);

    ovItemMenu* m_menu = nullptr;
    Slot m_slots[c_weaponCount];
    int m_highlighted = -1;
    ovItemImageTransitioningSet* m_projectileIcons = nullptr;
    ovItemImageTransitioningSet* m_handIcons = nullptr;
    ovItemImageTransitioningSet* m_stanceIcons = nullptr;
    ovItemImageTransitioningSet* m_powerIcons = nullptr;
};

class ovScreenPrGBoss : public ovScreenClass<ovScreenPrGBoss, ovScreenMenu>
{
public:
    static const kswString s_type;
    static constexpr char c_menuName[] = "BossMenu";
    // The last sub-level of each mission level.
    static constexpr int32_t c_subLevels[5] = {9, 13, 18, 22, 27};
    static const ovScreenItemNeeds c_items;

    void ExecTransition_MoveIn() override;
    void ExecTransition_Inactive() override { m_menu = nullptr; }
    // Back to the agents; a choice sets its boss's sub-level and mode 3 and ends the flow.
    void Update(float dt) override;

private:
    ovItemMenu* m_menu = nullptr;
};

class ovScreenPrGCredits : public ovScreenClass<ovScreenPrGCredits, ovScreen>
{
public:
    static const kswString s_type;
    static constexpr char c_creditsName[] = "Credits";

    void ExecTransition_MoveIn() override;
    void ExecTransition_Inactive() override { m_credits = nullptr; }
    // Back to the main menu once the credits item moves out.
    void Update(float dt) override;

private:
    qkItem* m_credits = nullptr;
};

class ovScreenPrGHighScores : public ovScreenClass<ovScreenPrGHighScores, ovScreen>
{
public:
    static const kswString s_type;

    // The table's rows traced as it moves in.
    void ExecTransition_MoveIn() override;
    // Back answers "$OptionsScreen", backwards.
    const char* ProcessInput(qkInput input, qkPlayer player) override;
};

class ovScreenPrGHertz : public ovScreenClass<ovScreenPrGHertz, ovScreenMenu>
{
public:
    static const kswString s_type;
    static constexpr char c_menuName[] = "HertzMenu";
    static const ovScreenItemNeeds c_items;

    void ExecTransition_MoveIn() override;
    void ExecTransition_Inactive() override { m_menu = nullptr; }
    // Choices 0 and 1 lead to the title, 2 to the hertz test.
    void Update(float dt) override;

private:
    ovItemMenu* m_menu = nullptr;
};
