#pragma once
// Per-glyph text effects. A text control with an effect routes its glyphs through GlyphRenderHandler,
// which hands them to the current effect's RenderGlyph while one is current and draws them plainly
// (additively) otherwise. The effect's timer runs from 0 to 1 as its owner updates it.

class ovUITextEffect
{
public:
    ovUITextEffect() = default;
    virtual ~ovUITextEffect() = default;
    ovUITextEffect(const ovUITextEffect&) = delete;
    ovUITextEffect& operator=(const ovUITextEffect&) = delete;

    // Progress starts at 1 backwards, else at 0.
    virtual void StartEffect(bool backwards);
    virtual void StopEffect();
    // Left, top, right, bottom of the glyph in display pixels, then its texture rectangle.
    virtual void RenderGlyph(float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                             float v1) = 0;

    // Moves the progress towards its end and holds it there; nothing while stopped. A duration of 0
    // reaches the end at once.
    void Update(float dt);
    bool IsRunning() const { return m_running; }
    // Rises from 0 to 1 in both directions.
    float PercentCompleted() const { return m_reverse ? 1.0f - m_progress : m_progress; }
    float GetProgress() const { return m_progress; }
    float GetDuration() const { return m_duration; }

    static void SetCurrentRenderHandler(ovUITextEffect* effect) { s_currRenderHandler = effect; }
    static ovUITextEffect* GetCurrentRenderHandler() { return s_currRenderHandler; }
    static void GlyphRenderHandler(float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                                   float v1);

protected:
    float m_duration = 0.0f;
    bool m_running = false;
    float m_progress = -1.0f;
    bool m_reverse = false;

private:
    static ovUITextEffect* s_currRenderHandler;
};

// Twelve additive grey copies of each glyph spread sideways by the progress.
class ovUITextEffectMotionBlur : public ovUITextEffect
{
public:
    explicit ovUITextEffectMotionBlur(float duration) { m_duration = duration; }
    void RenderGlyph(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) override;
};

// Glyphs darkened from the middle of the display towards its right edge.
class ovUITextEffectFaded : public ovUITextEffect
{
public:
    ovUITextEffectFaded() = default;
    void RenderGlyph(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) override;
};
