#pragma once
// The description of one save's icon.sys record, filled by the caller.

#include "support/KSW_String.h"
#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

class ovMemoryCardIconDataPS2
{
public:
    kswString m_directory; // the card directory that receives the file, ending in "/"
    float m_transparency = 0.0f;
    spColor m_backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    mlVector3D m_lightDirection[3];
    spColor m_lightColor[3];
    spColor m_ambientColor{0.0f, 0.0f, 0.0f, 1.0f};
    kswString m_title; // ASCII: letters, digits, space and brackets
    uint16_t m_titleLineBreak = 0;
    kswString m_viewIconFile;
    kswString m_copyIconFile;
    kswString m_deleteIconFile;
};
