#pragma once
// The making-of pictures: a series of slides, each one picture or a row or column of pictures, paged
// left and right; a change slides the old slide out and the new one in across the display in half a second.

#include "ui/QK_Item.h"

#include <cstdint>
#include <vector>

class spTexture;

// The slide kinds by their names in the data.
extern const kswString c_ovItemSlideShow_CombinationString[3];

class ovItemSlideShow : public qkItem
{
public:
    static constexpr int c_version = 1;
    static const kswString s_type;
    static constexpr float c_changeSeconds = 0.5f;

    enum Combination : int
    {
        Combination_Single = 0,
        Combination_Horizontal = 1,
        Combination_Vertical = 2,
    };
    enum Move : int32_t
    {
        Move_Still = 0,
        Move_Previous = 1,
        Move_Next = 2,
        Move_In = 3,
        Move_Out = 4,
    };
    struct Slide
    {
        Combination combination = Combination_Single;
        std::vector<kswString> pictures;
        int firstPicture = 0;
    };

    ovItemSlideShow() = default;
    ~ovItemSlideShow() override;

    const kswString& GetType() const override { return s_type; }
    kswString& GetVersion(kswString& s) const override
    {
        return addVersionNumberToString(qkItem::GetVersion(s), c_version);
    }
    bool serialiseCheck(kswString& s) override
    {
        return serialiseCheckTest(s, c_version) && qkItem::serialiseCheck(s);
    }
    // The flags, then the block "Pictures" of one block per slide named by its kind. A block of another
    // name, or a show without a slide, is damage: fatal while damage is fatal, else the stream goes bad.
    hrSerialiser& serialiseData(hrSerialiser& ser) override;
    void* AsClass(const kswString& type) override
    {
        return &type == &s_type ? static_cast<void*>(this) : qkItem::AsClass(type);
    }

    // Every picture through the archive on the first load (one that cannot be had is fatal); freed on
    // the last unload.
    bool LoadResources() override;
    bool UnloadResources() override;
    void Update(float dt) override;
    void Render() override;
    // Left and right page while the show stands still; the rest is ignored.
    const char* ProcessInput(qkInput input, qkPlayer player) override;
    void ExecTransition_MoveIn() override;
    void ExecTransition_Active() override;
    void ExecTransition_MoveOut() override;
    void ExecTransition_Inactive() override;

    // Draws the slide moved right by offset display widths.
    void RenderPicture(int slide, float offset);

    int GetSlideCount() const { return static_cast<int>(m_slides.size()); }
    const Slide& GetSlide(int index) const { return m_slides[static_cast<size_t>(index)]; }
    int GetCurrent() const { return m_current; }
    int32_t GetMove() const { return m_move; }
    float GetPosition() const { return m_position; }
    spTexture* GetTexture(int picture) const { return m_textures != nullptr ? m_textures[picture] : nullptr; }

private:
    // Ends a slide change at once; fatal while moving in or out.
    void ForceCurrentSlideFinish();
    int PictureCount() const;
    // The trace line of the slide shown now.
    void TraceSlide() const;

    std::vector<Slide> m_slides;
    spTexture** m_textures = nullptr;
    int m_current = -1;
    int32_t m_move = Move_Still;
    float m_position = 0.0f;
};
