/*
 * Names the supported mode indices, each the sum of its width index, 8 times its height index, 128
 * for PAL and 256 for non-interlaced.
 */
#pragma once
// Display-mode indices of the console device: bits 0-2 the width index (0 256, 1 320, 2 384, 3 512,
// 4 640), bits 3-6 the height index (0 224, 1 240, 2 256, 3 320, 4 352, 5 384, 6 416, 7 448, 8 480,
// 9 512), bit 7 PAL, bit 8 non-interlaced.

constexpr int spPS2DisplayMode_512x448_NTSC = 59;
constexpr int spPS2DisplayMode_512x480_NTSC = 67;
constexpr int spPS2DisplayMode_512x512_NTSC = 75;
constexpr int spPS2DisplayMode_640x448_NTSC = 60;
constexpr int spPS2DisplayMode_640x480_NTSC = 68;
constexpr int spPS2DisplayMode_640x512_NTSC = 76;
// The modes of 224, 240 and 256 lines are non-interlaced: 260 is 256 + 0 * 8 + 4.
constexpr int spPS2DisplayMode_640x224_NTSC = 260;
constexpr int spPS2DisplayMode_640x240_NTSC = 268;
constexpr int spPS2DisplayMode_640x256_NTSC = 276;
constexpr int spPS2DisplayMode_512x224_NTSC = 259;
constexpr int spPS2DisplayMode_512x240_NTSC = 267;
constexpr int spPS2DisplayMode_512x256_NTSC = 275;
constexpr int spPS2DisplayMode_256x512_NTSC = 72;
constexpr int spPS2DisplayMode_256x320_NTSC = 24;

// Each PAL value is its NTSC namesake plus 128, here 59 + 128. The two 256-wide modes have no PAL
// form.
constexpr int spPS2DisplayMode_512x448_PAL = 187;
constexpr int spPS2DisplayMode_512x480_PAL = 195;
constexpr int spPS2DisplayMode_512x512_PAL = 203;
constexpr int spPS2DisplayMode_640x448_PAL = 188;
constexpr int spPS2DisplayMode_640x480_PAL = 196;
constexpr int spPS2DisplayMode_640x512_PAL = 204;
constexpr int spPS2DisplayMode_640x224_PAL = 388;
constexpr int spPS2DisplayMode_640x240_PAL = 396;
constexpr int spPS2DisplayMode_640x256_PAL = 404;
constexpr int spPS2DisplayMode_512x224_PAL = 387;
constexpr int spPS2DisplayMode_512x240_PAL = 395;
constexpr int spPS2DisplayMode_512x256_PAL = 403;

// Index 60, which is 7 * 8 + 4 with both flag bits clear.
constexpr int spPS2DisplayMode_Default = spPS2DisplayMode_640x448_NTSC;
