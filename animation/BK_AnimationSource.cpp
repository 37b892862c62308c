/*
 * Keeps the linked list of source factories and frames each source's data in a versioned block.
 * Factories link themselves in as they are constructed, and CreateSourceOfKind searches that list
 * by name to make an empty source. Serialise can then fill it, handing over to the kind's
 * SerialiseData only if the version is in range.
 */
#include "animation/BK_AnimationSource.h"

#include "animation/BK_AnimationAimAtNode.h"
#include "animation/BK_AnimationIK.h"
#include "animation/BK_AnimationManager.h"
#include "animation/BK_AnimationProcedural.h"
#include "animation/BK_AnimationScript.h"
#include "animation/BK_AnimationSoundSource.h"
#include "animation/BK_AnimationStream.h"

#include "files/HR_Serialiser.h"

int g_animationSourceBaseDataVersion = 0;

// Initialised by a constant, so it is null before any factory constructor runs, whatever order the
// source files are initialised in.
bkAnimationSourceFactory* bkAnimationSourceFactory::s_firstFactory = nullptr;

bkAnimationSourceFactory::bkAnimationSourceFactory() : m_next(s_firstFactory)
{
    // Only the pointer is stored here, as the derived factory is not yet constructed and its name
    // cannot be asked for.
    s_firstFactory = this;
}

int bkAnimationSource::GetMemorySize()
{
    return 12 + static_cast<int>(m_name.size());
}

int bkAnimationSource::GetCodeVersion() const
{
    return 1;
}

int bkAnimationSource::GetOldestSupportedVersion() const
{
    // A kind that overrides GetCodeVersion alone therefore accepts exactly that version.
    return GetCodeVersion();
}

void bkAnimationSource::Serialise(hrSerialiser& s)
{
    s.BeginBlock(GetSourceType(), &m_name);
    // Preset for writing and overwritten when reading. The global is set before SerialiseData
    // runs, so the kind can choose its layout by it.
    int version = GetCodeVersion();
    s.TextFormatting("Version\t");
    s.Serialise(version);
    s.TextNewLine();
    g_animationSourceBaseDataVersion = version;
    if (version < GetOldestSupportedVersion() || version > GetCodeVersion())
    {
        bkAnimationManager::FileLoadError(
            kswFormatString("Version mismatch in bkAnimationSource: %s (data == %i, code == %i)",
                            m_name.c_str(), version, GetCodeVersion()));
        // Skips the unread data so that the EndBlock below, shared by both paths, closes the right
        // block.
        s.SeekBlockEnd();
    }
    else
    {
        SerialiseData(s);
    }
    s.EndBlock(hrSerialiser::c_defaultComment);
}

bkAnimationSource* bkAnimationSource::CreateSourceOfKind(const kswString& kindName)
{
    for (bkAnimationSourceFactory* f = bkAnimationSourceFactory::GetFirst(); f != nullptr; f = f->GetNext())
    {
        if (f->GetSourceName() == kindName)
            return f->GetInstance();
    }
    return nullptr;
}

// Naming each class here makes the linker bring in its source file from a static library, and with
// it the factory object that adds the kind to the list.
void bkAnimationSource::Startup()
{
    delete new bkAnimationStream;
    delete new bkAnimationScript;
    delete new bkxAnimationSoundSource;
    delete new bkAnimationProcedural;
    delete new bkAnimationIK;
    delete new bkAnimationAimAtNode;
}
