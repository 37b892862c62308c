#pragma once
// Shared reporting of scene-data validation: scoped context descriptions, one error function that
// reports a message with the open contexts, and reusable checks of floats, fractions, vectors,
// colours and transforms. Validation never changes what it checks and never stops the program.

#include "support/KSW_String.h"

class mlTransform;
class mlVector3D;
class spColor;

// Receives every report: the open contexts, one line each indented two spaces per level, then the
// message.
class spValidationErrorHandler
{
public:
    virtual ~spValidationErrorHandler() = default;
    virtual void HandleSceneError(const kswString& message) = 0;
};

// Ignores every report.
class spValidationErrorHandlerDefault : public spValidationErrorHandler
{
public:
    void HandleSceneError(const kswString&) override {}
};

// One level of context, open for the object's lifetime.
class spValidationContext
{
public:
    static constexpr int c_maxDepth = 40;

    // Formats the description printf-style and opens the level.
    explicit spValidationContext(const char* format, ...) __attribute__((format(printf, 2, 3)));
    ~spValidationContext();

    spValidationContext(const spValidationContext&) = delete;
    spValidationContext& operator=(const spValidationContext&) = delete;

    // Levels open now.
    static int GetDepth();
    static const kswString& GetDescription(int level);
};

class spValidationManager
{
public:
    // Formats the message printf-style and hands it, after the open contexts, to the handler. The
    // caller carries on.
    static void ThrowError(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // The handler of all reports (null: the default, which ignores them); returns the previous one.
    static spValidationErrorHandler* SetErrorHandler(spValidationErrorHandler* handler);
    static spValidationErrorHandler* GetErrorHandler();
};

class spValidationUtility
{
public:
    // Reports an invalid float, then a value outside 0 to 1 (a NaN is outside).
    static void ValidateFraction(float value, const char* label);
    // The fraction test of alpha, red, green and blue, each in its own context.
    static void ValidateColor(const spColor& colour, const char* label);
    // Invalid floats among x, y and z.
    static void ValidateVector(const mlVector3D& vector, const char* label);
    // Translation, rotation (also a magnitude squared more than 0.001 away from 1) and scale.
    static void ValidateTransform(const mlTransform& transform, const char* label);
    // Reports an invalid float under the name; true when the value is valid.
    static bool ValidateFloat(float value, const char* name);
};
