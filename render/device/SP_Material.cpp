/*
 * Hands a material's opacity and three colours to the validation utility.
 */
#include "render/device/SP_Material.h"

#include "render/device/SP_Validation.h"

void spMaterial::Validate() const
{
    spValidationUtility::ValidateFraction(m_diffuse.a, "material opacity");
    // This copy keeps a bad opacity from being reported twice.
    spColor diffuse = m_diffuse;
    diffuse.a = 1.0f;
    spValidationUtility::ValidateColor(diffuse, "material diffuse");
    spValidationUtility::ValidateColor(m_specular, "material specular");
    spValidationUtility::ValidateColor(m_ambient, "material ambient");
}
