#pragma once
// The lighting response of a surface: ambient, diffuse and specular colours and a specular power;
// the alpha of the diffuse colour is the surface's opacity. A plain record of 13 floats.

#include "support/SP_Color.h"

class spMaterial
{
public:
    spColor m_ambient;
    spColor m_diffuse;
    spColor m_specular;
    float m_specularPower;

    // Reports, through the validation manager, an opacity outside 0 to 1 ("material opacity") and
    // colour components outside 0 to 1 of the diffuse colour with alpha 1 ("material diffuse"), the
    // specular ("material specular") and the ambient ("material ambient") colours.
    void Validate() const;
};

// Ambient black, diffuse white, specular black, power 0.
inline constexpr spMaterial spMaterialDefault = {spColorBlack, spColorWhite, spColorBlack, 0.0f};
