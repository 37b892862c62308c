#pragma once
// Test support of the cut-scene bridge: commands parsed from a line of script text, as a command
// statement builds them, and statements loaded from their line for a script.

#include "game/cutscene/script/OV_CutSceneRoutines.h"
#include "game/cutscene/script/OV_CutSceneStatementBase.h"
#include "game/cutscene/system/OV_CutSceneInterface.h"

#include <memory>

namespace ovTest
{

// The command of "Function Param(...) ..." (words at single blanks).
inline std::unique_ptr<ovCutSceneCommand> ParseCommand(const char* line)
{
    ovCutSceneWords words;
    ovCutSceneRoutines::Split(words, line);
    auto command = std::make_unique<ovCutSceneCommand>(words);
    kswClearContainerOfPointers(words);
    return command;
}

// The interface's answer to the command of the line.
inline int RunCommand(const ovCutSceneInterface& commands, const char* line)
{
    return commands.Execute(*ParseCommand(line));
}

// The statement of the line, loaded for the script; null when the factory or the loader refused.
inline std::unique_ptr<ovCutSceneStatementBase> LoadStatement(ovCutSceneScript& script, const char* line)
{
    ovCutSceneWords words;
    ovCutSceneRoutines::Split(words, line);
    std::unique_ptr<ovCutSceneStatementBase> statement(
        words.empty() ? nullptr : ovCutSceneStatementBase::StatementFactory(*words[0]));
    bool loaded = false;
    if (statement != nullptr)
    {
        statement->SetParentScript(&script);
        loaded = statement->LoadSource(words);
    }
    kswClearContainerOfPointers(words);
    return loaded ? std::move(statement) : nullptr;
}

} // namespace ovTest
