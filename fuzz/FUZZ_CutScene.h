#pragma once
// What the cut-scene fuzz targets share: whether a loaded statement may be stepped in a fixture that
// starts no sound players (a sound that plays would be fatal) and whose play-anim statements must
// find their controller (a missing one is fatal by design).

#include "game/cutscene/script/OV_CutSceneControlStatements.h"
#include "game/cutscene/script/OV_CutSceneMotionStatements.h"
#include "game/cutscene/script/OV_CutSceneNamedActor.h"
#include "game/cutscene/script/OV_CutSceneScript.h"
#include "game/cutscene/script/OV_CutSceneSoundEffectStatements.h"

#include "animation/BK_AnimationActor.h"
#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"

#include <memory>
#include <string>

namespace fuzz
{

// The object's stored form (binary or text) in the buffer; empty when the stream went bad.
template <typename T>
std::string Store(T& object, bool binary, char* buffer, int size)
{
    std::unique_ptr<hrStream> stream;
    if (binary)
        stream = std::make_unique<hrBinaryMemoryOutputStream>(buffer, size);
    else
        stream = std::make_unique<hrTextMemoryOutputStream>(buffer, size);
    bool good = false;
    {
        hrSerialiser s(stream.get());
        object.Serialise(s);
        good = s.Good();
    }
    return good ? std::string(buffer, static_cast<size_t>(stream->Tell())) : std::string();
}

inline bool SafeToStep(ovCutSceneStatementBase* statement, const ovCutSceneScript& script)
{
    if (statement != nullptr && statement->GetType() == ovCutSceneStatementBase::StatementType_DoAction)
        statement = static_cast<ovStatementDoAction*>(statement)->GetStatement();
    if (statement == nullptr)
        return true;
    if (statement->GetType() == ovCutSceneStatementBase::StatementType_PlaySound)
        return static_cast<ovStatementPlaySound*>(statement)->IsSilent();
    if (statement->GetType() != ovCutSceneStatementBase::StatementType_PlayAnim)
        return true;
    const auto* play = static_cast<ovStatementPlayAnim*>(statement);
    ovCutSceneNamedActor* actor = script.GetNamedActor(play->GetActorName().c_str());
    bkAnimationActor* animation = actor != nullptr ? actor->GetActorSafe() : nullptr;
    return animation != nullptr && animation->GetController(play->GetAnimationName()) != nullptr;
}

} // namespace fuzz
