// The base of every test fixture: each test starts from the program as it starts, whatever the
// tests before it in the same run left behind, and leaves it so for the next.
#pragma once

#include <gtest/gtest.h>

// Puts the whole program state back as it is when the program starts: the open maps, the
// archive index and its lists, the section and feature libraries and the palettes' choices, the
// tools, views and surfaces, the seams to the user, the windows and the
// progress window, the random source (seeded alike for every test), an empty settings store and
// game folder of the run's own, the archives held open, the environment as the run began, and
// in a window test program the main window's variables and the windows left to delete.
void resetProgramState();

class ProgramTest : public ::testing::Test
{
protected:
    // Before the fixture's own members are made, and again once they are gone.
    ProgramTest();
    ~ProgramTest() override;
};

// The same for a test run once for each row of a table.
template <class Row>
class ProgramTestWithParam : public ProgramTest, public ::testing::WithParamInterface<Row>
{ };
