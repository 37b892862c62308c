/*
 * Gives the script words one spelling each, as compile-time strings that need no object. The
 * statement factory and the thread loader compare against them exactly, so changing a word or its
 * case here stops existing scripts that use it from matching.
 */
#pragma once
// The vocabulary of cut-scene scripts: section and statement keywords, parameter kinds, the actor
// sources with a meaning of their own and the script file extensions.

class ovCutSceneToken
{
public:
    // Held without a dot, so code that joins an extension to a file name has to supply it.
    static constexpr const char* c_inputFileExtension = "cs";
    static constexpr const char* c_outputTFileExtension = "cst";

    // Sections.
    static constexpr const char* c_tokenActor = "actor";
    static constexpr const char* c_tokenCreature = "creature";
    static constexpr const char* c_tokenParticle = "ParticleEffect";
    static constexpr const char* c_tokenEvent = "event";
    static constexpr const char* c_tokenKeyframeDef = "keyframeDef";
    static constexpr const char* c_tokenCurve = "curve";
    static constexpr const char* c_tokenAnimSoundSync = "animSoundSync";
    static constexpr const char* c_tokenThread = "thread";
    static constexpr const char* c_tokenTrue = "true";
    // A thread name, not a section: a thread so named does not start on loading and is not rewound
    // by Reset.
    static constexpr const char* c_tokenCleanUp = "CleanUp";

    // Statements.
    static constexpr const char* c_tokenWaitTime = "waitTime";
    // The order of this list carries no meaning. A statement's number comes from its place in the
    // keyword table of the statement base, where this word is at 1, and a new word makes no
    // statement until that table, the enum and the factory know it.
    static constexpr const char* c_tokenDoAction = "doAction";
    static constexpr const char* c_tokenWaitEvent = "waitEvent";
    static constexpr const char* c_tokenTriggerEvent = "triggerEvent";
    static constexpr const char* c_tokenMakeVisible = "makeVisible";
    static constexpr const char* c_tokenPlayAnim = "playAnim";
    static constexpr const char* c_tokenPlaySound = "playSound";
    static constexpr const char* c_tokenKeyframe = "keyframe";
    static constexpr const char* c_tokenMove = "move";
    static constexpr const char* c_tokenCameraInterest = "cameraInterest";
    // The word after it in a source line is one of the screen effects below.
    static constexpr const char* c_tokenSpecialEffect = "specialEffect";
    static constexpr const char* c_tokenCommand = "command";
    // Screen effects.
    static constexpr const char* c_tokenFadeToBlack = "fadeToBlack";
    static constexpr const char* c_tokenFadeFromBlack = "fadeFromBlack";
    static constexpr const char* c_tokenFadeToWhite = "fadeToWhite";
    static constexpr const char* c_tokenFadeFromWhite = "fadeFromWhite";
    static constexpr const char* c_tokenCropIn = "cropIn";
    static constexpr const char* c_tokenCropOut = "cropOut";
    // Takes five more words after its seconds: a factor, x, y, z and another factor.
    static constexpr const char* c_tokenCameraShake = "cameraShake";
    static constexpr const char* c_tokenHudOn = "hudOn";
    static constexpr const char* c_tokenHudOff = "hudOff";
    // Targets and names statements treat apart.
    static constexpr const char* c_tokenThis = "this";
    static constexpr const char* c_tokenAllCreatures = "allCreatures";

    // Parameter kinds of commands.
    static constexpr const char* c_tokenString = "String";
    // Besides commands, playSound uses this kind for a fixed place, as in Vector3D(1,2,3), where
    // String names an actor to follow.
    static constexpr const char* c_tokenVector3D = "Vector3D";
    static constexpr const char* c_tokenVector4D = "Vector4D";
    static constexpr const char* c_tokenFloat = "Float";
    static constexpr const char* c_tokenInt = "Int";
    static constexpr const char* c_tokenBool = "Bool";

    // Actor sources.
    static constexpr const char* c_PlayerActorName = "Player";
    static constexpr const char* c_CameraActorName = "Camera";
    static constexpr const char* c_SecondaryCameraActorName = "SecondaryCamera";
    static constexpr const char* c_SceneNodeActorName = "SceneNode";
};
