#pragma once
// Test support of the cut-scene bridge: commands parsed from a line of script text, as a command
// statement builds them.

#include "game/cutscene/script/OV_CutSceneRoutines.h"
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

} // namespace ovTest
