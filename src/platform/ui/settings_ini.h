// The text of the settings file: INI as Qt's settings class reads and writes it.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <vector>

namespace ini {

// A file written by Qt's settings class reads the same here, and one written here reads the same
// there, so the files of earlier runs keep their values.
//
// The keys of a settings file by their paths ("Startup/Left": the group, "/", the key; a key
// outside every group has no "/"), in the order the file gave them, each once, with their texts.
class Document
{
public:
    // The keys of text: "[group]" lines, "key=value" lines and ";" comments; a later line of a
    // key replaces an earlier one, and a line that is none of these is passed over. Linear in the
    // size of the text.
    static Document parse(QByteArrayView text);
    // The keys grouped by their groups, escaped as Qt's settings class escapes them, one line
    // each.
    QByteArray text() const;

    // The key's text; nothing when it is not there.
    const QString* value(const QString& path) const;
    void set(const QString& path, const QString& value);
    void remove(const QString& path);
    size_t size() const { return size_t(mIndex.size()); }

private:
    struct Entry
    {
        QString path;
        QString value;
        bool removed = false;
    };
    std::vector<Entry> mEntries;
    QHash<QString, size_t> mIndex;
};

} // namespace ini
