// The text of the settings file, read and written the way Qt's settings class reads and writes
// its INI files.
#include "platform/ui/settings_ini.h"

namespace ini {

namespace {

// Blanks before a line; the characters that end or change the reading of a line.
bool isLineBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isSpecial(char c)
{
    return c == '\n' || c == '\r' || c == '"' || c == ';' || c == '=' || c == '\\';
}
bool isValueBlank(char c) { return c == ' ' || c == '\t'; }

int hexValue(char16_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int octalValue(char c) { return c >= '0' && c <= '7' ? c - '0' : -1; }

// One line of the file, and where its first "=" outside quotes stands (-1 for none).
struct Line
{
    qsizetype start = 0;
    qsizetype length = 0;
    qsizetype equals = -1;
};

// Past the character a "\" keeps from ending the line; a CR LF or LF CR counts as one.
qsizetype pastEscaped(QByteArrayView data, qsizetype i)
{
    if (i >= data.size())
        return i;
    const char c = data[i++];
    if (i < data.size()) {
        const char next = data[i];
        if ((c == '\n' && next == '\r') || (c == '\r' && next == '\n'))
            ++i;
    }
    return i;
}

// Past a comment and the blanks after it.
qsizetype pastComment(QByteArrayView data, qsizetype i)
{
    while (i < data.size() && data[i] != '\n' && data[i] != '\r')
        ++i;
    while (i < data.size() && isLineBlank(data[i]))
        ++i;
    return i;
}

// The next line from pos on; pos moves past it. Blanks before a line and ";" comments that
// begin one are passed over; inside quotes, and after a "\", a line break does not end the line,
// and a ";" outside quotes does. False when no line is left.
bool nextLine(QByteArrayView data, qsizetype& pos, Line& line)
{
    line = Line {};
    qsizetype start = pos;
    while (start < data.size() && isLineBlank(data[start]))
        ++start;
    bool inQuotes = false, ended = false;
    qsizetype i = start;
    while (i < data.size() && !ended) {
        const char c = data[i++];
        if (!isSpecial(c))
            continue;
        if (c == '=') {
            if (!inQuotes && line.equals == -1)
                line.equals = i - 1;
        } else if (c == '\\') {
            i = pastEscaped(data, i);
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (i == start + 1) {
            // A line break or a comment that begins the line.
            if (c == ';')
                i = pastComment(data, i);
            start = c == ';' ? i : start + 1;
        } else if (!inQuotes) {
            --i;
            ended = true;
        }
    }
    pos = i;
    line.start = start;
    line.length = i - start;
    return line.length > 0;
}

// A key or group name as written: "%" and two hex digits, or "%U" and four, for any character
// but letters, digits, "_", "-" and "."; "\" for "/".
QString unescapedKey(QByteArrayView key)
{
    const QString decoded = QString::fromUtf8(key);
    QString out;
    out.reserve(decoded.size());
    for (qsizetype i = 0; i < decoded.size();) {
        const QChar c = decoded[i];
        if (c == '\\' || c != '%' || i == decoded.size() - 1) {
            out += c == '\\' ? QChar('/') : c;
            ++i;
            continue;
        }
        const bool wide = decoded[i + 1] == 'U';
        const qsizetype first = i + (wide ? 2 : 1);
        const qsizetype digits = wide ? 4 : 2;
        bool ok = false;
        const ushort code = first + digits <= decoded.size()
            ? QStringView(decoded).sliced(first, digits).toUShort(&ok, 16)
            : 0;
        if (!ok) {
            out += c;
            ++i;
            continue;
        }
        out += QChar(code);
        i = first + digits;
    }
    return out;
}

QByteArray escapedKey(const QString& key)
{
    static const char digits[] = "0123456789ABCDEF";
    QByteArray out;
    for (const QChar qc : key) {
        const char16_t c = qc.unicode();
        if (c == '/') {
            out += '\\';
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || c == '_' || c == '-' || c == '.') {
            out += char(c);
        } else if (c <= 0xFF) {
            out += '%';
            out += digits[c / 16];
            out += digits[c % 16];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += digits[(c >> shift) & 0xF];
        }
    }
    return out;
}

// One escape of a value, from just after its "\"; the character it stands for goes to out.
qsizetype unescapeOne(QByteArrayView text, qsizetype i, QString& out)
{
    static const char simple[][2] = { { 'a', '\a' }, { 'b', '\b' }, { 'f', '\f' }, { 'n', '\n' },
        { 'r', '\r' }, { 't', '\t' }, { 'v', '\v' }, { '"', '"' }, { '?', '?' }, { '\'', '\'' },
        { '\\', '\\' } };
    if (i >= text.size())
        return i;
    const char e = text[i++];
    for (const auto& [written, meant] : simple) {
        if (e == written) {
            out += QChar(meant);
            return i;
        }
    }
    const int base = e == 'x' ? 16 : octalValue(e) >= 0 ? 8 : 0;
    if (base == 16 && (i >= text.size() || hexValue(text[i]) < 0))
        return i; // "\x" without a digit stands for nothing
    if (base != 0) {
        auto digitAt
            = [&](qsizetype at) { return base == 16 ? hexValue(text[at]) : octalValue(text[at]); };
        // The number wraps at 16 bits, as it always has in these files.
        char16_t code = base == 8 ? char16_t(octalValue(e)) : 0;
        for (; i < text.size() && digitAt(i) >= 0; ++i)
            code = char16_t(code * base + digitAt(i));
        out += QChar(code);
        return i;
    }
    // A line break after "\" continues the value; any other character goes with its "\".
    if ((e == '\n' || e == '\r') && i < text.size() && (text[i] == '\n' || text[i] == '\r')
        && text[i] != e)
        ++i;
    return i;
}

// A value's text as stored: a text that begins with "@" has a second one before it, a text
// holding a NUL is "@String(...)".
QString fromStored(const QString& stored)
{
    if (!stored.startsWith('@'))
        return stored;
    if (stored.endsWith(')')) {
        if (stored.startsWith(QLatin1String("@String(")))
            return stored.sliced(8).chopped(1);
        if (stored.startsWith(QLatin1String("@ByteArray(")))
            return QString::fromUtf8(stored.sliced(11).chopped(1).toLatin1());
        if (stored == QLatin1String("@Invalid()"))
            return QString();
    }
    return stored.startsWith(QLatin1String("@@")) ? stored.sliced(1) : stored;
}

QString toStored(const QString& value)
{
    if (value.contains(QChar::Null))
        return "@String(" + value + ")";
    return value.startsWith('@') ? "@" + value : value;
}

// A value as written: blanks around it dropped unless quoted, quotes around any part of it,
// escapes after "\". A comma is a comma: the program stores no lists.
QString unescapedValue(QByteArrayView text)
{
    QString out;
    bool inQuotes = false, quoted = false;
    qsizetype i = 0, keep = 0; // blanks before keep are never dropped
    auto skipBlanks = [&] {
        while (i < text.size() && isValueBlank(text[i]))
            ++i;
        keep = out.size();
    };
    skipBlanks();
    while (i < text.size()) {
        if (text[i] == '\\') {
            i = unescapeOne(text, i + 1, out);
            keep = out.size();
        } else if (text[i] == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipBlanks();
        } else {
            qsizetype end = i + 1;
            while (end < text.size() && text[end] != '\\' && text[end] != '"')
                ++end;
            out += QString::fromUtf8(text.sliced(i, end - i));
            i = end;
        }
    }
    while (!quoted && out.size() > keep && isValueBlank(out.back().toLatin1()))
        out.chop(1);
    return fromStored(out);
}

// Appends the plain characters waiting in run, as UTF-8, and empties it.
void flushRun(QString& run, QByteArray& out)
{
    out += run.toUtf8();
    run.clear();
}

QByteArray escapedValue(const QString& value)
{
    const QString stored = toStored(value);
    QByteArray out;
    QString run;
    bool needsQuotes = false, escapeHexDigit = false;
    for (const QChar qc : stored) {
        const char16_t c = qc.unicode();
        needsQuotes = needsQuotes || c == ';' || c == ',' || c == '=';
        const char* named = c == '\a' ? "\\a"
            : c == '\b'               ? "\\b"
            : c == '\f'               ? "\\f"
            : c == '\n'               ? "\\n"
            : c == '\r'               ? "\\r"
            : c == '\t'               ? "\\t"
            : c == '\v'               ? "\\v"
            : c == '"'                ? "\\\""
            : c == '\\'               ? "\\\\"
                                      : nullptr;
        // After a numeric escape a hex digit is escaped too, or it would join the number.
        const bool numeric
            = c == 0 || (c <= 0x1F && !named) || (escapeHexDigit && hexValue(c) >= 0);
        if (!numeric && !named) {
            escapeHexDigit = false;
            run += qc;
            continue;
        }
        flushRun(run, out);
        if (!numeric)
            out += named;
        else
            out += c == 0 ? QByteArray("\\0") : "\\x" + QByteArray::number(c, 16);
        escapeHexDigit = numeric;
    }
    flushRun(run, out);
    if (needsQuotes || out.startsWith(' ') || out.endsWith(' '))
        return '"' + out + '"';
    return out;
}

// The group of a key path and the key within it.
QString groupOf(const QString& path)
{
    const qsizetype slash = path.indexOf('/');
    return slash < 0 ? QString() : path.left(slash);
}

QString keyOf(const QString& path) { return path.sliced(path.indexOf('/') + 1); }

// The key path prefix of a "[group]" line: nothing for the general group.
QString groupPrefix(QByteArrayView line)
{
    const qsizetype close = line.indexOf(']');
    const QByteArrayView name = (close < 0 ? line.sliced(1) : line.sliced(1, close - 1)).trimmed();
    if (name.compare("general", Qt::CaseInsensitive) == 0)
        return QString();
    if (name.compare("%general", Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(name.sliced(1)) + '/';
    return unescapedKey(name) + '/';
}

QByteArray groupLine(const QString& group)
{
    const QByteArray name = escapedKey(group);
    if (name.isEmpty())
        return "[General]";
    if (name.compare("general", Qt::CaseInsensitive) == 0)
        return "[%General]";
    return '[' + name + ']';
}

} // namespace

Document Document::parse(QByteArrayView text)
{
    if (text.startsWith("\xef\xbb\xbf"))
        text = text.sliced(3);
    Document document;
    QString prefix;
    qsizetype pos = 0;
    for (Line line; nextLine(text, pos, line);) {
        const QByteArrayView whole = text.sliced(line.start, line.length);
        if (whole.startsWith('[')) {
            prefix = groupPrefix(whole);
            continue;
        }
        if (line.equals < 0)
            continue;
        qsizetype keyEnd = line.equals;
        while (keyEnd > line.start && isValueBlank(text[keyEnd - 1]))
            --keyEnd;
        const QString key = unescapedKey(text.sliced(line.start, keyEnd - line.start));
        const qsizetype valueStart = line.equals + 1;
        document.set(prefix + key,
            unescapedValue(text.sliced(valueStart, line.start + line.length - valueStart)));
    }
    return document;
}

QByteArray Document::text() const
{
    // Each group once, where its first key stands, with all its keys.
    std::vector<QString> groups;
    QHash<QString, std::vector<const Entry*>> keys;
    for (const Entry& entry : mEntries) {
        if (entry.removed)
            continue;
        const QString group = groupOf(entry.path);
        auto found = keys.find(group);
        if (found == keys.end()) {
            groups.push_back(group);
            found = keys.insert(group, {});
        }
        found->push_back(&entry);
    }
    QByteArray out;
    for (size_t g = 0; g < groups.size(); ++g) {
        if (g != 0)
            out += '\n';
        out += groupLine(groups[g]) + '\n';
        for (const Entry* entry : keys[groups[g]])
            out += escapedKey(keyOf(entry->path)) + '=' + escapedValue(entry->value) + '\n';
    }
    return out;
}

const QString* Document::value(const QString& path) const
{
    const auto found = mIndex.constFind(path);
    return found == mIndex.constEnd() ? nullptr : &mEntries[*found].value;
}

void Document::set(const QString& path, const QString& value)
{
    if (const auto found = mIndex.constFind(path); found != mIndex.constEnd()) {
        mEntries[*found].value = value;
        return;
    }
    mIndex.insert(path, mEntries.size());
    mEntries.push_back({ path, value });
}

void Document::remove(const QString& path)
{
    const auto found = mIndex.constFind(path);
    if (found == mIndex.constEnd())
        return;
    mEntries[*found].removed = true;
    mIndex.erase(found);
}

} // namespace ini
