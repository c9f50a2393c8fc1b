// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports.h"

#include "cli/exitstatus.h"
#include "cli/textout.h"
#include "cli/usageerror.h"
#include "serial/networkaddress.h"
#include "serial/openfailuretext.h"
#include "serial/portinfo.h"
#include "serial/portnames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace cli {

using serial::DeviceInfo;
using serial::portLinkPath;

namespace {

// clang-format off
constexpr const char *kHelp = R"(Lists the serial ports present, with their /dev/serial/by-id names, USB vendor, product and
serial number where known, and the window's port COMn that points at each; then the window's
links that point elsewhere.

ports link COMn DEVICE points the window's port COMn, COM1 to COM%2, at DEVICE, a serial port
or the /dev/serial/by-id name of an adapter not plugged in yet: it makes the link
%1/ports/COMn, replacing a link that is there. DEVICE may be a serial device server's
address, tcp://HOST:PORT, as a virtual COM port on Windows is: the window's COMn is then a
network line to it, and the window tells a server that does not answer as an adapter unplugged.
A Modbus TCP address is refused, since the window's frames are Modbus RTU; --port reaches one.)";
// clang-format on

QString description()
{
    // Each arg() call fills the lowest-numbered marker still in the text, so the settings folder
    // becomes %1 and the port count %2, although %2 comes first in the help. Swapping the two
    // calls would swap the values.
    return QString::fromUtf8(kHelp).arg(serial::settingsFolder()).arg(serial::WindowPortCount);
}

// Prints the path, with the window's ports on the same line if there are any, then one indented
// line for each detail known. list() uses it both for the devices enumerated and for those known
// only through a link, so both look alike.
void printDevice(const DeviceInfo &device, const QStringList &windowPorts)
{
    printLine(windowPorts.isEmpty()
                  ? device.path
                  : QStringLiteral("%1  window port %2")
                        .arg(device.path, windowPorts.join(QStringLiteral(", "))));
    const QList<std::pair<const char *, QString>> details{{"by-id", device.byIdName},
                                                          {"vendor", device.vendor},
                                                          {"product", device.product},
                                                          {"serial", device.serialNumber}};
    // An empty detail gets no line. The width of -8 pads the label on the right, so that the
    // values line up: "by-id" gets three spaces, then the one before %2.
    for (const auto &[label, text] : details)
        if (!text.isEmpty())
            printLine(QStringLiteral("  %1 %2").arg(QLatin1String(label), -8).arg(text));
}

// Prints in three passes: the devices present, then the devices that only a link of the window
// leads to, then the links that lead to no device at all. For this the links, kept by port number,
// are first turned round into ports by device.
int list()
{
    // The window's ports by the device they open.
    QMap<QString, QStringList> windowPorts;
    const QMap<int, QString> links = serial::linkedPorts();
    // An empty target is a link whose device is not there, and a network address is no device:
    // both wait for the last loop. A QMap is walked in key order, so a device linked as COM7 and
    // COM3 is shown with "COM3, COM7".
    for (auto it = links.cbegin(); it != links.cend(); ++it)
        if (!it.value().isEmpty() && !serial::isNetworkAddress(it.value()))
            windowPorts[it.value()] << QStringLiteral("COM%1").arg(it.key());

    QSet<QString> shown;
    for (const DeviceInfo &device : serial::presentDevices()) {
        // The links are matched by the canonical path, while the device is printed under its own.
        // Without this a device known by another spelling would miss its window ports here and be
        // printed a second time by the next loop.
        const QString path = serial::canonicalDevice(device.path);
        shown.insert(path);
        printDevice(device, windowPorts.value(path));
    }
    // What is left here are link targets that the enumeration did not give; they are described
    // from their path alone.
    for (auto it = windowPorts.cbegin(); it != windowPorts.cend(); ++it)
        if (!shown.contains(it.key()))
            printDevice(serial::describeDevice(it.key()), it.value());
    // A link with a device had its port number printed beside that device, so only the other two
    // kinds get a line here. The target of a dead link is read from the link itself, since the map
    // holds nothing for it.
    for (auto it = links.cbegin(); it != links.cend(); ++it) {
        if (it.value().isEmpty())
            printLine(QStringLiteral("COM%1 points at %2, which is not there")
                          .arg(it.key())
                          .arg(QFileInfo(portLinkPath(it.key())).symLinkTarget()));
        else if (serial::isNetworkAddress(it.value()))
            printLine(QStringLiteral("COM%1 leads to the device server %2")
                          .arg(it.key())
                          .arg(it.value()));
    }
    // Both must be empty: a dead link has already had its line above although no device was shown.
    // Finding nothing is still a success.
    if (shown.isEmpty() && links.isEmpty())
        tell(QStringLiteral("no serial port is present, and the window links none"));
    return Success;
}

// The window's port of that name.
int windowPortNumber(const QString &name)
{
    // Upper case first, so that "com4" is taken as COM4. refuse() does not return, which is why *n
    // can be read below without another test.
    const auto n = serial::portNumberOf(name.toUpper());
    if (!n)
        refuse(QStringLiteral("\"%1\" is no port name: COM1 to COM%2")
                   .arg(name)
                   .arg(serial::WindowPortCount));
    // A well-formed name with too high a number gets its own message, which tells the range
    // instead of calling the name wrong.
    if (*n > serial::WindowPortCount)
        refuse(QStringLiteral("%1 is beyond the window's ports: it offers COM1 to COM%2")
                   .arg(name.toUpper())
                   .arg(serial::WindowPortCount));
    return *n;
}

// A target that is not there is refused: a mistyped path is far likelier than an adapter
// unplugged. A by-id name is the exception: it names one adapter whether or not it is plugged
// in, so linking it before the adapter comes is as right as after.
void checkLinkTarget(const QFileInfo &target)
{
    // exists() follows links, so a link to a missing device counts as missing too. The slash after
    // the folder's name keeps a sibling folder whose name merely begins the same from passing as a
    // by-id name.
    if (!target.exists() &&
        !target.absoluteFilePath().startsWith(serial::ByIdFolder + QLatin1Char('/'))) {
        serial::OpenFailure missing;
        missing.kind = serial::OpenFailure::Kind::NoSuchDevice;
        missing.device = target.filePath();
        refuse(serial::reasonText(missing) +
               QStringLiteral(" hv7140k ports lists the ports present; only a %1 name may be "
                              "linked while its adapter is unplugged")
                   .arg(serial::ByIdFolder));
    }
    // Being there is not enough: a node recognised as something other than a serial port is
    // refused with what it is.
    if (const auto node = serial::nonSerialNode(target.absoluteFilePath()))
        refuse(serial::notASerialPortText(target.filePath(), *node));
}

// A device server's address as the link holds it, or a refusal that says how to write one.
QString serverTarget(const QString &address)
{
    // The parsed address serves only for the checks; the text itself is returned as it was typed,
    // and that is what the link will hold.
    const auto server = serial::networkAddress(address);
    if (!server)
        refuse(QStringLiteral("\"%1\" is not a device server's address: write tcp://HOST:PORT, "
                              "for example tcp://192.168.1.20:4001")
                   .arg(address));
    if (server->modbusTcp)
        refuse(QStringLiteral("%1 speaks Modbus TCP, and the window sends Modbus RTU frames and "
                              "shows them as they are on the line: link the device server's port "
                              "that carries the serial line's bytes (tcp://HOST:PORT), or reach "
                              "this one from the command line with --port %1")
                   .arg(address));
    return address;
}

// Everything that can be refused is checked before the disk is touched, so a wrong port name or
// device leaves an existing link as it was.
int link(const QString &portName, const QString &device)
{
    const int n = windowPortNumber(portName);
    const QFileInfo target(device);
    const bool server = device.contains(QLatin1String("://"));
    // A network link holds the address itself, never resolved as a path.
    const QString linked = server ? serverTarget(device) : target.absoluteFilePath();
    if (!server)
        checkLinkTarget(target);
    const QString path = portLinkPath(n);
    const QFileInfo existing(path);
    // exists() is false for a link whose target is missing, which includes a link that holds a
    // network address; such a link goes on to be replaced. Only a real file or folder in the
    // link's place stops here.
    if (existing.exists() && !existing.isSymLink()) {
        tell(QStringLiteral("%1 is there and is not a link: move it away first").arg(path));
        return BadUsage;
    }
    // The device's own name as given: a by-id name keeps pointing at the adapter when it is
    // plugged in elsewhere.
    if (!QDir().mkpath(QFileInfo(path).path()) || (existing.isSymLink() && !QFile::remove(path)) ||
        !QFile::link(linked, path)) {
        tell(QStringLiteral("cannot make the link %1: check the folder's permissions").arg(path));
        return LineFailed;
    }
    printLine(QStringLiteral("COM%1 -> %2").arg(n).arg(linked));
    return Success;
}

int runPorts(const CommandLine &commandLine)
{
    const QStringList words = commandLine.arguments();
    if (words.isEmpty())
        return list();
    // Exactly three words: "ports link COM4" without a device falls through to the refusal, as
    // does a word too many.
    if (words.size() == 3 && words.first() == QLatin1String("link"))
        return link(words[1], words[2]);
    refuse(QStringLiteral("ports takes nothing, or link COMn DEVICE, not \"%1\"")
               .arg(words.join(QLatin1Char(' '))));
}

} // namespace

// The closing 0 stands where publish gives its set of options: this command has none of its own.
constexpr CommandEntry commands::ports{"ports",
                                       "ports [link COMn DEVICE]",
                                       "the serial ports present, and the window's links",
                                       description,
                                       runPorts,
                                       0};

} // namespace cli
