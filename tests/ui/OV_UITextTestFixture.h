#pragma once
// A recording render device drawing in display pixels and a font on a 100 x 100 texture whose
// letters are 6 pixels wide and 8 high (no glyph below 32), for the text control and effect tests.

#include "tests/render/SP_TestRenderDevice.h"
#include "tests/render/extras/fonts/SP_FontTestFiles.h"

#include "render/device/SP_Immediate.h"
#include "render/extras/fonts/SP_Font.h"
#include "render/extras/textures/SP_Texture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace ovTest
{

class SizedTexture : public spTexture
{
public:
    SizedTexture() : spTexture("sized", "sized") {}
    int GetWidth() const override { return 100; }
    int GetHeight() const override { return 100; }
};

// One drawn sprite: its left and right edges and its colour.
struct Sprite
{
    float left;
    float right;
    unsigned colour;
};

class TextFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        m_device.Startup();
        spImmediate::SetDevice(&m_device);
        m_font.SetTexture(&m_texture);
        for (int c = 'A'; c <= 'z'; ++c)
        {
            const spxFontGlyph glyph = spTest::Glyph(0.0f, 0.1f, 0.06f, 0.18f);
            m_font.AddGlyph(&glyph, static_cast<uint16_t>(c));
        }
        m_device.Take();
    }
    void TearDown() override
    {
        spImmediate::SetDevice(nullptr);
        m_device.Shutdown();
    }

    // The sprites of the text primitives logged since the log was last taken, and the log.
    std::vector<Sprite> Sprites(std::vector<std::string>* log = nullptr)
    {
        std::vector<std::string> lines = m_device.Take();
        std::vector<Sprite> sprites;
        for (const std::string& line : lines)
        {
            if (line.rfind("RenderPrimitive", 0) != 0)
                continue;
            size_t at = line.find('(');
            while (at != std::string::npos)
            {
                float x0 = 0.0f, x1 = 0.0f, y = 0.0f, z = 0.0f;
                unsigned colour = 0;
                std::sscanf(line.c_str() + at, "(%f %f %f %x)", &x0, &y, &z, &colour);
                at = line.find('(', at + 1);
                if (at == std::string::npos)
                    break;
                std::sscanf(line.c_str() + at, "(%f %f %f %x)", &x1, &y, &z, &colour);
                sprites.push_back({x0, x1, colour});
                at = line.find('(', at + 1);
            }
        }
        if (log != nullptr)
            *log = lines;
        return sprites;
    }

    spTest::TestRenderDevice m_device;
    SizedTexture m_texture;
    spxFont m_font;
};

} // namespace ovTest
