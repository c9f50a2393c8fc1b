// SPDX-License-Identifier: GPL-3.0-or-later
#include "portinfo.h"

#include "serial/deviceaccess.h"
#include "serial/openfailuretext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <algorithm>
#include <cerrno>

namespace serial {

namespace {

// Lists and describes the serial devices present, and works out why one did not open. Descriptions
// come from Qt's port list, joined with the by-id links of udev; their group number both orders
// the list and tells USB adapters from other ports. The diagnosis goes from a missing device
// through a wrong kind of node to a refusal, and looks for the programs holding the device only
// when permissions do not explain it. Nothing is kept between calls, so each answer reflects the
// system at that moment.
QString byIdNameOf(const QString &device)
{
    // The links lead to device nodes, which the listing includes only with System. A folder that
    // does not exist lists nothing, and the name stays empty.
    const QDir byId(ByIdFolder);
    for (const QFileInfo &link : byId.entryInfoList(QDir::System | QDir::Files))
        if (link.canonicalFilePath() == device)
            return link.absoluteFilePath();
    return {};
}

QString hexId(quint16 id)
{
    // Padded to four digits, as USB ids are usually written: 1027 becomes "0403".
    return QStringLiteral("%1").arg(id, 4, 16, QLatin1Char('0'));
}

DeviceInfo fromPortInfo(const QSerialPortInfo &port)
{
    DeviceInfo info;
    info.path = port.systemLocation();
    info.byIdName = byIdNameOf(info.path);
    // The adapter's own words are preferred; the numeric id stands in only where the system
    // reports one, as 0 would otherwise look like a real id.
    info.vendor = !port.manufacturer().isEmpty() ? port.manufacturer()
                  : port.hasVendorIdentifier()   ? hexId(port.vendorIdentifier())
                                                 : QString();
    info.product = !port.description().isEmpty() ? port.description()
                   : port.hasProductIdentifier() ? hexId(port.productIdentifier())
                                                 : QString();
    info.serialNumber = port.serialNumber();
    return info;
}

// USB adapters first, then the others; within each, by name.
constexpr int OtherPorts = 3;
// A lower number sorts earlier, and isUsbAdapter takes any number below OtherPorts for a USB
// adapter. A new group must therefore be placed on the right side of that limit.
int listGroup(const DeviceInfo &device)
{
    if (!device.byIdName.isEmpty())
        return 0;
    const QString name = QFileInfo(device.path).fileName();
    if (name.startsWith(QLatin1String("ttyUSB")))
        return 1;
    if (name.startsWith(QLatin1String("ttyACM")))
        return 2;
    return OtherPorts;
}

bool isUsbAdapter(const QString &device)
{
    return listGroup(describeDevice(device)) < OtherPorts;
}

// The programs that have the device open: every process's open files, as far as this user may
// see them, and the pid in a UUCP lock file, which serial programs such as minicom leave.
QStringList holdersOf(const QString &device)
{
    QList<qint64> pids;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString &entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        // Entries of /proc that are not numbers are no processes, and this program is not to be
        // reported as the one in its own way.
        if (!isPid || pid == QCoreApplication::applicationPid())
            continue;
        // The fd folder of another user's process usually cannot be read; it then lists nothing
        // and the process is passed over.
        const QDir fds(proc.filePath(entry + QStringLiteral("/fd")));
        for (const QFileInfo &fd : fds.entryInfoList(QDir::System | QDir::Files))
            if (fd.symLinkTarget() == device) {
                pids.append(pid);
                // A process may have the device open several times; one match is enough to name it
                // once.
                break;
            }
    }
    // Named as Qt names it, after the device's name below /dev: the UUCP name of other serial
    // programs for /dev/ttyUSB0, LCK..pts_3 for /dev/pts/3.
    const QString node = device.startsWith(QLatin1String("/dev/")) ? device.mid(5) : device;
    const QString lockName = QStringLiteral("LCK..") + QString(node).replace(u'/', u'_');
    for (const char *lockDir : {"/run/lock", "/var/lock"}) {
        QFile lock(QLatin1String(lockDir) + QLatin1Char('/') + lockName);
        if (lock.open(QIODevice::ReadOnly)) {
            // The pid is the first line; Qt writes the program's name and host below it.
            const qint64 pid = lock.readLine().trimmed().toLongLong();
            // Both folders are often one and the same, and the holder may already be known from
            // /proc, so a pid is added only once. Text that is no number reads as 0 and is
            // dropped.
            if (pid > 0 && !pids.contains(pid))
                pids.append(pid);
        }
    }
    QStringList holders;
    for (const qint64 pid : std::as_const(pids)) {
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        const QString name = comm.open(QIODevice::ReadOnly)
                                 ? QString::fromLocal8Bit(comm.readAll().trimmed())
                                 : QString();
        // Without a readable name the pid alone still lets the user find the process.
        holders.append(name.isEmpty() ? QStringLiteral("pid %1").arg(pid)
                                      : QStringLiteral("%1 (pid %2)").arg(name).arg(pid));
    }
    return holders;
}

} // namespace

QString canonicalDevice(const QString &path)
{
    // canonicalFilePath is empty for a path that leads nowhere; the path is then kept so that
    // messages can still name it.
    const QString target = QFileInfo(path).canonicalFilePath();
    return target.isEmpty() ? path : target;
}

DeviceInfo describeDevice(const QString &path)
{
    const QString device = canonicalDevice(path);
    // Qt lists ports by their node, so the path is resolved first; a by-id link would match none
    // of them.
    for (const QSerialPortInfo &port : QSerialPortInfo::availablePorts())
        if (port.systemLocation() == device)
            return fromPortInfo(port);
    // A device Qt does not list, such as a pseudo-terminal, is described by its path and any by-id
    // name alone.
    DeviceInfo info;
    info.path = device;
    info.byIdName = byIdNameOf(device);
    return info;
}

QString adapterName(const QString &)
{
    return {};
}

QList<DeviceInfo> presentDevices()
{
    QList<DeviceInfo> devices;
    for (const QSerialPortInfo &port : QSerialPortInfo::availablePorts())
        devices.append(fromPortInfo(port));
    std::sort(devices.begin(), devices.end(), [](const DeviceInfo &a, const DeviceInfo &b) {
        const int ga = listGroup(a), gb = listGroup(b);
        // Paths compare as text, character by character, so /dev/ttyUSB10 comes before
        // /dev/ttyUSB2.
        return ga != gb ? ga < gb : a.path < b.path;
    });
    return devices;
}

OpenFailure diagnoseOpenFailure(const QString &device, Port::SerialPortError error,
                                const QString &systemText)
{
    OpenFailure failure;
    failure.device = device;
    failure.systemText = systemText;
    failure.error = error;
    // The order of the tests matters: a missing device has no node to examine, and a folder or
    // disk is to be named as such even when access was refused. An error that fits none of the
    // branches keeps the kind Other.
    if (error == Port::DeviceNotFoundError || !QFileInfo::exists(device)) {
        failure.kind = OpenFailure::Kind::NoSuchDevice;
    } else if (const auto node = nonSerialNode(device)) {
        failure.kind = OpenFailure::Kind::NotASerialPort;
        failure.node = *node;
    } else if (error == Port::PermissionError && !mayReadAndWrite(device)) {
        failure.kind = OpenFailure::Kind::PermissionDenied;
        failure.group = groupThatMayOpen(device);
        failure.owner = QFileInfo(device).owner();
        failure.usbAdapter = isUsbAdapter(device);
    } else if (error == Port::PermissionError) {
        // Readable and writable, yet refused: another program holds it open or locked.
        failure.kind = OpenFailure::Kind::Busy;
        failure.holders = holdersOf(canonicalDevice(device));
    }
    return failure;
}

std::variant<PortDevice, OpenFailure> portAgain(const PortDevice &port)
{
    // A port chosen without a link has nothing to follow anew and is returned unchanged.
    if (port.link.isEmpty())
        return port;
    if (const auto target = linkTarget(port.link))
        return PortDevice{port.name, *target, port.link};
    // The link takes the device's place, since no target is known any more. DeviceNotFoundError
    // settles the kind as NoSuchDevice, so isAway holds for the result.
    OpenFailure failure =
        diagnoseOpenFailure(port.link, Port::DeviceNotFoundError, qt_error_string(ENOENT));
    failure.port = port.name;
    return failure;
}

} // namespace serial
