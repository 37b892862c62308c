/*
 * Fills a named pose from one script line and streams it in the fixed order name, position,
 * orientation, field of view. The line is first reduced to plain words by the shared routines, and
 * the members change only if the word count fits.
 */
#include "game/cutscene/script/OV_CutSceneNamedKeyframe.h"

#include "game/cutscene/system/OV_CutSceneSystem.h"
#include "game/cutscene/script/OV_CutSceneRoutines.h"

bool ovCutSceneNamedKeyframe::LoadSource(const kswString& text, size_t position)
{
    kswString line(text);
    ovCutSceneRoutines::GetLine(line, position);
    // Brackets go first and the blanks are squeezed after, since removing them leaves double
    // blanks that would count as empty words. "keyframeDef k ( 1 2 3 ) ( 1 0 0 0 ) 60" thus yields
    // exactly ten words.
    ovCutSceneRoutines::RemoveCharacter(line, '(');
    ovCutSceneRoutines::RemoveCharacter(line, ')');
    ovCutSceneRoutines::SimplifyWhiteSpace(line);
    ovCutSceneWords words;
    ovCutSceneRoutines::Split(words, line);
    const bool good = words.size() == 10;
    if (good)
    {
        m_name = *words[1];
        ovCutSceneRoutines::SetVector(words[2]->c_str(), words[3]->c_str(), words[4]->c_str(), m_position);
        ovCutSceneRoutines::SetQuaternion(words[5]->c_str(), words[6]->c_str(), words[7]->c_str(), words[8]->c_str(),
                                          m_orientation);
        ovCutSceneRoutines::SetFloat(words[9]->c_str(), m_fov);
    }
    else
    {
        ovCutSceneSystem::CompileError("Error reading keyframe on this line:");
        ovCutSceneSystem::CompileError(kswFormatString("\"%s\"", line.c_str()));
    }
    kswClearContainerOfPointers(words);
    return good;
}

void ovCutSceneNamedKeyframe::Serialise(hrSerialiser& s)
{
    ovCutSceneRoutines::SerialiseWord(s, m_name, "Keyframe name");
    ovCutSceneRoutines::SerialiseVector(s, m_position, "Keyframe position", false);
    ovCutSceneRoutines::SerialiseQuaternion(s, m_orientation, "Keyframe orientation", false);
    ovCutSceneRoutines::SerialiseFloat(s, m_fov, "Keyframe fov");
}
