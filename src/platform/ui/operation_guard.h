// One thing at a time: marks a long operation that lets window events run, so that commands
// started by a click meanwhile can refuse instead of changing the lists it walks.
#pragma once

namespace ui {

// A list that an operation walks while window events run (the feature catalogue, the section
// library). While frozen, its operations that would change it change nothing.
class Freezable
{
public:
    void freeze(bool on) { mFrozen = on; }
    bool frozen() const { return mFrozen; }

protected:
    bool mFrozen = false;
};

// While alive, a long operation runs: OperationRunning() is true, and commands that change
// program data refuse. Guards nest. Two optional parts:
// - the operation's own mark: a call made from its own event pump finds it set, gets a guard
//   that is not entered() and returns at once;
// - a library kept frozen while the guard lives (the state it had comes back at the end, so
//   freezes nest too).
class OperationGuard
{
public:
    OperationGuard()
        : OperationGuard(nullptr, nullptr)
    { }
    explicit OperationGuard(Freezable& library)
        : OperationGuard(nullptr, &library)
    { }
    explicit OperationGuard(bool& running, Freezable* library = nullptr)
        : OperationGuard(&running, library)
    { }
    ~OperationGuard();
    OperationGuard(const OperationGuard&) = delete;
    OperationGuard& operator=(const OperationGuard&) = delete;

    // False when the operation was running already; the guard then marks nothing.
    bool entered() const { return mEntered; }

private:
    OperationGuard(bool* running, Freezable* library);

    bool* mRunning;
    Freezable* mLibrary;
    bool mWasFrozen = false;
    bool mEntered = true;
};

// True while any entered OperationGuard is alive; commands that change program data check it
// first.
bool OperationRunning();

} // namespace ui
