// SPDX-License-Identifier: GPL-3.0-or-later
#include "ptypair.h"
#include "sandbox.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <csignal>

// The window ended by SIGTERM (a logout, systemctl, kill), SIGINT or SIGHUP closes as its close
// button closes it: the port closed, so that its lock file does not tell the next user that the
// port is in use.
class TestSignals : public QObject
{
    Q_OBJECT

private slots:
    void portClosedAndUnlocked_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }

    void portClosedAndUnlocked()
    {
        QFETCH(int, signal);
        PtyPair pty;
        SettingsSandbox sandbox;
        sandbox.linkPort(1, pty.slavePath());
        sandbox.writeCommSet("1,9600\r\n");
        // Where Qt keeps the lock of the device it opened: /dev/pts/3 is LCK..pts_3.
        const QString lock = QStringLiteral("/run/lock/LCK..") +
                             pty.slavePath().mid(5).replace(QLatin1Char('/'), QLatin1Char('_'));
        if (!QFileInfo(QStringLiteral("/run/lock")).isWritable())
            QSKIP("no lock folder this user may write");
        // One a killed program left for an earlier terminal of the same number.
        QFile::remove(lock);

        QProcess window;
        window.setProcessChannelMode(QProcess::ForwardedChannels);
        window.start(QStringLiteral(HV_TOOL_PATH), {});
        QVERIFY(window.waitForStarted());
        QVERIFY2(QTest::qWaitFor([&] { return QFileInfo::exists(lock); }, 30000), qPrintable(lock));
        ::kill(pid_t(window.processId()), signal);
        QVERIFY(window.waitForFinished(30000));
        QCOMPARE(window.exitStatus(), QProcess::NormalExit);
        QCOMPARE(window.exitCode(), 0);
        QVERIFY2(!QFileInfo::exists(lock), qPrintable(lock));
    }
};

QTEST_GUILESS_MAIN(TestSignals)

#include "tst_signals.moc"
