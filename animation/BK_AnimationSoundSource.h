#pragma once
// Sound sources: one sample file, loaded whole when the source is read, whose length (file bytes at
// 88,200 a second: 16-bit samples at 44,100 a second, one channel, header included) the controller
// plays through like any other source. The controller calls two hooks when the sound should start
// or stop; here they do nothing, so a sound source only keeps time.
//
// Data (inside the source block, version 1): "Samplename\t" string line end | "Filename\t" string
// line end.
//
// The sample file is a RIFF WAVE file of 16-bit samples; only its "data" chunk is looked for, at
// offsets that are multiples of 4 (the 8-byte chunk header wholly inside the file). A chunk size
// beyond the file is cut to the bytes present.

#include "animation/BK_AnimationController.h"
#include "animation/BK_AnimationSource.h"

#include <cstdint>

class bkxAnimationSoundSource : public bkAnimationSource
{
public:
    bkxAnimationSoundSource() = default;
    // Shares the other's loaded file; name, file name, length, size and samples copied.
    bkxAnimationSoundSource(const bkxAnimationSoundSource& other);
    // Drops its share of the file data.
    ~bkxAnimationSoundSource() override;

    void TransformCoordinates(const mlTransform&) override {}
    float GetLength() override { return m_length; }
    const kswString& GetSourceType() const override;
    // 40 + the name's and file name's lengths + the file's size.
    int GetMemorySize() override;
    bkAnimationSource* Clone() const override;
    int GetAnimatedNodeNameCount() const override { return 0; }
    kswString GetAnimatedNodeName(int) const override { return kswString(); }
    // A new bkxAnimationSoundController.
    bkAnimationController* GetController(bkAnimationActor* actor) override;
    // Reading loads the file.
    void SerialiseData(hrSerialiser& s) override;

    // Loads the whole file; false (nothing loaded, length 0) when it cannot be opened. Running out of
    // memory for it is fatal.
    bool loadSound();

    virtual int GetBufferSize() const { return m_fileSize; }
    virtual int64_t GetSampleCount() const { return m_sampleCount; }
    const uint8_t* GetSampleData() const { return m_sampleData; }
    const uint8_t* GetFileData() const;
    void SetFileName(const kswString& name) { m_fileName = name; }
    const kswString& GetFileName() const { return m_fileName; }

private:
    // The loaded file, shared by a source and its clones; the last to let go frees it.
    struct FileData
    {
        int m_references;
        uint8_t* m_bytes;
    };

    void ReleaseFile();

    kswString m_fileName;
    float m_length = 0.0f;
    FileData* m_fileData = nullptr;
    int m_fileSize = 0;
    const uint8_t* m_sampleData = nullptr;
    int64_t m_sampleCount = 0;
};

class bkxAnimationSoundSourceFactory : public bkAnimationSourceFactory
{
public:
    bkAnimationSource* GetInstance() const override;
    const kswString& GetSourceName() const override;
};

class bkxAnimationSoundController : public bkAnimationController
{
public:
    bkxAnimationSoundController(bkxAnimationSoundSource* source, bkAnimationActor* actor);

    int GetMemorySize() override { return 68; }
    // Advances the time (never reversed by the direction), handles the ends and calls the hooks.
    void Update(float dt) override;
    void Apply() override {}

    // Called when the sound should start and stop; nothing here.
    virtual void startPlaying() {}
    virtual void stopPlaying() {}

    bool IsSoundStarted() const { return m_soundStarted; }

private:
    void Stop();

    bool m_soundStarted = false;
};
