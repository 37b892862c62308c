#pragma once
// A render scheme: which surfaces a frame is drawn into and how the finished image reaches the
// display. The device owns one current scheme and brackets every frame with its BeginFrame and
// EndFrame; the schemes themselves (default and supersampling) derive from this.

class spDepthBuffer;
class spFrameBuffer;

class spRenderScheme
{
public:
    virtual ~spRenderScheme() = default;
    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;
    // Frame buffer 0 or 1 (meaning per scheme); null for any other status.
    virtual spFrameBuffer* GetFrameBuffer(int status) { return (void)status, nullptr; }
    virtual spDepthBuffer* GetDepthBuffer() { return nullptr; }

    // The device's display mode when the scheme was made.
    int GetDisplayMode() const { return m_displayMode; }

protected:
    explicit spRenderScheme(int displayMode) : m_displayMode(displayMode) {}

    int m_displayMode;
};
