// One thing at a time: the program-wide mark of a running long operation.
#include "platform/ui/operation_guard.h"

namespace ui {

namespace {
int running = 0;
}

OperationGuard::OperationGuard(bool* runningMark, Freezable* library)
    : mRunning(runningMark)
    , mLibrary(library)
{
    if (mRunning && *mRunning) {
        mEntered = false;
        return;
    }
    if (mRunning)
        *mRunning = true;
    if (mLibrary) {
        mWasFrozen = mLibrary->frozen();
        mLibrary->freeze(true);
    }
    ++running;
}

OperationGuard::~OperationGuard()
{
    if (!mEntered)
        return;
    --running;
    if (mLibrary)
        mLibrary->freeze(mWasFrozen);
    if (mRunning)
        *mRunning = false;
}

bool OperationRunning() { return running > 0; }

} // namespace ui
