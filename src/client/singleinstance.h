// One copy of the program per user: the first copy listens on a local socket; a later copy
// asks it to bring its window forward and then ends.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // `name` is the local socket's name or full path; see defaultName().
    explicit SingleInstance(const QString &name, QObject *parent = nullptr);
    ~SingleInstance() override;

    // The per-user socket path of the guard: "bouq11" in the user's runtime directory.
    static QString defaultName();

    // True when this is the first copy (it then listens until destroyed). False when another copy
    // runs; that copy has been asked to show itself. A stale socket of a crashed copy is replaced.
    bool claim();
    // Stops listening, so that a copy started next claims the guard (a restart with other
    // parameters). This copy answers no further starts.
    void release();

signals:
    // Another copy was started and asks this one to show its window.
    void activationRequested();

private:
    void acceptKnock();

    QString name;
    QLocalServer *server = nullptr;
};
