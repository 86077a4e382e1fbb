#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QLocalServer;
class QWidget;

// One running copy per window class and user. The first start listens on a
// local socket named after its window class and the user, reachable only by
// that user; a later start connects, sends a wake-up that carries nothing the
// first copy acts on, and ends. The first copy then restores its window (a
// minimized one comes back) and raises it.
//
//     SingleStart single(QStringLiteral("TApp_Markora"));
//     if (!single.claim())
//         return 0;               // the running copy was woken up
//     ... create the window ...
//     single.setWindow(window);   // wake-ups now show this window
class SingleStart : public QObject
{
    Q_OBJECT

public:
    explicit SingleStart(const QString &windowClass, QObject *parent = nullptr);
    ~SingleStart() override;

    // True when this process is the one to run (it now listens); false when a
    // running copy of the same user was found and woken up.
    bool claim();

    // The window that a later start brings to the front.
    void setWindow(QWidget *window) { window_ = window; }

    // Full name of the socket for WINDOWCLASS and the current user.
    static QString serverName(const QString &windowClass);

    // Restores WINDOW when minimized (a maximized window stays maximized),
    // shows it and brings it to the front.
    static void bringToFront(QWidget *window);

Q_SIGNALS:
    // A later start has asked for the window (emitted after bringToFront).
    void wokenUp();

private:
    void acceptWakeUps();
    bool wakeRunningCopy() const;

    QString name_;
    std::unique_ptr<QLocalServer> server_;
    QPointer<QWidget> window_;
};
