// File-type registration: the MIME package, the icon and the desktop entry it writes, only when
// they differ, the user's own choices left alone, and an installed program's entry left to serve.
#include "platform/ui/file_types.h"
#include "support/program_test.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace file_types;

namespace {

// An unreadable path, a missing file or a folder, gives an empty array, so a comparison with
// expected bytes fails instead of stopping the test.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The value of key in a desktop entry's main group.
QString entryValue(const QByteArray& entry, const QString& key)
{
    // Scans every line of the text, not only one group, and returns the value of the first line
    // that starts with the key directly followed by '=', so "Name" never matches "Name[de]=" or
    // "Names=".
    for (const QString& line : QString::fromUtf8(entry).split('\n')) {
        if (line.startsWith(key + "="))
            return line.mid(key.size() + 1);
    }
    // No matching line gives an empty string, the same as a key whose value is empty.
    return QString();
}

// A tool's verdict on a file, or nothing when the tool is not installed; said gets what it
// printed.
std::optional<int> validatedBy(
    const QString& tool, const QStringList& arguments, QString* said = nullptr)
{
    // findExecutable searches the PATH; an empty result means the tool is absent, and callers then
    // skip the check rather than fail.
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return std::nullopt;
    QProcess process;
    // Merging the channels lets said hold the tool's error text as well as its normal output.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Waits at most 30 seconds; the exit code is read afterwards in either case.
    process.waitForFinished(30000);
    if (said)
        *said = QString::fromLocal8Bit(process.readAll());
    // Callers treat 0 as the file passing the tool's check.
    return process.exitCode();
}

// Each test gets a fresh temporary home that stands in as the data folder, so files from one test
// never reach another.
class FileTypes : public ProgramTest
{
protected:
    QTemporaryDir home;
    // The blank in the path makes every test depend on Exec quoting keeping the path one word.
    QString exe = "/opt/map tools/bin/quorvane";

    // The three files registration writes under home; the tests compare Written against these
    // paths in this order.
    QString package() const { return home.filePath("mime/packages/quorvane.xml"); }
    QString icon() const { return home.filePath("icons/hicolor/scalable/apps/quorvane.svg"); }
    QString entry() const { return home.filePath("applications/quorvane.desktop"); }
    // Reads exe at each call, so a test that assigns exe and calls again registers the new program
    // path.
    Registration associate() { return registerEditorFileTypes(home.path(), exe, false); }
};

} // namespace

TEST_F(FileTypes, TheMimePackageNamesEveryTypeWithItsGlobAndMagic)
{
    // Registration must succeed before its files are inspected.
    ASSERT_TRUE(associate().Ok);
    const QByteArray xml = readAll(package());
    // xmllint checks only that the package is well-formed XML; without the tool this check is
    // skipped.
    if (auto verdict = validatedBy("xmllint", { "--noout", package() })) {
        EXPECT_EQ(*verdict, 0) << xml.toStdString();
    }
    QXmlStreamReader reader(xml);
    QStringList types, globs;
    QHash<QString, QString> magic;
    QString current;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto attributes = reader.attributes();
        // A mime-type element sets current, so each following match element is filed under that
        // type; a later match for the same type overwrites an earlier one.
        if (reader.name() == u"mime-type")
            types << (current = attributes.value("type").toString());
        else if (reader.name() == u"glob")
            globs << attributes.value("pattern").toString();
        else if (reader.name() == u"match")
            magic[current]
                = attributes.value("type").toString() + ":" + attributes.value("value").toString();
    }
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    // Order matters: one glob per type, in the order the package lists them.
    EXPECT_EQ(globs, (QStringList { "*.ufo", "*.hpi", "*.ccx", "*.gpf", "*.gp3", "*.tnt" }));
    EXPECT_EQ(types.size(), 6);
    // Magic is compared as "type:value", for example string:HAPI for the ufo type.
    EXPECT_EQ(magic.value("application/x-quorvane-ufo"), "string:HAPI");
    EXPECT_EQ(magic.value("application/x-quorvane-tnt"), "little32:0x2000");
}

TEST_F(FileTypes, TheDesktopEntryOpensOneFileWithTheProgramWhateverItsPath)
{
    ASSERT_TRUE(associate().Ok);
    const QByteArray desktop = readAll(entry());
    QString said;
    // The entry must pass with exit code 0 and with no output at all, so warnings and hints also
    // fail the test.
    if (auto verdict = validatedBy("desktop-file-validate", { entry() }, &said)) {
        EXPECT_EQ(*verdict, 0) << desktop.toStdString();
        EXPECT_EQ(said.toStdString(), "") << "not even a hint";
    }
    // The main group header must be the very first line, with no blank line or comment before it.
    EXPECT_TRUE(desktop.startsWith("[Desktop Entry]\n"));
    EXPECT_EQ(entryValue(desktop, "Type"), "Application");
    EXPECT_EQ(entryValue(desktop, "Name"), "Quorvane");
    EXPECT_EQ(entryValue(desktop, "Comment"), "Create and edit maps for Total Annihilation")
        << "what the program is for, not its name again";
    EXPECT_EQ(entryValue(desktop, "Exec"), "\"/opt/map tools/bin/quorvane\" %f")
        << "the path with its blanks stays one word; %f passes one file whole";
    // The trailing ';' produces an empty part, which SkipEmptyParts drops, so the count is the six
    // types themselves.
    EXPECT_EQ(entryValue(desktop, "MimeType").split(';', Qt::SkipEmptyParts).size(), 6);
    // The icon it names is the editor's, in the data folder's icon theme.
    EXPECT_EQ(entryValue(desktop, "Icon"), "quorvane");
    EXPECT_TRUE(editorIcon().startsWith("<svg")) << editorIcon().left(40).toStdString();
    // The icon file holds exactly the editor's SVG text, byte for byte.
    EXPECT_EQ(readAll(icon()), editorIcon());

    // Each path with its expected Exec text: "%" is doubled ("/100%/q" gives "/100%%/q" in
    // quotes), each $, ` and " inside gets two backslashes before it, and one backslash becomes
    // four.
    const struct
    {
        const char* path;
        const char* quoted;
    } quoting[] = { { "/a b/q", "\"/a b/q\"" }, { "/100%/q", "\"/100%%/q\"" },
        { "/$HOME/`x`/q\"", "\"/\\\\$HOME/\\\\`x\\\\`/q\\\\\"\"" },
        { "/a\\b", "\"/a\\\\\\\\b\"" } };
    for (const auto& q : quoting)
        EXPECT_EQ(execQuoted(q.path), q.quoted) << q.path;
    // dottedExtension adds a dot only when the extension has none, so both forms give ".tnt".
    EXPECT_EQ(dottedExtension("tnt"), ".tnt");
    EXPECT_EQ(dottedExtension(".tnt"), ".tnt");
}

TEST_F(FileTypes, ASecondStartWritesNothingAndAChangeIsWrittenBesideAndRenamed)
{
    const Registration first = associate();
    // A first run writes all three files, in the order package, icon, entry.
    EXPECT_EQ(first.Written, (QStringList { package(), icon(), entry() }));
    const QDateTime stamp = QFileInfo(entry()).lastModified();
    // When the contents are unchanged, nothing is listed as written, and the unchanged
    // modification time shows the file was not even rewritten.
    EXPECT_TRUE(associate().Written.isEmpty());
    EXPECT_EQ(QFileInfo(entry()).lastModified(), stamp);

    exe = "/usr/local/bin/quorvane";
    const Registration moved = associate();
    EXPECT_TRUE(moved.Ok);
    // Only the entry names the program path, so moving the program rewrites the entry alone.
    EXPECT_EQ(moved.Written, QStringList { entry() }) << "the package did not change";
    EXPECT_EQ(entryValue(readAll(entry()), "Exec"), "\"/usr/local/bin/quorvane\" %f");
    // After the rewrite the folder holds only the entry: no temporary file is left next to it.
    EXPECT_EQ(QDir(home.filePath("applications")).entryList(QDir::Files),
        QStringList { "quorvane.desktop" })
        << "nothing left beside it";
}

TEST_F(FileTypes, TheUsersDefaultApplicationStays)
{
    const QString choices = home.filePath("applications/mimeapps.list");
    QDir().mkpath(home.filePath("applications"));
    // The user's own default for one of the editor's types; the test checks that registration
    // leaves these bytes untouched.
    const QByteArray mine = "[Default Applications]\napplication/x-quorvane-tnt=other.desktop;\n";
    QFile file(choices);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(mine);
    file.close();
    ASSERT_TRUE(associate().Ok);
    EXPECT_EQ(readAll(choices), mine);
}

TEST_F(FileTypes, AFolderThatCannotBeWrittenFailsQuietly)
{
    // A plain file named "file" makes "file/data" impossible to create as a folder.
    QFile blocker(home.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const Registration r = AssociateFileTypes(
        home.filePath("file/data"), editorFileTypes(), exe, "Quorvane", "Quorvane", false);
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.Written.isEmpty());
    // An empty data folder path is refused as well.
    EXPECT_FALSE(AssociateFileTypes(QString(), editorFileTypes(), exe, "", "", false).Ok);

    // With a null name and comment, registration falls back to the file name
    // reg.application.desktop and the comment RegDescription.
    const Registration unnamed
        = AssociateFileTypes(home.path(), editorFileTypes(), exe, QString(), QString(), false);
    EXPECT_TRUE(unnamed.Ok);
    EXPECT_TRUE(QFileInfo::exists(home.filePath("applications/reg.application.desktop")));
    EXPECT_EQ(entryValue(readAll(home.filePath("applications/reg.application.desktop")), "Comment"),
        "RegDescription");
}

TEST_F(FileTypes, ALinkFoundWhereAFileGoesIsReplacedAndWhatItLedToIsLeftAlone)
{
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath("important.txt");
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("the user's own file");
    file.close();
    const QString dangling = elsewhere.filePath("not/there/yet.xml");
    ASSERT_TRUE(QDir().mkpath(home.filePath("applications")));
    ASSERT_TRUE(QDir().mkpath(home.filePath("mime/packages")));
    // The entry's place holds a link to a user file, and the package's place a link whose target
    // folders do not exist.
    ASSERT_TRUE(QFile::link(victim, entry()));
    ASSERT_TRUE(QFile::link(dangling, package()));

    const Registration r = associate();
    EXPECT_TRUE(r.Ok);
    EXPECT_EQ(r.Written, (QStringList { package(), icon(), entry() }));
    // The user file still holds its text, so the link was replaced rather than written through.
    EXPECT_EQ(readAll(victim), "the user's own file");
    EXPECT_FALSE(QFileInfo::exists(dangling)) << "a dangling link creates nothing";
    // Not even the first folder on the dangling link's path was created.
    EXPECT_FALSE(QFileInfo::exists(elsewhere.filePath("not")));
    for (const QString& written : { entry(), package() }) {
        EXPECT_FALSE(QFileInfo(written).isSymLink()) << written.toStdString();
        EXPECT_TRUE(QFileInfo(written).isFile()) << written.toStdString();
    }
    EXPECT_TRUE(entryValue(readAll(entry()), "Exec").contains("/opt/map tools/bin/quorvane"));
    // A freshly made plain file shows the permissions the user's umask gives, for comparison with
    // the entry.
    QFile plain(home.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_EQ(QFileInfo(entry()).permissions(), QFileInfo(plain.fileName()).permissions())
        << "as any file the user makes";

    // A link to a file that happens to hold exactly the entry is replaced all the same.
    ASSERT_TRUE(QFile::copy(entry(), elsewhere.filePath("copy.desktop")));
    // The link now leads to a byte-identical copy of the entry; the entry is still rewritten,
    // because content reached through a link does not count as already in place.
    ASSERT_TRUE(QFile::remove(entry()));
    ASSERT_TRUE(QFile::link(elsewhere.filePath("copy.desktop"), entry()));
    EXPECT_EQ(associate().Written, QStringList { entry() });
    EXPECT_FALSE(QFileInfo(entry()).isSymLink());
}

TEST_F(FileTypes, AnInstalledProgramLeavesTheUsersFolderToTheInstalledEntry)
{
    // The prefix's data folder as the installation writes it, for the program at exe.
    QTemporaryDir installed;
    // Stands in for the installation by registering into its own data folder for the same exe.
    ASSERT_TRUE(registerEditorFileTypes(installed.path(), exe, false).Ok);
    ASSERT_TRUE(installedEntryServes(installed.path(), exe));

    // When the installed entry serves exe, starting up writes nothing into home.
    const Registration served = registerAtStart(home.path(), exe, installed.path(), false);
    EXPECT_TRUE(served.Ok);
    EXPECT_TRUE(served.Written.isEmpty());
    EXPECT_TRUE(QDir(home.path()).isEmpty()) << "nothing in the user's folder";

    // The same entry does not serve another program, nor without its MIME package.
    EXPECT_FALSE(installedEntryServes(installed.path(), "/elsewhere/quorvane"));
    // A data folder holding only the entry, with no MIME package, so the entry must not count as
    // serving.
    QTemporaryDir entryAlone;
    ASSERT_TRUE(QDir().mkpath(entryAlone.filePath("applications")));
    ASSERT_TRUE(QFile::copy(installed.filePath("applications/quorvane.desktop"),
        entryAlone.filePath("applications/quorvane.desktop")));
    EXPECT_FALSE(installedEntryServes(entryAlone.path(), exe));
    // In that case starting up falls back to registering in home.
    EXPECT_FALSE(registerAtStart(home.path(), exe, entryAlone.path(), false).Written.isEmpty());
    // Empties home again so the last stage starts from a folder with no files.
    ASSERT_TRUE(QDir(home.path()).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(home.path()));

    // An entry of the user's, from a run elsewhere, would hide the installed one: it is brought
    // to the installed program.
    ASSERT_TRUE(registerEditorFileTypes(home.path(), "/build/bin/quorvane", false).Ok);
    // Home holds an entry for another program path; starting up rewrites it to match the installed
    // entry byte for byte.
    const Registration brought = registerAtStart(home.path(), exe, installed.path(), false);
    EXPECT_TRUE(brought.Ok);
    EXPECT_EQ(brought.Written, QStringList { entry() });
    EXPECT_EQ(readAll(entry()), readAll(installed.filePath("applications/quorvane.desktop")));
}
