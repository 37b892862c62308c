// library: orv_game
// Arbitrary bytes as one statement line of a cut-scene script: comments stripped, white space
// simplified, cut into words, made into a statement by its keyword and loaded for a script with one
// actor, written as source, stored in binary and read back, then updated a few steps against a
// command group holding every static signature; the words after the keyword also go as a command to
// each static slot. Nothing may crash, read outside the data, hang or leave a heap block behind, and
// a statement read back from its stored form must store the same bytes again.

#include "fuzz/FUZZ_CutScene.h"
#include "fuzz/FUZZ_Harness.h"

#include "game/core/OV_Event.h"
#include "game/cutscene/system/OV_CutSceneSystem.h"
#include "game/cutscene/script/OV_CutSceneControlStatements.h"
#include "game/cutscene/script/OV_CutSceneNamedActor.h"
#include "game/cutscene/script/OV_CutSceneScript.h"
#include "game/cutscene/system/OV_CutSceneInterface.h"
#include "game/cutscene/system/OV_CutSceneInterfaceManager.h"
#include "game/player/OV_PlayerManager.h"

#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"
#include "render/scene/SP_SceneNode.h"
#include "support/SP_Color.h"

#include <cstring>
#include <memory>
#include <string>

namespace
{

constexpr int c_storedBytes = 1 << 16;

int s_calls = 0;

ovFunctionPointer_Static* s_slots[ovFunctionPointer_Static::Slot_Count];
ovCutSceneScript* s_script = nullptr;
spSceneNode* s_node = nullptr;

// A static pointer of the slot, its function counting its calls.
ovFunctionPointer_Static* MakeSlot(int slot)
{
    switch (slot)
    {
    case 0:
        return new ovFunctionPointer_Static([](int) { ++s_calls; });
    case 1:
        return new ovFunctionPointer_Static([](const mlVector3D&) { ++s_calls; });
    case 2:
        return new ovFunctionPointer_Static([](const mlVector3D&, const mlVector3D&) { ++s_calls; });
    case 3:
        return new ovFunctionPointer_Static([](const mlVector3D&, const mlVector3D&, const mlVector4D&) { ++s_calls; });
    case 4:
        return new ovFunctionPointer_Static([](const mlVector3D&, bool) { ++s_calls; });
    case 5:
        return new ovFunctionPointer_Static([](const mlVector3D&, float) { ++s_calls; });
    case 6:
        return new ovFunctionPointer_Static([](const kswString&) { ++s_calls; });
    case 7:
        return new ovFunctionPointer_Static([](const mlVector3D&, float, const kswString&) { ++s_calls; });
    case 8:
        return new ovFunctionPointer_Static([]() { ++s_calls; });
    case 9:
        return new ovFunctionPointer_Static([](int, int) { ++s_calls; });
    case 10:
        return new ovFunctionPointer_Static([](const mlVector4D&, float, float) { ++s_calls; });
    case 11:
        return new ovFunctionPointer_Static([](const mlVector3D&, const spColor&) { ++s_calls; });
    case 12:
        return new ovFunctionPointer_Static([](bool) { ++s_calls; });
    default:
        return new ovFunctionPointer_Static([](float, float) { ++s_calls; });
    }
}

// "Misc" holds one function of each slot, "F0" to "F13", each timed by its parameter 1 when it has one.
void Setup()
{
    for (int slot = 0; slot < ovFunctionPointer_Static::Slot_Count; ++slot)
        s_slots[slot] = MakeSlot(slot);
    ovCutSceneInterface* misc = ovCutSceneInterfaceManager::RequestInterface("Misc");
    for (int slot = 0; slot < ovFunctionPointer_Static::Slot_Count; ++slot)
    {
        auto* entry = new ovFunctionInterfaceStatic(kswFormatString("F%d", slot).c_str(), 1);
        entry->SetFunctionPointer(MakeSlot(slot));
        misc->Add(entry, true);
    }
    s_script = new ovCutSceneScript;
    s_node = new spSceneNode;
    auto* hero = new ovCutSceneNamedActor;
    hero->SetName("hero");
    hero->SetNode(s_node);
    hero->GetInterface()->Add(ovMakeFunctionInterface("Activate", s_script, &ovCutSceneScript::Activate), true);
    s_script->AddActor(hero);
    ovPlayerManager::GetInstance();
    ovCutSceneSystem::m_messages.reserve(16);
}

// The statement's stored form; empty when it did not fit or the stream went bad.
std::string Store(ovCutSceneStatementBase& statement, char* buffer)
{
    hrBinaryMemoryOutputStream stream(buffer, c_storedBytes);
    bool good = false;
    {
        hrSerialiser s(&stream);
        statement.Serialise(s);
        good = s.Good();
    }
    return good ? std::string(buffer, static_cast<size_t>(stream.Tell())) : std::string();
}

void Check(const uint8_t* data, size_t size)
{
    kswString line(reinterpret_cast<const char*>(data), size);
    ovCutSceneRoutines::StripComments(line);
    ovCutSceneRoutines::SimplifyWhiteSpace(line);
    ovCutSceneRoutines::GetLine(line, 0);
    ovCutSceneWords words;
    ovCutSceneRoutines::Split(words, line);
    if (words.size() > 1)
    {
        ovCutSceneCommand command(ovCutSceneWords(words.begin() + 1, words.end()));
        for (ovFunctionPointer_Static* slot : s_slots)
            slot->Call(command);
    }
    std::unique_ptr<ovCutSceneStatementBase> statement(
        words.empty() ? nullptr : ovCutSceneStatementBase::StatementFactory(*words[0]));
    if (statement != nullptr)
    {
        statement->SetParentScript(s_script);
        if (statement->LoadSource(words))
        {
            static char s_text[c_storedBytes];
            {
                hrTextMemoryOutputStream stream(s_text, c_storedBytes);
                hrSerialiser s(&stream);
                statement->SaveSource(s);
            }
            static char s_stored[c_storedBytes];
            const std::string stored = Store(*statement, s_stored);
            if (!stored.empty())
            {
                std::unique_ptr<ovCutSceneStatementBase> read(
                    ovCutSceneStatementBase::StatementFactory(statement->GetType()));
                read->SetParentScript(s_script);
                std::memcpy(s_stored, stored.data(), stored.size());
                {
                    hrBinaryMemoryInputStream stream(s_stored, static_cast<int>(stored.size()));
                    hrSerialiser s(&stream);
                    read->Serialise(s);
                    if (!s.Good())
                        __builtin_trap();
                }
                if (Store(*read, s_stored) != stored)
                    __builtin_trap();
            }
            // A loop's play-anim hands on more than the step (its time of -1 is passed by a second).
            const bool handsOnMore = statement->GetType() == ovCutSceneStatementBase::StatementType_PlayAnim;
            if (fuzz::SafeToStep(statement.get(), *s_script))
            {
                statement->GetTotalTime();
                for (float dt : {0.1f, 0.5f, 0.0f})
                    if (statement->Update(dt) > dt && !handsOnMore)
                        __builtin_trap();
                statement->Reset();
                statement->Update(2.0f);
            }
        }
    }
    kswClearContainerOfPointers(words);
    ovCutSceneSystem::m_messages.clear();
    s_script->Activate(true);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_ready = (Setup(), true);
    (void)s_ready;
    fuzz::HeapCheck check;
    ovEvent::Startup();
    Check(data, size);
    ovEvent::Shutdown();
    return 0;
}
