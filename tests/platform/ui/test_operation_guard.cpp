// One thing at a time: guards count as a running operation, refuse re-entry and keep a library
// frozen, and all of it nests.
#include "platform/ui/operation_guard.h"
#include "support/program_test.h"

#include <gtest/gtest.h>

using OperationGuards = ProgramTest;

TEST_F(OperationGuards, AnOperationCalledFromItsOwnEventPumpDoesNothing)
{
    bool running = false;
    ui::Freezable library;
    EXPECT_FALSE(ui::OperationRunning());
    {
        ui::OperationGuard outer(running, &library);
        ASSERT_TRUE(outer.entered());
        EXPECT_TRUE(running);
        EXPECT_TRUE(library.frozen());
        EXPECT_TRUE(ui::OperationRunning());
        {
            ui::OperationGuard again(running, &library);
            EXPECT_FALSE(again.entered());
        }
        // The refused call changed nothing of the running one.
        EXPECT_TRUE(running);
        EXPECT_TRUE(library.frozen());
        EXPECT_TRUE(ui::OperationRunning());
    }
    EXPECT_FALSE(running);
    EXPECT_FALSE(library.frozen());
    EXPECT_FALSE(ui::OperationRunning());
}

TEST_F(OperationGuards, FreezesNestAndGiveBackTheStateTheyFound)
{
    ui::Freezable library;
    {
        ui::OperationGuard whole(library);
        {
            ui::OperationGuard pumping(library);
            EXPECT_TRUE(library.frozen());
        }
        EXPECT_TRUE(library.frozen()) << "the inner freeze ends, the outer one holds";
    }
    EXPECT_FALSE(library.frozen());
}
