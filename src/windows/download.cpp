// The lobby download window. The transfer is asynchronous, so the window (and the game behind it)
// keeps running; only a complete HTTP 200 answer is ever run as an installer.
#include "windows/download.h"

#include "client/assets.h"
#include "windows/placement.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace
{

// Shown by playWithOthersClick when no lobby program file is found.
const char PleaseUseIcon[] =
    "Please close the game and open the Quob11 Lobby using the icon on your desktop or "
    "using the your Window's start-up menu.";
// Shown when the installer or the lobby program fails to start.
const char AnError[] = "An Error has Occurred.";

// A word-wrapping label for the longer texts of the panels.
QLabel *wrapped(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// The object name is what the constructor's stylesheet matches to give the three panels their
// background and rounded corners.
QFrame *panel(const char *name, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::StyledPanel);
    return frame;
}

// On Windows a fixed install path is returned whether or not the file exists. Elsewhere the
// program is searched for on PATH, which yields an empty string when it is absent.
QString defaultLobbyProgram()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\Program Files\\Quob11\\Quob11Lobby.exe");
#else
    return QStandardPaths::findExecutable(QStringLiteral("quob11-lobby"));
#endif
}

} // namespace

// A configured path always wins; only an empty one falls back to the platform default.
QString lobby::programPath(const QString &configured)
{
    return configured.isEmpty() ? defaultLobbyProgram() : configured;
}

Tdownload::Tdownload(Config config, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      cfg(std::move(config))
{
    setObjectName(QStringLiteral("download"));
    setWindowTitle(QStringLiteral("Download The Quob11 Lobby"));
    setAccessibleName(windowTitle());
    // Styles apply by object name, so renaming a panel or status label drops its look.
    setStyleSheet(QStringLiteral("QFrame#panel_left, QFrame#panel_solo, QFrame#panel_others {"
                                 "  background: palette(base); border-radius: 6px; }"
                                 "QLabel#infolabel, QLabel#infolabel3 { color: #0f5557; font-weight: bold; }"
                                 "QPushButton { padding: 5px 12px; }"));

    // Left: the picture and the download.
    QFrame *left = panel("panel_left", this);
    auto *picture = new QLabel(left);
    picture->setObjectName(QStringLiteral("image_lobby"));
    picture->setAlignment(Qt::AlignCenter);
    // The art is loaded only after initAssets(); a missing image leaves the picture label empty
    // rather than failing.
    initAssets();
    QPixmap art(QStringLiteral(":/pictures/download.jpg"));
    if (!art.isNull()) picture->setPixmap(art.scaledToWidth(300, Qt::SmoothTransformation));
    picture->setAccessibleName(QStringLiteral("Vindle Lobby"));
    auto *invite =
        wrapped(QStringLiteral("Download The Quob11 Lobby Now to play this  and other exciting games "
                               "online with other players!"),
                left);
    QFont inviteFont = invite->font();
    inviteFont.setBold(true);
    invite->setFont(inviteFont);
    getbutton = new QPushButton(QStringLiteral("Download And Install The Quob11 Lobby Now"), left);
    getbutton->setObjectName(QStringLiteral("getbutton"));
    abortbutton = new QPushButton(QStringLiteral("Stop Download"), left);
    abortbutton->setObjectName(QStringLiteral("abortbutton"));
    // Stop is enabled only while a transfer runs; getbuttonClick and finishDownload swap the two
    // buttons.
    abortbutton->setEnabled(false);
    infolabel = new QLabel(left);
    infolabel->setObjectName(QStringLiteral("infolabel"));
    infolabel3 = new QLabel(left);
    infolabel3->setObjectName(QStringLiteral("infolabel3"));
    infolabel3->setWordWrap(true);
    // Never shown: it keeps the installer's file name for the "Downloading:" line written when the
    // body starts.
    infolabel2 = new QLabel(left);
    infolabel2->setObjectName(QStringLiteral("infolabel2"));
    infolabel2->hide();
    // One text line of height is reserved so that empty status labels do not collapse and shift
    // the panel.
    for (QLabel *status : {infolabel, infolabel3})
        status->setMinimumHeight(status->fontMetrics().height());
    connect(getbutton, &QPushButton::clicked, this, &Tdownload::getbuttonClick);
    connect(abortbutton, &QPushButton::clicked, this, &Tdownload::abortbuttonClick);

    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(12, 12, 12, 12);
    leftLayout->setSpacing(8);
    leftLayout->addWidget(picture);
    leftLayout->addWidget(invite);
    leftLayout->addWidget(getbutton);
    leftLayout->addWidget(abortbutton);
    leftLayout->addWidget(infolabel);
    leftLayout->addWidget(infolabel3);
    leftLayout->addWidget(infolabel2);
    leftLayout->addStretch();

    // Upper right: keep playing alone.
    QFrame *solo = panel("panel_solo", this);
    auto *playSolo = new QPushButton(QStringLiteral("Play Solo Game"), solo);
    playSolo->setObjectName(QStringLiteral("button_solo"));
    playSolo->setDefault(true);
    connect(playSolo, &QPushButton::clicked, this, &Tdownload::playSoloClick);
    auto *soloLayout = new QVBoxLayout(solo);
    soloLayout->setContentsMargins(12, 12, 12, 12);
    soloLayout->setSpacing(10);
    soloLayout->addWidget(wrapped(
        QStringLiteral(
            "To proceed to the game without the ability to play against others click the button below."),
        solo));
    soloLayout->addWidget(playSolo);
    soloLayout->addWidget(
        wrapped(QStringLiteral("Note: Even if you are playing offline, you will need to configure "
                               "your FIREWALL to allow the game to access the internet components."),
                solo));
    soloLayout->addStretch();

    // Lower right: the lobby program, when it is installed.
    QFrame *others = panel("panel_others", this);
    auto *playOthers = new QPushButton(QStringLiteral("Play with Others"), others);
    playOthers->setObjectName(QStringLiteral("button_others"));
    connect(playOthers, &QPushButton::clicked, this, &Tdownload::playWithOthersClick);
    auto *othersLayout = new QVBoxLayout(others);
    othersLayout->setContentsMargins(12, 12, 12, 12);
    othersLayout->setSpacing(10);
    othersLayout->addWidget(
        wrapped(QStringLiteral("If you already have The Quob11 Lobby and you wish to play with "
                               "others then click the button below to close this game and open "
                               "The Quob11 Lobby."),
                others));
    othersLayout->addWidget(playOthers);
    othersLayout->addStretch();

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);
    // The download panel spans both rows of the left column; the right column takes any extra
    // width.
    layout->addWidget(left, 0, 0, 2, 1);
    layout->addWidget(solo, 0, 1);
    layout->addWidget(others, 1, 1);
    layout->setColumnMinimumWidth(0, 324);
    layout->setColumnMinimumWidth(1, 260);
    layout->setColumnStretch(1, 1);
}

Tdownload::~Tdownload()
{
    // Disconnecting first keeps the finished signal that abort() raises from reaching
    // replyFinished on a dialog being destroyed.
    if (reply) {
        reply->disconnect(this);
        reply->abort();
    }
}

void Tdownload::showCentred()
{
    placement::showCentredOn(this, nullptr);
}

void Tdownload::getbuttonClick()
{
    // A second click during a transfer is ignored; the flags and byte count below are reset for
    // each new attempt.
    if (reply) return;
    downloadState = Started;
    stopped = false;
    bodyStarted = false;
    received = 0;
    setStatus(infolabel3, {});

    QString name = cfg.installer.fileName();
    // A URL with no file part falls back to a fixed name, still inside cfg.directory.
    if (name.isEmpty()) name = QStringLiteral("lobbysetup");
    infolabel2->setText(name);
    const QString path = QDir(cfg.directory).filePath(name);
    // Written beside the old copy and swapped in only when complete, so a failed download leaves no
    // partial installer behind.
    file = std::make_unique<QSaveFile>(path);
    // The save file is created before these checks because finishDownload cancels it on every
    // failure path. An invalid or relative installer address ends the attempt before anything is
    // opened.
    if (!cfg.installer.isValid() || cfg.installer.isRelative()) {
        finishDownload(QStringLiteral("No download address is set."));
        return;
    }
    if (!file->open(QIODevice::WriteOnly)) {
        finishDownload(QStringLiteral("Unable to write to ") + QDir::toNativeSeparators(path));
        return;
    }

    getbutton->setEnabled(false);
    abortbutton->setEnabled(true);
    setStatus(infolabel, QStringLiteral("Loading"));

    // The network manager is made on first use and kept for later attempts.
    if (!network) network = std::make_unique<QNetworkAccessManager>();
    QNetworkRequest request(cfg.installer);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Mozilla/3.0 (compatible)"));
    request.setRawHeader("Accept", "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*");
    // HTTP/2 is turned off so the request goes out as HTTP/1.1.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    reply = network->get(request);
    connect(reply, &QNetworkReply::metaDataChanged, this, &Tdownload::headerReceived);
    // The lambda captures this reply's pointer, so bodyReceived still reads from it after
    // replyFinished has cleared the reply member.
    connect(reply, &QIODevice::readyRead, this, [this, r = reply.data()] { bodyReceived(r); });
    connect(reply, &QNetworkReply::finished, this, &Tdownload::replyFinished);
}

// Each call appends to the current text: "Loading" with five header pairs becomes "Loading......"
// (six dots), and a later metadata change adds more.
void Tdownload::headerReceived()
{
    // One dot per header line, the status line included.
    const int lines = int(reply->rawHeaderPairs().size()) + 1;
    setStatus(infolabel, infolabel->text() + QString(lines, u'.'));
}

void Tdownload::bodyReceived(QNetworkReply *from)
{
    const QByteArray chunk = from->readAll();
    // readyRead and the final drain in replyFinished can find nothing left to read.
    if (chunk.isEmpty()) return;
    // Only the first non-empty chunk switches the second line to the file name.
    if (!bodyStarted) {
        bodyStarted = true;
        setStatus(infolabel3, QStringLiteral("Downloading: ") + infolabel2->text());
    }
    if (file->write(chunk) != chunk.size()) {
        // A full disk: the transfer ends here as a failure.
        from->disconnect(this);
        from->abort();
        from->deleteLater();
        reply = nullptr;
        finishDownload(QStringLiteral("Unable to write to ") + QDir::toNativeSeparators(file->fileName()));
        return;
    }
    // received feeds both the live byte count and the Content-Length check in replyFinished.
    received += chunk.size();
    setStatus(infolabel, QString::number(received) + QStringLiteral(" bytes"));
}

void Tdownload::replyFinished()
{
    // The member is cleared first, so a new click may start another transfer and the destructor no
    // longer aborts this reply. deleteLater keeps done usable for the rest of this call.
    QNetworkReply *done = reply;
    reply = nullptr;
    done->deleteLater();
    // A user stop is settled without any failure text; abortbuttonClick writes the status lines
    // itself.
    if (stopped) {
        finishDownload({});
        return;
    }
    // Data still buffered in the reply is written before the outcome is judged.
    bodyReceived(done);
    if (!file) return; // a write failure already ended it

    const int status = done->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant length = done->header(QNetworkRequest::ContentLengthHeader);
    // The first problem found wins: a network error, then any status but 200, then a
    // Content-Length that differs from the bytes written (for example, 1000 announced and 900
    // received). A reply without the header skips that last check.
    QString failure;
    if (done->error() != QNetworkReply::NoError)
        failure = done->errorString();
    else if (status != 200)
        failure = QStringLiteral("The server answered %1 %2.")
                      .arg(status)
                      .arg(done->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    else if (length.isValid() && length.toLongLong() != received)
        failure = QStringLiteral("The download is incomplete.");
    finishDownload(failure);
}

void Tdownload::finishDownload(const QString &failure)
{
    // There are four outcomes. A user stop discards the file silently, and a failure discards it
    // and shows why. A failed commit shows the write error, and only a successful commit reports
    // the size on disk.
    if (stopped) {
        file->cancelWriting();
    } else if (!failure.isEmpty()) {
        file->cancelWriting();
        downloadState = Aborted;
        setStatus(infolabel, QStringLiteral("Download Aborted"));
        setStatus(infolabel3, failure);
    } else if (!file->commit()) {
        downloadState = Aborted;
        setStatus(infolabel, QStringLiteral("Download Aborted"));
        setStatus(infolabel3,
                  QStringLiteral("Unable to write to ") + QDir::toNativeSeparators(file->fileName()));
    } else {
        setStatus(infolabel, QStringLiteral("Received %1 bytes").arg(QFileInfo(file->fileName()).size()));
    }
    // The path is taken before the save file is reset, since it names the installer to run.
    const QString path = file->fileName();
    file.reset();
    getbutton->setEnabled(true);
    abortbutton->setEnabled(false);
    // downloadFinished is emitted for every outcome; only a completed download goes on to install.
    emit downloadFinished();

    if (downloadState == Aborted) return;
    setStatus(infolabel3, QStringLiteral("Installing"));
#ifndef Q_OS_WIN
    // Owner execute permission is added so the downloaded file can be started as a program.
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
#endif
    // The installer's arguments are passed unchanged; only a successful start emits exitRequested.
    if (!startProgram(path,
                      {QStringLiteral("/SP-"), QStringLiteral("/silent"), QStringLiteral("/noicons")})) {
        setStatus(infolabel3, QStringLiteral("The installer could not be started."));
        messageBox(QLatin1String(AnError));
        return;
    }
    emit exitRequested();
}

// Every change reports both status lines together, so a listener always gets the full state.
void Tdownload::setStatus(QLabel *label, const QString &text)
{
    label->setText(text);
    emit statusChanged(infolabel->text(), infolabel3->text());
}

void Tdownload::abortbuttonClick()
{
    // Without a running transfer this does nothing, which lets closeEvent call it unconditionally.
    if (!reply) return;
    stopped = true;
    downloadState = Aborted;
    // abort() finishes the reply at once; replyFinished then restores the buttons.
    reply->abort();
    setStatus(infolabel, QStringLiteral("Download has been aborted."));
    setStatus(infolabel3, QStringLiteral("Download Aborted"));
}

void Tdownload::playSoloClick()
{
    close();
}

// The lobby program must exist as a file before anything is started, and exitRequested follows
// only a successful start.
void Tdownload::playWithOthersClick()
{
    const QString program = cfg.lobbyProgram;
    if (program.isEmpty() || !QFileInfo(program).isFile()) {
        messageBox(QLatin1String(PleaseUseIcon));
        return;
    }
    if (!startProgram(program, {})) {
        messageBox(QLatin1String(AnError));
        return;
    }
    emit exitRequested();
}

void Tdownload::closeEvent(QCloseEvent *event)
{
    // A download nobody can see or stop any more would start an installer out of the blue.
    abortbuttonClick();
    QDialog::closeEvent(event);
}

bool Tdownload::startProgram(const QString &program, const QStringList &arguments)
{
    // An injected starter replaces process launching entirely, including the check below.
    if (cfg.start) return cfg.start(program, arguments);
#ifndef Q_OS_WIN
    // A Windows program cannot run here: say so rather than hand it to whatever might take it.
    if (program.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) return false;
#endif
    // The program runs detached, with its own folder as the working directory, so it outlives the
    // game.
    return QProcess::startDetached(program, arguments, QFileInfo(program).absolutePath());
}

void Tdownload::messageBox(const QString &text)
{
    // Warnings go through the configured hook when one is set, with the default OK button.
    askBox(cfg.messageBox, this, QMessageBox::Warning, text);
}
