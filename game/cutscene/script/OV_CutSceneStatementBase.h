#pragma once
// The base of every statement of a cut-scene thread: made from its keyword or its stored type
// number, read from the words of its source line or from its stored form, written back as either,
// and driven by the thread's clock. Update returns the part of the step a finished statement did not
// use, which the thread hands to the next statement in the same step.

#include "game/cutscene/script/OV_CutSceneRoutines.h"

#include <cstdint>

class bkAnimationController;
class hrSerialiser;
class ovCutSceneCameraScript;
class ovCutSceneScript;

class ovCutSceneStatementBase
{
public:
    // The numbers of the stored form.
    enum StatementType : int32_t
    {
        StatementType_WaitTime = 0,
        StatementType_DoAction = 1,
        StatementType_WaitEvent = 2,
        StatementType_TriggerEvent = 3,
        StatementType_MakeVisible = 4,
        StatementType_PlayAnim = 5,
        StatementType_PlaySound = 6,
        StatementType_Keyframe = 7,
        StatementType_Move = 8,
        StatementType_CameraInterest = 9,
        StatementType_SpecialEffect = 10,
        StatementType_Command = 11,
        StatementType_Count = 12,
    };

    explicit ovCutSceneStatementBase(StatementType type) : m_type(type) {}
    virtual ~ovCutSceneStatementBase() = default;
    ovCutSceneStatementBase(const ovCutSceneStatementBase&) = delete;
    ovCutSceneStatementBase& operator=(const ovCutSceneStatementBase&) = delete;

    // Advances by dt seconds; returns the time left for the statements after it (dt when complete).
    virtual float Update(float dt) = 0;
    // Reads or writes the stored fields.
    virtual void Serialise(hrSerialiser& s) = 0;
    // Takes the fields from the words of the source line (word 0 is the keyword). False when the
    // line lacks words or holds a bad one: it is logged, the compile-error flag set, and the thread
    // drops the statement.
    virtual bool LoadSource(const ovCutSceneWords& words) = 0;
    // Writes the source line: keyword, fields, line end.
    virtual void SaveSource(hrSerialiser& s) = 0;
    // Back to not started.
    virtual void Reset() { m_complete = false; }
    virtual void CorrectTime() {}
    // The animation controller the statement drives, null when none.
    virtual bkAnimationController* GetController() { return nullptr; }
    virtual float GetTotalTime() { return 0.0f; }
    virtual void SetTotalTime(float) {}

    void SetParentScript(ovCutSceneScript* script) { m_parentScript = script; }
    ovCutSceneScript* GetParentScript() const { return m_parentScript; }
    StatementType GetType() const { return m_type; }
    bool IsComplete() const { return m_complete; }
    // Set when the stored form read names something the script lacks: the reader drops it.
    bool IsDropped() const { return m_dropped; }

    // A new statement of the keyword (exact, case-sensitive); null for a word that names no built kind.
    static ovCutSceneStatementBase* StatementFactory(const kswString& keyword);
    // A new statement of the stored type; null for any other number.
    static ovCutSceneStatementBase* StatementFactory(StatementType type);
    // The keyword of a type, null for none.
    static const char* GetKeyword(StatementType type);

    // The cut-scene camera script the camera statements drive; set by the cut-scene system.
    static ovCutSceneCameraScript* m_cameraScript;

protected:
    // Logs the line with the problem, sets the compile-error flag and answers false.
    static bool RejectLine(const ovCutSceneWords& words, const char* problem);
    // The source line's words, or the stored form's name when reading it (words null): logs the
    // problem with them, sets the compile-error flag, marks the statement dropped and answers false.
    bool Reject(const ovCutSceneWords* words, const char* problem, const kswString& name);
    // True when the line has at least count words; else rejected as too short.
    static bool HasWords(const ovCutSceneWords& words, size_t count);
    // The time a statement ending remaining seconds past its end hands on, never more than dt.
    static float Overshoot(float remaining, float dt);
    // Source writing: the keyword, then each field after a blank.
    static void SourceKeyword(hrSerialiser& s, const char* keyword);
    static void SourceWord(hrSerialiser& s, const kswString& word);
    static void SourceFloat(hrSerialiser& s, float value);

    bool m_complete = false;
    bool m_dropped = false;
    StatementType m_type;
    ovCutSceneScript* m_parentScript = nullptr;
};
