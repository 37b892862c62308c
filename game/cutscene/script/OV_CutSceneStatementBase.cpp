/*
 * Makes statements from a keyword or a stored type number and gives the statement kinds their
 * shared helpers for logging bad input, handing on unused time and writing source lines. Both ways
 * of making one end in the same switch: a keyword is first turned into its type number through the
 * table below. The position of a word in that table is therefore its number, and table, enum and
 * switch have to change together. Rejections go to the cut-scene system as compile errors and
 * answer false, so a loader can return the result directly.
 */
#include "game/cutscene/script/OV_CutSceneStatementBase.h"

#include "game/cutscene/system/OV_CutSceneSystem.h"
#include "game/cutscene/script/OV_CutSceneControlStatements.h"
#include "game/cutscene/script/OV_CutSceneMotionStatements.h"
#include "game/cutscene/script/OV_CutSceneSoundEffectStatements.h"
#include "game/cutscene/script/OV_CutSceneToken.h"

#include "files/HR_Serialiser.h"

ovCutSceneCameraScript* ovCutSceneStatementBase::m_cameraScript = nullptr;

namespace
{

// The keywords by type number.
constexpr const char* c_statementKeywords[ovCutSceneStatementBase::StatementType_Count] = {
    ovCutSceneToken::c_tokenWaitTime,       ovCutSceneToken::c_tokenDoAction,  ovCutSceneToken::c_tokenWaitEvent,
    ovCutSceneToken::c_tokenTriggerEvent,   ovCutSceneToken::c_tokenMakeVisible, ovCutSceneToken::c_tokenPlayAnim,
    ovCutSceneToken::c_tokenPlaySound,      ovCutSceneToken::c_tokenKeyframe,  ovCutSceneToken::c_tokenMove,
    ovCutSceneToken::c_tokenCameraInterest, ovCutSceneToken::c_tokenSpecialEffect, ovCutSceneToken::c_tokenCommand};

} // namespace

ovCutSceneStatementBase* ovCutSceneStatementBase::StatementFactory(const kswString& keyword)
{
    // The index of the matching word is the type number: "waitEvent" matches at 2, which is
    // StatementType_WaitEvent. The caller owns the object it gets.
    for (int type = 0; type < StatementType_Count; ++type)
        if (keyword == c_statementKeywords[type])
            return StatementFactory(static_cast<StatementType>(type));
    return nullptr;
}

ovCutSceneStatementBase* ovCutSceneStatementBase::StatementFactory(StatementType type)
{
    switch (type)
    {
    case StatementType_WaitTime:
        return new ovStatementWaitTime;
    case StatementType_DoAction:
        return new ovStatementDoAction;
    case StatementType_WaitEvent:
        return new ovStatementWaitEvent;
    case StatementType_TriggerEvent:
        return new ovStatementTriggerEvent;
    case StatementType_MakeVisible:
        return new ovStatementMakeVisible;
    case StatementType_PlayAnim:
        return new ovStatementPlayAnim;
    case StatementType_PlaySound:
        return new ovStatementPlaySound;
    case StatementType_Keyframe:
        return new ovStatementKeyframe;
    case StatementType_Move:
        return new ovStatementMove;
    case StatementType_CameraInterest:
        return new ovStatementCameraInterest;
    case StatementType_SpecialEffect:
        return new ovStatementSpecialEffect;
    case StatementType_Command:
        return new ovStatementCommand;
    // Reached by numbers outside the enum too, since a stored type is cast without a range check
    // before it comes here.
    default:
        return nullptr;
    }
}

const char* ovCutSceneStatementBase::GetKeyword(StatementType type)
{
    // The enum has a fixed integer type and can hold a negative or too large number, so both ends
    // are checked before the table is indexed.
    if (type < 0 || type >= StatementType_Count)
        return nullptr;
    return c_statementKeywords[type];
}

bool ovCutSceneStatementBase::RejectLine(const ovCutSceneWords& words, const char* problem)
{
    kswString line;
    for (const kswString* word : words)
    {
        // Words are joined by one blank, whatever the spacing of the source was. The test keeps a
        // blank off the front of the line.
        if (!line.empty())
            line += ' ';
        if (word != nullptr)
            line += *word;
    }
    ovCutSceneSystem::CompileError(kswFormatString("%s: \"%s\"", problem, line.c_str()));
    return false;
}

bool ovCutSceneStatementBase::Reject(const ovCutSceneWords* words, const char* problem, const kswString& name)
{
    // Set on both paths. When the stored form is read, Serialise returns nothing, so this flag is
    // how the thread learns to delete the statement.
    m_dropped = true;
    const kswString message = kswFormatString("%s %s", problem, name.c_str());
    if (words != nullptr)
        return RejectLine(*words, message.c_str());
    ovCutSceneSystem::CompileError(message);
    return false;
}

bool ovCutSceneStatementBase::HasWords(const ovCutSceneWords& words, size_t count)
{
    // The count includes the keyword as word 0, so a statement with one field asks for 2.
    if (words.size() >= count)
        return true;
    return RejectLine(words, "Statement line too short");
}

float ovCutSceneStatementBase::Overshoot(float remaining, float dt)
{
    // A finished countdown is zero or below, so its negation is the unused time: -0.02 with a step
    // of 0.05 hands on 0.02, while -0.3 with a step of 0.1 hands on just 0.1.
    const float left = -remaining;
    return left < dt ? left : dt;
}

void ovCutSceneStatementBase::SourceKeyword(hrSerialiser& s, const char* keyword)
{
    kswString word(keyword);
    s.Word(word);
}

void ovCutSceneStatementBase::SourceWord(hrSerialiser& s, const kswString& word)
{
    // The serialiser is handed a copy, so the caller's const word stays as it is.
    kswString copy(word);
    s.TextFormatting(" ");
    s.Word(copy);
}

void ovCutSceneStatementBase::SourceFloat(hrSerialiser& s, float value)
{
    s.TextFormatting(" ");
    s.Serialise(value);
}
