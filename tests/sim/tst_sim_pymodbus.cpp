// SPDX-License-Identifier: GPL-3.0-or-later
#include "simprocess.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

// The simulator against a Modbus master it has nothing in common with: pymodbus, on its serial
// line and as a Modbus TCP gateway.
class PymodbusTest : public QObject
{
    Q_OBJECT

private slots:
    // The column holds the options that choose the line. An empty list leaves the simulator on its
    // default, a pseudo-terminal.
    void pymodbusClientTalksToTheSimulator_data()
    {
        QTest::addColumn<QStringList>("line");
        QTest::newRow("pseudo-terminal") << QStringList{};
        // Port 0 lets the system pick a free one; devicePath() then tells the client where to
        // connect.
        QTest::newRow("Modbus TCP") << QStringList{"--modbus-tcp", "0"};
    }

    void pymodbusClientTalksToTheSimulator()
    {
        QFETCH(QStringList, line);
        SimProcess sim;
        QVERIFY(sim.start(line + QStringList{"--moisture", "30", "--temperature", "15"}));

        // pymodbus comes as a Debian package, so the system's interpreter is tried first.
        QStringList interpreters{QStringLiteral("/usr/bin/python3"),
                                 QStandardPaths::findExecutable(QStringLiteral("python3"))};
        QString output;
        // The client script exits with 77 where pymodbus is missing. Starting from that value
        // makes the loop try the first interpreter, and leads to a skip if none can be run.
        int exitCode = 77;
        for (const QString &python : interpreters) {
            // Once a client has ended with another code, good or bad, the rest are passed over. An
            // interpreter that was not found is an empty path, which is not executable.
            if (exitCode != 77 || !QFileInfo(python).isExecutable())
                continue;
            QProcess client;
            // Errors are merged into the output, so a failure prints them too.
            client.setProcessChannelMode(QProcess::MergedChannels);
            client.start(python, {QStringLiteral(HV_PYMODBUS_CLIENT), sim.devicePath()});
            QVERIFY(client.waitForFinished(60000));
            output = QString::fromUtf8(client.readAll());
            exitCode = client.exitCode();
        }
        if (exitCode == 77)
            QSKIP("no python3 with pymodbus");
        QVERIFY2(exitCode == 0, qPrintable(output));

        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("measured (\\d+) (\\d+)")).match(output);
        QVERIFY2(m.hasMatch(), qPrintable(output));
        // The client prints raw hundredths: 30 % is 3000, and 2649 to 3351 is accepted.
        QVERIFY(std::abs(m.captured(1).toInt() - 3000) <= 351);
        QVERIFY(m.captured(2).toInt() > 1300 && m.captured(2).toInt() < 1900);
        QVERIFY2(output.contains("parameter 1 1234"), qPrintable(output));
        QVERIFY2(output.contains("register 9 exception 2"), qPrintable(output));
    }
};

QTEST_GUILESS_MAIN(PymodbusTest)

#include "tst_sim_pymodbus.moc"
