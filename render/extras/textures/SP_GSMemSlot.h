#pragma once
// A place in GS memory that holds one image data block of a native texture.

class spTextureNative_Playstation2_ImageData;

struct spGSMemSlot
{
    int m_address = 0;                                             // GS block address, in blocks of 256 bytes
    spTextureNative_Playstation2_ImageData* m_imageData = nullptr; // null while the slot is free
};
