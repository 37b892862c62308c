#pragma once
// Display-mode indices of the console device: bits 0-2 the width index (0 256, 1 320, 2 384, 3 512,
// 4 640), bits 3-6 the height index (0 224, 1 240, 2 256, 3 320, 4 352, 5 384, 6 416, 7 448, 8 480,
// 9 512), bit 7 PAL, bit 8 non-interlaced.

constexpr int spPS2DisplayMode_512x448_NTSC = 59;
constexpr int spPS2DisplayMode_640x448_NTSC = 60;
constexpr int spPS2DisplayMode_640x448_PAL = 188;
constexpr int spPS2DisplayMode_512x512_PAL = 203;
constexpr int spPS2DisplayMode_Default = spPS2DisplayMode_640x448_NTSC;
