#pragma once
// The static front of the animation library. Every data-loading error of the library (versions,
// unknown kinds, damaged counts) ends here as one message for the error handler; the operation
// that reported goes on, skipping what it could not read.

#include "support/KSW_String.h"

class bkAnimationManager
{
public:
    // Receives load errors and warnings; the library calls only HandleFileError.
    class ErrorHandler
    {
    public:
        virtual ~ErrorHandler() = default;
        virtual void HandleFileError(kswString message) const = 0;
        virtual void DisplayWarning(kswString message) const = 0;
    };

    // Ignores everything.
    class DefaultErrorHandler : public ErrorHandler
    {
    public:
        void HandleFileError(kswString) const override {}
        void DisplayWarning(kswString) const override {}
    };

    // Hands a copy of the message to the current handler's HandleFileError.
    static void FileLoadError(const kswString& message);

    // Makes the handler current (null: the default one) and returns the one it replaces. The
    // handler is not owned and must outlive its use.
    static const ErrorHandler* SetErrorHandler(const ErrorHandler* handler);

    static const DefaultErrorHandler defaultErrorHandler;

private:
    static const ErrorHandler* s_errorHandler;
};
