// SPDX-License-Identifier: GPL-3.0-or-later
#include "sandbox.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

// The window's command line, read before there is any display: a technician who mistypes an
// option at a text console, over ssh or in a service unit is told so, not met with a crash.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void answeredWithoutADisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--bogus")} << 2 << QString()
                                        << QStringLiteral("hv7140k-tool: Unknown option 'bogus'.\n"
                                                          "Try 'hv7140k-tool --help'.\n");
        QTest::newRow("unknown option after a Qt option")
            << QStringList{QStringLiteral("-style"), QStringLiteral("fusion"), QStringLiteral("-x")}
            << 2 << QString() << QStringLiteral("Unknown option 'x'.");
        QTest::newRow("a language the window does not speak")
            << QStringList{QStringLiteral("--lang"), QStringLiteral("de")} << 2 << QString()
            << QStringLiteral("hv7140k-tool: --lang takes en or zh, not \"de\"\n");
        QTest::newRow("a soil calibration that is not there")
            << QStringList{QStringLiteral("--soil"), QStringLiteral("/nonexistent/loam.json")} << 2
            << QString()
            << QStringLiteral("hv7140k-tool: --soil: /nonexistent/loam.json is not read: ");
        QTest::newRow("version") << QStringList{QStringLiteral("--version")} << 0
                                 << QStringLiteral("License GPLv3+: GNU GPL version 3 or later")
                                 << QString();
        QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0
                              << QStringLiteral("F12 opens the diagnostics window.") << QString();
    }

    void answeredWithoutADisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, output);
        QFETCH(QString, error);
        SettingsSandbox sandbox;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *display : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.insert(QString::fromLatin1(display), QString());
        QProcess tool;
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral(HV_TOOL_PATH), arguments);
        QVERIFY(tool.waitForFinished(30000));
        const QString out = QString::fromLocal8Bit(tool.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(tool.readAllStandardError());
        const QString diagnosis = QStringLiteral("stdout: %1\nstderr: %2").arg(out, err);
        QVERIFY2(tool.exitStatus() == QProcess::NormalExit, qPrintable(diagnosis));
        QVERIFY2(tool.exitCode() == status, qPrintable(diagnosis));
        QVERIFY2(out.contains(output), qPrintable(diagnosis));
        QVERIFY2(err.contains(error), qPrintable(diagnosis));
    }

    // Qt's own options still reach Qt: the window shows on the platform named, a desktop's screen
    // that holds it, and the start-up measurement's quit comes once it has painted.
    void qtOptionsReachQt()
    {
        SettingsSandbox sandbox;
        // A saved port that does not open: no start-up box waits for a click.
        sandbox.writeCommSet("16,9600\r\n");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString());
        environment.insert(QStringLiteral("HV7140K_QUIT_WHEN_SHOWN"), QStringLiteral("1"));
        QProcess tool;
        tool.setProcessEnvironment(environment);
        tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        tool.start(QStringLiteral(HV_TOOL_PATH),
                   {QStringLiteral("-platform"),
                    QStringLiteral("offscreen:configfile=" HV_DESKTOP_SCREEN)});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
        QCOMPARE(tool.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)

#include "tst_commandline.moc"
