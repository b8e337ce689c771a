// The frame of a long command of the main window: its status text, the map commands off while
// it runs, and on every way out the commands back and "Ready".
#pragma once

#include <QString>

class LongCommand
{
public:
    // Which commands come back at the end: all of them, or the base set (those that make sense
    // without a map; the caller refreshes the interface for the maps then open).
    enum class End { AllCommands, BaseCommands };

    // Starts at once with the status text.
    LongCommand(const QString& status, End end = End::AllCommands);
    // Starts later, with start(), or not at all: the end still comes.
    explicit LongCommand(End end);
    ~LongCommand();
    LongCommand(const LongCommand&) = delete;
    LongCommand& operator=(const LongCommand&) = delete;

    // Shows the status text and switches the map commands off.
    void start(const QString& status);

private:
    End mEnd;
};
