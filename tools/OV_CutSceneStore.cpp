/*
 * Compiles cut-scene source in a temporary ovCutSceneScript and returns its serialised bytes.
 * Errors come back through ovCutSceneSystem's static log and flag, so Store borrows both around
 * the load and puts them back before it returns.
 */
#include "tools/OV_CutSceneStore.h"

#include "game/cutscene/script/OV_CutSceneScript.h"
#include "game/cutscene/system/OV_CutSceneSystem.h"

#include "tools/HR_SerialisedBytes.h"

#include <memory>

std::string ovCutSceneStore::Write(ovCutSceneScript& script, bool binary)
{
    return hrSerialisedBytes(binary, [&](hrSerialiser& s) { script.Serialise(s); });
}

std::string ovCutSceneStore::Store(const std::string& source, bool binary, kswString& error)
{
    if (source.size() > static_cast<size_t>(ovCutSceneScript::c_maxSourceBytes))
    {
        error = kswFormatString("the source is longer than a script's %d bytes", ovCutSceneScript::c_maxSourceBytes);
        return {};
    }
    // The cut-scene system's load log and error flag are left as they were.
    const bool errorBefore = ovCutSceneSystem::m_compileErrorFound;
    const size_t logged = ovCutSceneSystem::m_messages.size();
    // Cleared so that the value read after the load tells of this source alone, not of an earlier
    // failure.
    ovCutSceneSystem::m_compileErrorFound = false;
    ovCutSceneScript script;
    script.LoadSource(kswString(source.c_str()), true);
    const bool failed = ovCutSceneSystem::m_compileErrorFound;
    for (size_t i = logged; failed && i < ovCutSceneSystem::m_messages.size(); ++i)
        error += (i > logged ? "; " : "") + ovCutSceneSystem::m_messages[i];
    // Drops what this load logged, even when it compiled. With 3 messages before and 2 new ones,
    // entries 3 and 4 are joined by "; " and the log shrinks to 3.
    ovCutSceneSystem::m_messages.resize(logged);
    ovCutSceneSystem::m_compileErrorFound = errorBefore;
    if (failed)
    {
        error = "the source does not compile: " + error;
        return {};
    }
    std::string stored = Write(script, binary);
    if (stored.empty())
        error = "the serialiser could not write the script";
    return stored;
}
