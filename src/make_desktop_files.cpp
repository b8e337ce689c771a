// Install step: writes what the desktop finds the editor by into a data folder, as the editor's
// own registration writes them, and prints their paths, one a line.
//   make_desktop_files DATA_FOLDER PROGRAM   the MIME package, the icon and the desktop entry
//                                            for the editor installed at PROGRAM
#include "platform/ui/file_types.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_desktop_files DATA_FOLDER PROGRAM\n");
        return 2;
    }
    const QString data = QDir::cleanPath(QString::fromLocal8Bit(argv[1]));
    const QString program = QString::fromLocal8Bit(argv[2]);
    if (!file_types::registerEditorFileTypes(data, program, false).Ok) {
        std::fprintf(stderr, "make_desktop_files: %s could not be written\n", argv[1]);
        return 1;
    }
    const QString name = file_types::EditorFileName;
    for (const QString& file : { "mime/packages/" + name + ".xml",
             "icons/hicolor/scalable/apps/" + name + ".svg", "applications/" + name + ".desktop" })
        std::printf("%s\n", qPrintable(data + "/" + file));
    return 0;
}
