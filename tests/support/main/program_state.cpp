// The program state put back before and after every test, and the run's own folders and
// environment it goes back to. Built twice: for the core tests, and with QUORVANE_TEST_WIDGETS
// for the window tests, which also reset the main window's variables.
#include "support/main/test_run.h"
#include "support/program_test.h"

#include "archive_index/index_globals.h"
#include "canvas/tool_state.h"
#include "canvas/view_changes.h"
#include "document/document_globals.h"
#include "features/feature_globals.h"
#include "platform/hpi/hpi_output.h"
#include "platform/hpi/hpiutil.h"
#include "platform/parallel.h"
#include "platform/random.h"
#include "platform/ui/file_types.h"
#include "platform/ui/progress.h"
#include "platform/ui/settings.h"
#include "platform/ui/ui.h"
#include "platform/ui/window.h"
#include "sections/section_globals.h"
#include "view/view_globals.h"

#ifdef QUORVANE_TEST_WIDGETS
#include "dialogs/FrmDirectory.h"
#include "mainwindow/FrmQuorvane.h"
#include "mainwindow/modInterface.h"
#endif

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>

#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using Environment = std::map<QByteArray, QByteArray>;

// Every test draws the same numbers from the generator, whichever tests ran before it.
constexpr uint32_t TestSeed = 1;

const TestRun* currentRun = nullptr;

Environment currentEnvironment()
{
    Environment out;
    for (char** entry = environ; *entry; ++entry) {
        const QByteArray text(*entry);
        const qsizetype equals = text.indexOf('=');
        if (equals > 0)
            out.emplace(text.left(equals), text.mid(equals + 1));
    }
    return out;
}

void restoreEnvironment(const Environment& wanted)
{
    const Environment now = currentEnvironment();
    for (const auto& entry : now) {
        if (!wanted.count(entry.first))
            qunsetenv(entry.first.constData());
    }
    for (const auto& [name, value] : wanted) {
        const auto found = now.find(name);
        if (found == now.end() || found->second != value)
            qputenv(name.constData(), value);
    }
}

void emptyFolder(const QString& path)
{
    if (path.isEmpty())
        return;
    QDir(path).removeRecursively();
    QDir().mkpath(path);
}

// The tests whose fixture did not start from ProgramTest, by the listener below.
bool fixtureBaseMade = false;
std::vector<std::string> testsWithoutBase;

class FixtureBaseCheck : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override { fixtureBaseMade = false; }
    void OnTestEnd(const ::testing::TestInfo& test) override
    {
        if (!fixtureBaseMade)
            testsWithoutBase.push_back(std::string(test.test_suite_name()) + "." + test.name());
    }
};

// The seams back to their silent defaults, which tell no one and answer every box with its
// first button; the generator seeded alike.
void resetSeams()
{
    ui::setBackend(nullptr);
    ui::SetBusy(false);
    ui::setWindow(nullptr);
    setProgressSink(nullptr);
    random_numbers::setRandomSource(nullptr);
    random_numbers::seedRandom(TestSeed);
    parallel::setThreadCount(0);
}

// The archive library's own state: no archive held open and the temporary files of the packer
// as they are by default.
void resetArchives()
{
    hpi::closeCachedArchives();
    hpi::OutputFile::setUnnamedTemporaryFiles(true);
}

#ifdef QUORVANE_TEST_WIDGETS
// Windows a test closed go now, before the next test sees them; then the window's variables.
void resetWindows()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    resetInterfaceGlobals();
    resetFileCommandGlobals();
    SelectedDirectory.clear();
}
#endif

} // namespace

void resetProgramState()
{
#ifdef QUORVANE_TEST_WIDGETS
    resetWindows();
#endif
    resetSeams();
    resetDocumentGlobals();
    resetIndexGlobals();
    resetSectionGlobals();
    resetFeatureGlobals();
    resetViewGlobals();
    resetToolGlobals();
    resetArchives();
    TestRun::reset();
    // Last: the resets above record the settings they change.
    changes::reset();
}

ProgramTest::ProgramTest()
{
    fixtureBaseMade = true;
    resetProgramState();
}

ProgramTest::~ProgramTest() { resetProgramState(); }

TestRun::TestRun()
{
    ui::setSettingsFolder(mSettings.path());
    // The editor registers its file types at start-up: into a folder of the run's own, where
    // they stand already, so that no start writes them again or runs the desktop's tools.
    qputenv("XDG_DATA_HOME", mDataHome.path().toLocal8Bit());
    file_types::registerEditorFileTypes(
        mDataHome.path(), QCoreApplication::applicationFilePath(), false);
#ifdef QUORVANE_TEST_WIDGETS
    // The main window looks for the game's folder at start-up; an empty one of its own keeps it
    // from telling each test that none was found, and from reading the machine's.
    if (qEnvironmentVariableIsEmpty("QUORVANE_GAME_DIR")) {
        mGameFolder = mGame.path();
        qputenv("QUORVANE_GAME_DIR", QFile::encodeName(mGameFolder));
    }
#endif
    mEnvironment = currentEnvironment();
    ::testing::UnitTest::GetInstance()->listeners().Append(new FixtureBaseCheck);
    currentRun = this;
}

TestRun::~TestRun() { currentRun = nullptr; }

void TestRun::reset()
{
    if (currentRun)
        currentRun->restore();
}

void TestRun::restore() const
{
    emptyFolder(mSettings.path());
    ui::setSettingsFolder(mSettings.path());
    emptyFolder(mGameFolder);
    restoreEnvironment(mEnvironment);
}

int TestRun::finish(int testsResult) const
{
    if (testsWithoutBase.empty()) {
        // A run that skipped tests, or ran none, must not read as a pass.
        const auto* tests = ::testing::UnitTest::GetInstance();
        if (testsResult == 0
            && (tests->skipped_test_count() > 0 || tests->test_to_run_count() == 0))
            return QUORVANE_TEST_SKIPPED;
        return testsResult;
    }
    std::fprintf(stderr,
        "These tests do not start from ProgramTest, so they can leave program "
        "state to the tests after them:\n");
    for (const std::string& name : testsWithoutBase)
        std::fprintf(stderr, "  %s\n", name.c_str());
    return 1;
}
