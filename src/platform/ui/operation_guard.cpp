// One thing at a time: the program-wide mark of a running long operation.
#include "platform/ui/operation_guard.h"

namespace ui {

namespace {
int running = 0;
}

OperationGuard::OperationGuard() { ++running; }
OperationGuard::~OperationGuard() { --running; }
bool OperationRunning() { return running > 0; }

} // namespace ui
