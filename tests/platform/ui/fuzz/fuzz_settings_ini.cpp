// libFuzzer target for the settings file: any bytes read as the file, written and read again; and
// the bytes' text stored as a value, which must read back as itself however it has to be escaped.
#include "platform/ui/settings_ini.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // Any bytes read as the file, written and read again, under the sanitizers.
    const ini::Document read = ini::Document::parse(bytes);
    ini::Document::parse(read.text());

    // U+FEFF is left out of the value: after an escape Qt's settings class reads it as a byte
    // order mark and drops it, and the reader does as Qt does.
    QString value = QString::fromUtf8(bytes);
    value.remove(QChar(0xFEFF));
    ini::Document stored = read;
    stored.set(QStringLiteral("Fuzz Group/Key"), value);
    const ini::Document back = ini::Document::parse(stored.text());
    const QString* found = back.value(QStringLiteral("Fuzz Group/Key"));
    if (!found || *found != value)
        __builtin_trap();
    return 0;
}
