#pragma once
// A cut-scene script's stored form made from its source text: the script loads the source as a level's
// script list loads a ".cs" file (its keyframes keeping their names) and writes itself through the
// serialiser, as text (the form a ".cst" name reads) or in binary (any other extension).

#include "support/KSW_String.h"

#include <string>

class ovCutSceneScript;

class ovCutSceneStore
{
public:
    // The stored form of the source; empty with the reason in error (the compile errors) when the source
    // does not compile or is longer than a script's source may be. The cut-scene system's load log and
    // error flag stay as they were.
    static std::string Store(const std::string& source, bool binary, kswString& error);
    // The stored form of a loaded script (empty when the serialiser fails).
    static std::string Write(ovCutSceneScript& script, bool binary);
};
