// One thing at a time: marks a long operation that lets window events run, so that commands
// started by a click meanwhile can refuse instead of changing the lists it walks.
#pragma once

namespace ui {

// While alive, a long operation is running. Guards nest.
class OperationGuard
{
public:
    OperationGuard();
    ~OperationGuard();
    OperationGuard(const OperationGuard&) = delete;
    OperationGuard& operator=(const OperationGuard&) = delete;
};

// True while any OperationGuard is alive; commands that change program data check it first.
bool OperationRunning();

} // namespace ui
