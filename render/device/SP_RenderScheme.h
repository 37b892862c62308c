#pragma once
// A render scheme: which surfaces a frame is drawn into and how the finished image reaches the
// display. The device owns one current scheme and brackets every frame with its BeginFrame and
// EndFrame; the schemes themselves (default and supersampling, SP_RenderSchemes.h) derive from this.

#include "support/KSW_String.h"

#include <cstdint>

class spDepthBuffer;
class spFrameBuffer;
class spVideoMemoryPartition;

class spRenderScheme
{
public:
    // Deletes the partition; the device's current scheme, when it is this one, becomes null.
    virtual ~spRenderScheme();
    spRenderScheme(const spRenderScheme&) = delete;
    spRenderScheme& operator=(const spRenderScheme&) = delete;

    // Sets in frame, reads the display field and refresh count, counts the frame.
    virtual void BeginFrame();
    virtual void EndFrame();
    // Frame buffer 0 or 1 (meaning per scheme); null for any other status.
    virtual spFrameBuffer* GetFrameBuffer(int status) { return (void)status, nullptr; }
    virtual spDepthBuffer* GetDepthBuffer() { return nullptr; }

    // The device's display mode when the scheme was made.
    int GetDisplayMode() const { return m_displayMode; }
    const kswString& GetName() const { return m_name; }
    spVideoMemoryPartition* GetPartition() const { return m_partition; }
    int32_t GetFrameCount() const { return m_frameCount; }
    int32_t GetDisplayField() const { return m_displayField; }
    bool IsInFrame() const { return m_inFrame != 0; }

protected:
    // Named "RenderScheme #n"; its partition is a child of the device's current video partition.
    spRenderScheme();
    // The same with the display mode given.
    explicit spRenderScheme(int displayMode);
    void SetName(const char* name);

    spVideoMemoryPartition* m_partition = nullptr;
    kswString m_name;
    int32_t m_displayMode = 0;
    int32_t m_frameCount = 0;
    int32_t m_displayField = 2;
    uint32_t m_refreshCount = 0;
    uint8_t m_inFrame = 0;
};
