// Reading rules and write order of the settings keys.
#include "records/settings.h"

#include "records/inifile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <climits>
#include <optional>

namespace
{

// Every read and write in this file uses this one section; other sections of the settings file are
// never touched here.
const QString Section = QString::fromLatin1(SettingsSection);

// Gives -1 for anything that is not a digit of the base, so hex letters in a decimal number, as in
// "1a", make the whole number unreadable.
int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (base == 16 && u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (base == 16 && u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

// Decimal, or hex after "$" or "0x", a sign allowed in front; hex may use all 32 bits.
std::optional<int> parseInteger(QStringView t)
{
    bool negative = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = t.front() == u'-';
        t = t.mid(1);
    }
    int base = 10;
    if (t.startsWith(u'$')) {
        t = t.mid(1);
        base = 16;
    } else if (t.startsWith(u"0x", Qt::CaseInsensitive)) {
        t = t.mid(2);
        base = 16;
    }
    // More than ten digits is refused before the loop, so the qint64 accumulator cannot overflow:
    // ten decimal digits stay below 10^10.
    if (t.isEmpty() || t.size() > 10) return std::nullopt;
    qint64 value = 0;
    for (const QChar c : t) {
        const int digit = digitValue(c, base);
        if (digit < 0) return std::nullopt;
        value = value * base + digit;
    }
    if (base == 16) {
        if (value > 0xFFFFFFFFLL) return std::nullopt;
        // Hex is taken as a 32-bit two's-complement pattern: "$FFFFFFFF" gives -1 and "$80000000"
        // gives INT_MIN, and the sign is applied afterwards, so "-$FFFFFFFF" gives 1.
        value = qint32(quint32(value));
    }
    if (negative) value = -value;
    // Only decimal can land out of range here: "2147483648" is refused, while "-2147483648" passes
    // as INT_MIN.
    if (value < INT_MIN || value > INT_MAX) return std::nullopt;
    return int(value);
}

int readInt(const IniFile &file, const char *key, int fallback)
{
    // A missing key reads as empty text, which parseInteger refuses, so missing and unreadable
    // values both give the fallback.
    return parseInteger(file.value(Section, QString::fromLatin1(key))).value_or(fallback);
}

QString readText(const IniFile &file, const char *key, const char *fallback)
{
    return file.value(Section, QString::fromLatin1(key), QString::fromLatin1(fallback));
}

quint32 colourOf(const QString &text)
{
    // Text that colortext::fromText cannot read gives teal, whichever key it came from.
    return colortext::fromText(text).value_or(colortext::Teal);
}

QString bothWays(bool on, const char *yes, const char *no)
{
    return QString::fromLatin1(on ? yes : no);
}

QString saveOrError(IniFile &file)
{
    // An empty string means the save worked; callers show any other string as it is.
    if (file.save()) return {};
    return QStringLiteral("Unable to write to ") +
           QDir::toNativeSeparators(QFileInfo(file.path()).absoluteFilePath());
}

} // namespace

Settings readSettings(const IniFile &file)
{
    Settings s;
    s.textSize = readInt(file, "Textsize", 8);
    s.top = readInt(file, "Top", 3);
    s.left = readInt(file, "Left", 3);
    s.width = readInt(file, "Width", 654);
    s.height = readInt(file, "Height", 526);

    // A file without an action colour gives the text colour's text, readable or not.
    const QString textColour = readText(file, "Textcolor", "clteal");
    s.textColour = colourOf(textColour);
    s.actionColour = colourOf(file.value(Section, QStringLiteral("Actioncolor"), textColour));

    for (int n = 1; n <= 10; ++n)
        s.phrases[n - 1] = file.value(Section, QStringLiteral("Phrase%1").arg(n));

    // The flags read differently: Mondle is off only for exactly "f", while Playsounds and
    // Endturnalert are off only for exactly "false". Throw is on only for exactly "true". All of
    // these compare with case.
    s.mondle = readText(file, "Mondle", "f") != u"f";
    s.playSounds = readText(file, "Playsounds", "true") != u"false";
    const QString turnSound = readText(file, "Turnsound", "2");
    // Anything other than "0" or "1", including a missing key, gives 2.
    s.turnSound = turnSound == u"0" ? 0 : turnSound == u"1" ? 1 : 2;
    s.throwStraight = readText(file, "Throw", "false") == u"true";
    s.endTurnAlert = readText(file, "Endturnalert", "true") != u"false";
    // Only "0" means six dice, matching the "0"/"1" flag that writeSettings writes.
    s.sixDice = readText(file, "Dicecount", "5") == u"0";
    const QString botSpeed = readText(file, "Botspeed", "750");
    // Any text other than "1000" or "500" falls back to 750, so a hand-edited "600" reads as 750.
    s.botSpeed = botSpeed == u"1000" ? 1000 : botSpeed == u"500" ? 500 : 750;
    s.changesAcknowledged = readText(file, "Changes", "0") != u"0";
    s.strongComputer = readText(file, "ComputerPlayer", "classic").compare(u"strong", Qt::CaseInsensitive) == 0;
    s.lobbyInstaller = readText(file, "Lobbyinstaller", DefaultLobbyInstaller);
    s.lobbyProgram = readText(file, "Lobbyprogram", "");
    s.lastName = readText(file, "Lastname", "");
    s.lastHost = readText(file, "Lasthost", "");
    const QString speak = readText(file, "SpeakEvents", "");
    // An empty or missing key leaves speakEvents unset; any other text except a case-insensitive
    // "true" sets it to false.
    if (!speak.isEmpty()) s.speakEvents = speak.compare(u"true", Qt::CaseInsensitive) == 0;
    return s;
}

// The phrase keys, Lobbyinstaller and Lobbyprogram are never set here, so their lines stay exactly
// as the reload found them.
QString writeSettings(IniFile &file, const Settings &s)
{
    file.reload();
    const auto set = [&](const char *key, const QString &value) {
        file.setValue(Section, QString::fromLatin1(key), value);
    };
    set("Textsize", QString::number(s.textSize));
    set("Top", QString::number(s.top));
    set("Left", QString::number(s.left));
    set("Width", QString::number(s.width));
    set("Height", QString::number(s.height));
    set("Textcolor", colortext::toText(s.textColour));
    set("Actioncolor", colortext::toText(s.actionColour));
    // A flag, not a count: "1" is five dice.
    set("Dicecount", bothWays(s.sixDice, "0", "1"));
    set("Botspeed", QString::number(s.botSpeed));
    set("Mondle", bothWays(s.mondle, "t", "f"));
    set("Playsounds", bothWays(s.playSounds, "true", "false"));
    set("Throw", bothWays(s.throwStraight, "true", "false"));
    set("Endturnalert", bothWays(s.endTurnAlert, "true", "false"));
    set("Turnsound", QString::number(s.turnSound));
    // Any save means the player has seen the scoring-changes notice.
    set("Changes", QStringLiteral("1"));
    // Newer than the rest; copies that do not know it leave it alone.
    set("ComputerPlayer", s.strongComputer ? QStringLiteral("strong") : QStringLiteral("classic"));
    // An unset choice writes nothing, so a file that never had the key still lacks it and the next
    // read still leaves it unset.
    if (s.speakEvents) set("SpeakEvents", bothWays(*s.speakEvents, "true", "false"));
    // An empty value rewrites what the file already holds. For example, with an empty lastName and
    // "Lastname=Bob" on disk, the line stays Bob. When the key is absent, an empty Lastname line
    // is appended.
    const auto keep = [&](const char *key, const QString &value) {
        set(key, value.isEmpty() ? file.value(Section, QString::fromLatin1(key)) : value);
    };
    keep("Lastname", s.lastName);
    keep("Lasthost", s.lastHost);
    return saveOrError(file);
}

QString writeLastGame(IniFile &file, const QString &name, const QString &host)
{
    file.reload();
    file.setValue(Section, QStringLiteral("Lastname"), name);
    // The name is always written, even when empty, but an empty host keeps the stored one.
    if (!host.isEmpty()) file.setValue(Section, QStringLiteral("Lasthost"), host);
    return saveOrError(file);
}

QString writePhrases(IniFile &file, const std::array<QString, 10> &phrases)
{
    file.reload();
    // All ten are written, and empty ones become empty keys; reading them back gives empty text,
    // so the button keeps its phrase.
    for (int n = 1; n <= 10; ++n)
        file.setValue(Section, QStringLiteral("Phrase%1").arg(n), phrases[n - 1]);
    return saveOrError(file);
}

QString recordsDirectory(const QString &programDir)
{
    // An installed copy sits in a bin folder shared with other programs: its files go to the
    // user's folder even where it could write beside itself (run as root, or installed in ~/.local).
    const bool installed = QFileInfo(programDir).fileName() == QLatin1String("bin");
    // Try a real file: permission bits do not tell the whole story (ACLs, read-only media).
    QTemporaryFile probe(QDir(programDir).filePath(QStringLiteral("vindle-XXXXXX.tmp")));
    // The probe is opened only when the earlier tests pass. QTemporaryFile removes its file when
    // the probe is destroyed, so the test leaves nothing behind.
    if (!installed && QFileInfo(programDir).isDir() && probe.open()) return programDir;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(data);
    return data;
}
