#include "animation/BK_AnimationManager.h"

const bkAnimationManager::DefaultErrorHandler bkAnimationManager::defaultErrorHandler;
const bkAnimationManager::ErrorHandler* bkAnimationManager::s_errorHandler =
    &bkAnimationManager::defaultErrorHandler;

void bkAnimationManager::FileLoadError(const kswString& message)
{
    s_errorHandler->HandleFileError(message);
}

const bkAnimationManager::ErrorHandler* bkAnimationManager::SetErrorHandler(const ErrorHandler* handler)
{
    const ErrorHandler* previous = s_errorHandler;
    s_errorHandler = handler != nullptr ? handler : &defaultErrorHandler;
    return previous;
}
