// The run's own folders and environment, made by the test main before the first test: the
// settings store, the data folder the editor's file types stand in, and for the window tests an
// empty game folder. Every reset of the program state goes back to them.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <map>

class TestRun
{
public:
    TestRun();
    ~TestRun();
    TestRun(const TestRun&) = delete;
    TestRun& operator=(const TestRun&) = delete;

    // Empties the settings store and the game folder and puts the environment back as the run
    // began; nothing outside a run.
    static void reset();
    // The program's exit status: failed as well when a test's fixture did not start from
    // ProgramTest, so that it could leave its state to the tests after it; those are named.
    int finish(int testsResult) const;

private:
    void restore() const;

    QTemporaryDir mSettings;
    QTemporaryDir mDataHome;
    QTemporaryDir mGame;
    QString mGameFolder; // empty when the run was given a game folder of the user's
    std::map<QByteArray, QByteArray> mEnvironment;
};
