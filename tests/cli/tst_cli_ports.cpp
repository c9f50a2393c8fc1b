// SPDX-License-Identifier: GPL-3.0-or-later
#include "clitest.h"
#include "portlock.h"
#include "ptypair.h"
#include "sandbox.h"
#include "sensorprocess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

namespace {

// What a link holds, as written.
QString linkText(const QString &link)
{
    char target[4096];
    const ssize_t length = ::readlink(QFile::encodeName(link).constData(), target, sizeof target);
    return length > 0 ? QFile::decodeName(QByteArray(target, length)) : QString();
}

// Whether the process has the device open.
bool holds(qint64 pid, const QString &device)
{
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo &fd : fds.entryInfoList(QDir::System))
        if (fd.symLinkTarget() == device)
            return true;
    return false;
}

} // namespace

// ports lists what the window can open and points its ports at devices; a device is one port
// whatever link names it.
class PortsTest : public QObject
{
    Q_OBJECT

private slots:
    // One link leads to a live device and one to a path that is absent. The dead link must still
    // be listed, since the window's port stays taken by it, and it must not turn the exit status
    // into a failure.
    void listsTheWindowsLinks()
    {
        SettingsSandbox sandbox;
        auto sensor = SensorProcess::simulator({});
        sandbox.linkPort(3, sensor->devicePath());
        sandbox.linkPort(7, QStringLiteral("/dev/ttyUSB-gone"));
        CliProcess cli({"ports"});
        QVERIFY2(cli.finish() && cli.exitCode() == 0, cli.diagnosis());
        QVERIFY2(
            cli.outLines().contains(sensor->devicePath() + QStringLiteral("  window port COM3")),
            cli.diagnosis());
        QVERIFY2(cli.outLines().contains(QStringLiteral("COM7 points at /dev/ttyUSB-gone, which is "
                                                        "not there")),
                 cli.diagnosis());
    }

    void linksAPortForTheWindow()
    {
        SettingsSandbox sandbox;
        auto sensor = SensorProcess::simulator({});
        auto other = SensorProcess::simulator({"--station", "2"});
        // The first pass creates COM4 and the second finds it already there, so the loop covers
        // both making a link and moving one. The name is typed as com4, yet both the reply and the
        // link on disk must say COM4.
        for (const auto *s : {sensor.get(), other.get()}) {
            CliProcess link({"ports", "link", "com4", s->devicePath()});
            QVERIFY2(link.finish() && link.exitCode() == 0, link.diagnosis());
            QCOMPARE(link.out(), QStringLiteral("COM4 -> %1\n").arg(s->devicePath()));
            QCOMPARE(QFileInfo(sandbox.folder() + QStringLiteral("/ports/COM4")).symLinkTarget(),
                     s->devicePath());
        }
        // The window's COM4 now opens the second sensor, and so does --port COM4.
        CliProcess measure({"measure", "--port", "COM4", "--station", "2"});
        // Only the second simulator was started as station 2, so an answer from that station shows
        // that the link was moved and did not stay on the first.
        QVERIFY2(measure.finish() && measure.exitCode() == 0, measure.diagnosis());
    }

    // An adapter's by-id name is linked before it is plugged in, as the window would find it.
    void linksAnUnpluggedAdaptersByIdName()
    {
        SettingsSandbox sandbox;
        const QString byId =
            QStringLiteral("/dev/serial/by-id/usb-hv7140k-test-never-plugged-if00-port0");
        // The test means something only while no such device exists on the machine running it.
        QVERIFY(!QFileInfo::exists(byId));
        CliProcess link({"ports", "link", "COM16", byId});
        QVERIFY2(link.finish() && link.exitCode() == 0, link.diagnosis());
        QCOMPARE(link.out(), QStringLiteral("COM16 -> %1\n").arg(byId));
        QCOMPARE(QFileInfo(sandbox.folder() + QStringLiteral("/ports/COM16")).symLinkTarget(),
                 byId);
    }

    // Both rows must end the same way: COM4 is named on the command line in one, and comes from
    // the saved settings in the other.
    void portLinkedToAnUnpluggedAdapter_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("given") << QStringList{"measure", "--port", "COM4"};
        QTest::newRow("saved") << QStringList{"measure"};
    }

    // The port is the link's, adapter or not: the command names the link and its target and
    // opens nothing, not /dev/ttyS3.
    void portLinkedToAnUnpluggedAdapter()
    {
        QFETCH(QStringList, arguments);
        SettingsSandbox sandbox;
        // Nothing creates this path, so the link made next dangles from the start.
        const QString gone = sandbox.folder() + QStringLiteral("/usb-adapter-unplugged");
        sandbox.linkPort(4, gone);
        sandbox.writeCommSet("4,9600\r\n");
        CliProcess cli(arguments);
        QVERIFY2(cli.finish(), cli.diagnosis());
        // Status 4 keeps a port that cannot be opened apart from a bad command line, which gives
        // 2.
        QVERIFY2(cli.exitCode() == 4, cli.diagnosis());
        const QString link = sandbox.folder() + QStringLiteral("/ports/COM4");
        // %2, the missing target, appears twice in the message. Passing both values to one arg()
        // call fills them in a single pass, so a percent sign in a path is not taken for a
        // placeholder.
        QVERIFY2(cli.err().contains(QStringLiteral("COM4 (%2): the link %1 leads to %2, which "
                                                   "does not exist: is the adapter plugged in?")
                                        .arg(link, gone)),
                 cli.diagnosis());
        QVERIFY2(cli.out().isEmpty(), cli.diagnosis());
    }

    // A device server is linked by its address, as a virtual COM port on Windows is: the link
    // holds the address itself, ports names it, and --port COMn and the saved port reach it.
    void linksADeviceServer()
    {
        SettingsSandbox sandbox;
        auto server = SensorProcess::simulator({"--tcp", "0"});
        QVERIFY(server->isListening());
        const QString address = server->devicePath();
        CliProcess link({"ports", "link", "COM5", address});
        QVERIFY2(link.finish() && link.exitCode() == 0, link.diagnosis());
        QCOMPARE(link.out(), QStringLiteral("COM5 -> %1\n").arg(address));
        QCOMPARE(linkText(sandbox.folder() + QStringLiteral("/ports/COM5")), address);

        CliProcess list({"ports"});
        QVERIFY2(list.finish() && list.exitCode() == 0, list.diagnosis());
        QVERIFY2(list.outLines().contains(
                     QStringLiteral("COM5 leads to the device server %1").arg(address)),
                 list.diagnosis());
        sandbox.writeCommSet("5,9600\r\n");
        for (const QStringList &arguments :
             {QStringList{"measure", "--port", "COM5"}, QStringList{"measure"}}) {
            CliProcess measure(arguments);
            QVERIFY2(measure.finish() && measure.exitCode() == 0, measure.diagnosis());
        }
    }

    void refusesAnAddressTheWindowCannotReach_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("told");
        // clang-format off
        QTest::newRow("Modbus TCP") << "modbus-tcp://192.168.1.30" << "modbus-tcp://192.168.1.30 speaks Modbus TCP, and the window sends Modbus RTU frames";
        QTest::newRow("no port") << "tcp://192.168.1.20" << "\"tcp://192.168.1.20\" is not a device server's address: write tcp://HOST:PORT";
        QTest::newRow("a path") << "tcp://192.168.1.20:4001/line" << "\"tcp://192.168.1.20:4001/line\" is not a device server's address";
        QTest::newRow("no host") << "tcp://:4001" << "\"tcp://:4001\" is not a device server's address";
        QTest::newRow("another scheme") << "rfc2217://192.168.1.20:4001" << "\"rfc2217://192.168.1.20:4001\" is not a device server's address";
        // clang-format on
    }

    // Refused with how to write it, and nothing linked.
    void refusesAnAddressTheWindowCannotReach()
    {
        QFETCH(QString, address);
        QFETCH(QString, told);
        SettingsSandbox sandbox;
        CliProcess cli({"ports", "link", "COM2", address});
        QVERIFY2(cli.finish() && cli.exitCode() == 2, cli.diagnosis());
        QVERIFY2(cli.err().contains(told), cli.diagnosis());
        QVERIFY(!QFileInfo(sandbox.folder() + QStringLiteral("/ports/COM2")).isSymLink());
    }

    void leavesTheOperatorsOwnFile()
    {
        SettingsSandbox sandbox;
        QFile own(sandbox.folder() + QStringLiteral("/ports/COM2"));
        QVERIFY(own.open(QIODevice::WriteOnly));
        own.close();
        // A real terminal device as the target leaves the file at COM2 as the only ground for
        // refusal.
        PtyPair device;
        CliProcess cli({"ports", "link", "COM2", device.slavePath()});
        QVERIFY2(cli.finish(), cli.diagnosis());
        QVERIFY2(cli.exitCode() == 2, cli.diagnosis());
        QVERIFY2(
            cli.err().contains(QLatin1String("is there and is not a link: move it away first")),
            cli.diagnosis());
        // The message alone would not show that the file was spared, so the entry itself is
        // checked as well.
        QVERIFY(!QFileInfo(own.fileName()).isSymLink());
    }

    void heldThroughAnotherLink_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        // clang-format off
        QTest::newRow("the command line") << HV_CLI_PATH << QStringList{"measure", "--interval", "1000", "--timeout", "20", "--port", "LINK"};
        QTest::newRow("the window") << HV_TOOL_PATH << QStringList{};
        QTest::newRow("the simulator") << HV_SIM_PATH << QStringList{"--device", "LINK"};
        // clang-format on
    }

    // One device by two links is one port: the second program is refused, as root too, whom
    // the system lets open a terminal another holds.
    void heldThroughAnotherLink()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        PtyPair pty;
        QTemporaryDir links;
        const QString first = links.filePath(QStringLiteral("first"));
        const QString second = links.filePath(QStringLiteral("second"));
        QVERIFY(QFile::link(pty.slavePath(), first) && QFile::link(pty.slavePath(), second));
        SettingsSandbox sandbox;
        sandbox.linkPort(1, first);
        sandbox.writeCommSet("1,9600\r\n");
        QProcess holder;
        holder.setProcessChannelMode(QProcess::ForwardedChannels);
        holder.start(program, arguments.replaceInStrings(QStringLiteral("LINK"), first));
        QVERIFY(holder.waitForStarted());
        QVERIFY(QTest::qWaitFor([&] { return holds(holder.processId(), pty.slavePath()); }, 30000));

        CliProcess cli({"measure", "--port", second, "--timeout", "20"});
        QVERIFY2(cli.finish(), cli.diagnosis());
        QVERIFY2(cli.exitCode() == 4, cli.diagnosis());
        QVERIFY2(cli.err().contains(QStringLiteral("%1 (pid %2)")
                                        .arg(QFileInfo(program).fileName())
                                        .arg(holder.processId())),
                 cli.diagnosis());
        holder.terminate();
        QVERIFY(holder.waitForFinished(30000));
    }

    // A holder this user cannot see (another user's program) is named by its lock file, as Qt
    // and other serial programs write it: the pid on the first line.
    void holderNamedByItsLock()
    {
        PtyPair pty;
        QProcess holder;
        holder.start(QStringLiteral("sleep"), {QStringLiteral("600")});
        QVERIFY(holder.waitForStarted());
        const qint64 pid = holder.processId();
        // One a killed program left for an earlier terminal of the same number goes first.
        QFile lock(portLockPath(pty.slavePath()));
        lock.remove();
        if (!lock.open(QIODevice::NewOnly))
            QSKIP("no lock folder this user may write");
        lock.write(
            QStringLiteral("%1\nsleep\n%2\n").arg(pid).arg(QSysInfo::machineHostName()).toUtf8());
        lock.close();
        CliProcess cli({"measure", "--port", pty.slavePath(), "--timeout", "20"});
        const bool finished = cli.finish();
        lock.remove();
        holder.kill();
        holder.waitForFinished();
        QVERIFY2(finished && cli.exitCode() == 4, cli.diagnosis());
        QVERIFY2(cli.err().contains(QStringLiteral("sleep (pid %1)").arg(pid)), cli.diagnosis());
    }
};

QTEST_GUILESS_MAIN(PortsTest)

#include "tst_cli_ports.moc"
