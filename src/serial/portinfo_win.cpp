// SPDX-License-Identifier: GPL-3.0-or-later
#include "portinfo.h"

#include "serial/portnames.h"

#include <QString>
#include <algorithm>
#include <qt_windows.h>
// clang-format off: the GUIDs are defined where initguid.h comes first.
#include <devguid.h>
#include <initguid.h>
#include <setupapi.h>
// clang-format on

namespace serial {

namespace {

// The COM ports the system has, whatever drives them: the values of SERIALCOMM.
QStringList serialCommPorts()
{
    QStringList ports;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return ports;
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        wchar_t value[256];
        // Both lengths go in as the room available and come back as what was used, so they are set
        // afresh each round. The name's is counted in characters, the value's in bytes.
        DWORD nameLength = DWORD(std::size(name));
        DWORD valueSize = sizeof(value);
        DWORD type = 0;
        const LONG result = RegEnumValueW(key, i, name, &nameLength, nullptr, &type,
                                          reinterpret_cast<BYTE *>(value), &valueSize);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        // The size may count the terminating null, so the text is cut at the first one: "COM3\0"
        // becomes "COM3".
        if (result == ERROR_SUCCESS && type == REG_SZ)
            ports.append(QString::fromWCharArray(value, int(valueSize / sizeof(wchar_t)))
                             .section(QChar(u'\0'), 0, 0));
    }
    RegCloseKey(key);
    return ports;
}

// Empty when the device lacks the property or its text does not fit.
QString deviceProperty(HDEVINFO devices, SP_DEVINFO_DATA &device, DWORD property)
{
    // Zeroed, and with its last two bytes withheld from the call, the buffer ends in a null even
    // if the registry text has none.
    wchar_t text[512] = {};
    if (!SetupDiGetDeviceRegistryPropertyW(devices, &device, property, nullptr,
                                           reinterpret_cast<BYTE *>(text), sizeof(text) - 2,
                                           nullptr))
        return {};
    return QString::fromWCharArray(text);
}

// The name lies in the device's own hardware key. Empty when the key or the value cannot be read,
// which makes plugAndPlayPorts() pass the device over.
QString portNameOf(HDEVINFO devices, SP_DEVINFO_DATA &device)
{
    HKEY key = SetupDiOpenDevRegKey(devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
    // This call reports failure as INVALID_HANDLE_VALUE, not as null.
    if (key == INVALID_HANDLE_VALUE)
        return {};
    wchar_t name[64] = {};
    DWORD size = sizeof(name) - 2;
    DWORD type = 0;
    const bool read = RegQueryValueExW(key, L"PortName", nullptr, &type,
                                       reinterpret_cast<BYTE *>(name), &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    return read && type == REG_SZ ? QString::fromWCharArray(name) : QString();
}

// USB\VID_1A86&PID_7523\5&1A2B3C4D&0&2: the last part is the adapter's serial number where it has
// one; Windows makes up one with ampersands where it has none.
QString serialNumberOf(HDEVINFO devices, SP_DEVINFO_DATA &device)
{
    wchar_t id[512] = {};
    if (!SetupDiGetDeviceInstanceIdW(devices, &device, id, DWORD(std::size(id)), nullptr))
        return {};
    const QString instance = QString::fromWCharArray(id);
    const QString last = instance.section(u'\\', -1);
    // USB\VID_0403&PID_6001\AB12 gives "AB12"; an id under another bus gives nothing, whatever its
    // last part.
    return instance.startsWith(QLatin1String("USB\\")) && !last.contains(u'&') ? last : QString();
}

// What Plug and Play tells of the ports it knows, by port name.
QList<DeviceInfo> plugAndPlayPorts()
{
    QList<DeviceInfo> ports;
    HDEVINFO devices = SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
    if (devices == INVALID_HANDLE_VALUE)
        return ports;
    SP_DEVINFO_DATA device = {};
    // SetupDiEnumDeviceInfo refuses a structure whose size is not filled in, and the loop would
    // end at once with no ports.
    device.cbSize = sizeof(device);
    for (DWORD i = 0; SetupDiEnumDeviceInfo(devices, i, &device); ++i) {
        DeviceInfo info;
        info.path = portNameOf(devices, device);
        if (info.path.isEmpty())
            continue;
        info.vendor = deviceProperty(devices, device, SPDRP_MFG);
        info.product = deviceProperty(devices, device, SPDRP_DEVICEDESC);
        info.friendlyName = deviceProperty(devices, device, SPDRP_FRIENDLYNAME);
        info.serialNumber = serialNumberOf(devices, device);
        ports.append(info);
    }
    // The device entries are good only while the list lives; by now their texts have been copied
    // into the results.
    SetupDiDestroyDeviceInfoList(devices);
    return ports;
}

} // namespace

// There are no links to resolve here, so the path is its own canonical name.
QString canonicalDevice(const QString &path)
{
    return path;
}

// Case is ignored and the system's spelling returned. A port not present now yields an entry with
// its path alone. Each call lists the ports anew.
DeviceInfo describeDevice(const QString &path)
{
    for (const DeviceInfo &device : presentDevices())
        if (device.path.compare(path, Qt::CaseInsensitive) == 0)
            return device;
    DeviceInfo info;
    info.path = path;
    return info;
}

QString adapterName(const QString &device)
{
    return describeDevice(device).friendlyName;
}

QList<DeviceInfo> presentDevices()
{
    // Plug and Play goes first because its entries carry the descriptions; SERIALCOMM then adds
    // only the names still missing, so a port found by both keeps its details.
    QList<DeviceInfo> devices = plugAndPlayPorts();
    for (const QString &port : serialCommPorts()) {
        const bool known = std::any_of(devices.begin(), devices.end(), [&](const DeviceInfo &d) {
            return d.path.compare(port, Qt::CaseInsensitive) == 0;
        });
        if (!known)
            devices.append(DeviceInfo{port, {}, {}, {}, {}, {}});
    }
    // COM3 before COM10; names that are no port number after them.
    const auto order = [](const DeviceInfo &d) {
        // COM3 gives 3 and COM10 gives 10, while a name without a valid number gives 256, past the
        // highest. The path settles ties. Upper case is needed because portNumberOf() accepts only
        // "COM".
        return std::pair(portNumberOf(d.path.toUpper()).value_or(HighestPortNumber + 1), d.path);
    };
    std::sort(devices.begin(), devices.end(),
              [&](const DeviceInfo &a, const DeviceInfo &b) { return order(a) < order(b); });
    return devices;
}

// Sorts the error into a kind; the port's name and link are left for the caller to fill in. An
// error not listed keeps the kind a new OpenFailure starts with.
OpenFailure diagnoseOpenFailure(const QString &device, Port::SerialPortError error,
                                const QString &systemText)
{
    OpenFailure failure;
    failure.device = device;
    failure.systemText = systemText;
    failure.error = error;
    switch (error) {
    case Port::DeviceNotFoundError:
        failure.kind = OpenFailure::Kind::NoSuchDevice;
        break;
    // Windows gives a port to one program at a time and refuses the others so; which program
    // holds it, it does not tell.
    case Port::PermissionError:
        failure.kind = OpenFailure::Kind::Busy;
        break;
    case Port::UnsupportedOperationError:
        failure.kind = OpenFailure::Kind::NotASerialPort;
        failure.node = NonSerialNode::OtherDevice;
        break;
    default:
        break;
    }
    return failure;
}

// The name stays with the port here, so this never answers with a failure and reopen() goes
// straight on to open().
std::variant<PortDevice, OpenFailure> portAgain(const PortDevice &port)
{
    return port;
}

} // namespace serial
