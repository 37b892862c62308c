#include "render/device/SP_Validation.h"

#include "support/KSW_Fatal.h"
#include "support/ML_Scalar.h"
#include "support/ML_Transform.h"
#include "support/SP_Color.h"

#include <cmath>
#include <cstdarg>
#include <cstring>

namespace
{

kswString s_contexts[spValidationContext::c_maxDepth];
int s_depth = 0;

spValidationErrorHandlerDefault s_defaultHandler;
spValidationErrorHandler* s_handler = &s_defaultHandler;

void ValidateFractionValue(float value, const char* name)
{
    spValidationUtility::ValidateFloat(value, name);
    if (!(value >= 0.0f && value <= 1.0f))
        spValidationManager::ThrowError("value out of range (%10.6f)\n", value);
}

} // namespace

spValidationContext::spValidationContext(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const char* text = kswInternal::FormatDebugStringVarArg(format, arguments);
    va_end(arguments);
    // Levels beyond the stack are counted but not described.
    if (s_depth < c_maxDepth)
        s_contexts[s_depth] = text;
    ++s_depth;
}

spValidationContext::~spValidationContext()
{
    --s_depth;
}

int spValidationContext::GetDepth()
{
    return s_depth;
}

const kswString& spValidationContext::GetDescription(int level)
{
    return s_contexts[level];
}

void spValidationManager::ThrowError(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    kswString message = kswInternal::FormatDebugStringVarArg(format, arguments);
    va_end(arguments);

    kswString report;
    int depth = s_depth < spValidationContext::c_maxDepth ? s_depth : spValidationContext::c_maxDepth;
    for (int i = 0; i < depth; ++i)
    {
        report.append(static_cast<size_t>(2 * i), ' ');
        report += s_contexts[i];
        if (report.empty() || report.back() != '\n')
            report += '\n';
    }
    report += message;
    s_handler->HandleSceneError(report);
}

spValidationErrorHandler* spValidationManager::SetErrorHandler(spValidationErrorHandler* handler)
{
    spValidationErrorHandler* previous = s_handler;
    s_handler = handler != nullptr ? handler : &s_defaultHandler;
    return previous;
}

spValidationErrorHandler* spValidationManager::GetErrorHandler()
{
    return s_handler;
}

bool spValidationUtility::ValidateFloat(float value, const char* name)
{
    if (mlIsValid(value))
        return true;
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    spValidationManager::ThrowError("%s invalid float -- %10.6f %08x\n", name, static_cast<double>(value),
                                    bits);
    return false;
}

void spValidationUtility::ValidateFraction(float value, const char* label)
{
    spValidationContext context("%s", label);
    ValidateFractionValue(value, label);
}

void spValidationUtility::ValidateColor(const spColor& colour, const char* label)
{
    spValidationContext context("%s", label);
    const float components[4] = {colour.a, colour.r, colour.g, colour.b};
    const char* const names[4] = {"alpha", "red", "green", "blue"};
    for (int i = 0; i < 4; ++i)
    {
        spValidationContext component("%s", names[i]);
        ValidateFractionValue(components[i], names[i]);
    }
}

void spValidationUtility::ValidateVector(const mlVector3D& vector, const char* label)
{
    spValidationContext context("%s", label);
    ValidateFloat(vector.x, "vector.x");
    ValidateFloat(vector.y, "vector.y");
    ValidateFloat(vector.z, "vector.z");
}

void spValidationUtility::ValidateTransform(const mlTransform& transform, const char* label)
{
    spValidationContext context("%s", label);
    {
        spValidationContext translation("translation");
        ValidateFloat(transform.m_translation.x, "vector.x");
        ValidateFloat(transform.m_translation.y, "vector.y");
        ValidateFloat(transform.m_translation.z, "vector.z");
    }
    {
        spValidationContext rotation("rotation");
        const mlQuaternion& q = transform.m_rotation;
        ValidateFloat(q.x, "quaternion.x");
        ValidateFloat(q.y, "quaternion.y");
        ValidateFloat(q.z, "quaternion.z");
        ValidateFloat(q.w, "quaternion.w");
        float m = q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z;
        if (std::fabs(m - 1.0f) > 0.001f)
            spValidationManager::ThrowError("invalid quaternion (non-normalised)\n(%10.6f, (%10.6f, %10.6f, "
                                            "%10.6f)) magnitude squared=%10.6f\n",
                                            q.w, q.x, q.y, q.z, m);
    }
    ValidateFloat(transform.m_scale, "scale");
}
