// SPDX-License-Identifier: GPL-3.0-or-later
#include "portlock.h"
#include "ptypair.h"
#include "sandbox.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <csignal>
#include <unistd.h>

namespace {

// Whether the process has a handler of its own for the signal, as /proc tells.
bool catches(qint64 pid, int signal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    const QRegularExpressionMatch caught =
        QRegularExpression(QStringLiteral("^SigCgt:\\s*([0-9a-f]+)$"),
                           QRegularExpression::MultilineOption)
            .match(QString::fromLatin1(status.readAll()));
    return caught.hasMatch() && (caught.captured(1).toULongLong(nullptr, 16) >> (signal - 1)) & 1;
}

} // namespace

// The window ended by SIGTERM (a logout, systemctl, kill), SIGINT or SIGHUP closes as its close
// button closes it: the port closed, so that its lock file does not tell the next user that the
// port is in use. So it does whatever it shows, the message box of a start-up without comm.set
// among them, which runs before the window's own event loop.
class TestSignals : public QObject
{
    Q_OBJECT

private slots:
    void portClosedAndUnlocked_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("logRead");
        QTest::newRow("SIGTERM") << SIGTERM << true;
        QTest::newRow("SIGINT") << SIGINT << true;
        QTest::newRow("SIGHUP") << SIGHUP << true;
        // Its trace goes to a pipe whose reader has gone, which must not end it on the spot.
        QTest::newRow("SIGTERM, the log's reader gone") << SIGTERM << false;
    }

    void portClosedAndUnlocked()
    {
        QFETCH(int, signal);
        QFETCH(bool, logRead);
        PtyPair pty;
        SettingsSandbox sandbox;
        sandbox.linkPort(1, pty.slavePath());
        sandbox.writeCommSet("1,9600\r\n");
        const QString lock = portLockPath(pty.slavePath());
        if (!QFileInfo(QStringLiteral("/run/lock")).isWritable())
            QSKIP("no lock folder this user may write");
        // One a killed program left for an earlier terminal of the same number.
        QFile::remove(lock);

        QProcess window;
        window.setProcessChannelMode(QProcess::ForwardedChannels);
        int log[2] = {-1, -1};
        if (!logRead) {
            QVERIFY(::pipe(log) == 0);
            ::close(log[0]);
            window.setChildProcessModifier([&log] { ::dup2(log[1], STDERR_FILENO); });
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                               QStringLiteral("hv.line.debug=true"));
            window.setProcessEnvironment(environment);
        }
        window.start(QStringLiteral(HV_TOOL_PATH), {});
        if (!logRead)
            ::close(log[1]);
        QVERIFY(window.waitForStarted());
        QVERIFY2(QTest::qWaitFor([&] { return QFileInfo::exists(lock); }, 30000), qPrintable(lock));
        ::kill(pid_t(window.processId()), signal);
        QVERIFY(window.waitForFinished(30000));
        QCOMPARE(window.exitStatus(), QProcess::NormalExit);
        QCOMPARE(window.exitCode(), 0);
        QVERIFY2(!QFileInfo::exists(lock), qPrintable(lock));
    }

    void endedWhileTheStartUpBoxIsUp_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }

    void endedWhileTheStartUpBoxIsUp()
    {
        QFETCH(int, signal);
        // No comm.set: start-up shows its error box before the window's event loop runs.
        SettingsSandbox sandbox;
        QProcess window;
        window.setProcessChannelMode(QProcess::ForwardedChannels);
        window.start(QStringLiteral(HV_TOOL_PATH), {});
        QVERIFY(window.waitForStarted());
        // The handler is in place just before the window is made; a signal that comes before
        // the box is up waits for the box's loop.
        QVERIFY(QTest::qWaitFor([&] { return catches(window.processId(), signal); }, 30000));
        ::kill(pid_t(window.processId()), signal);
        QVERIFY(window.waitForFinished(30000));
        QCOMPARE(window.exitStatus(), QProcess::NormalExit);
        QCOMPARE(window.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSignals)

#include "tst_signals.moc"
