// SPDX-License-Identifier: GPL-3.0-or-later
#include "line.h"

#include "plugins/plugin.h"
#include "serial/portinfo.h"
#include "serial/portsetup.h"
#include "serial/tcpconnector.h"

namespace master {

std::unique_ptr<Line> Line::open(const LineAddress &address, int baud, QIODevice::OpenMode mode,
                                 QString *error)
{
    std::unique_ptr<Line> line(new Line(address, baud));
    const bool opened =
        address.isTcp() ? line->connectTcp(mode, error) : line->openSerial(mode, error);
    line->m_openedAt = std::chrono::steady_clock::now();
    return opened ? std::move(line) : nullptr;
}

Line::Line(const LineAddress &address, int baud) : m_address(address), m_baud(baud) {}

Line::~Line()
{
    // A port closing on its way out may report an error: not to a line half gone.
    if (m_serial)
        m_serial->disconnect(this);
}

bool Line::openSerial(QIODevice::OpenMode mode, QString *error)
{
    auto port = std::make_unique<serial::Port>();
    serial::setDevice(*port, m_address.device);
    serial::setEightNoneOne(*port, m_baud);
    if (!port->open(mode)) {
        serial::OpenFailure failure =
            serial::diagnoseOpenFailure(m_address.device, port->error(), port->errorString());
        // A port number names its device only in passing; say which port it was.
        if (m_address.name != m_address.device)
            failure.port = m_address.name;
        failure.link = m_address.link;
        *error = serial::explanation(failure);
        return false;
    }
    connect(port.get(), &serial::Port::errorOccurred, this,
            [this](serial::Port::SerialPortError e) {
                // A pulled adapter is a resource error; the far end of a pseudo-terminal closing
                // reads as a read error. Either way the descriptor is dead and would wake the loop
                // for ever. The system's words for it are a stale "Resource temporarily
                // unavailable" or the like, which would send a person looking for a fault that is
                // not there.
                if (e == serial::Port::ResourceError || e == serial::Port::ReadError)
                    loseLine(QStringLiteral("the device was unplugged"));
            });
    m_serial = std::move(port);
    m_device = m_serial.get();
    return true;
}

bool Line::connectTcp(QIODevice::OpenMode mode, QString *error)
{
    QString why;
    auto *connector = plugins::load<serial::TcpConnector>(QStringLiteral("hv7140k-tcp"), &why);
    if (!connector) {
        *error = QStringLiteral("%1: TCP lines are not available: %2").arg(m_address.name, why);
        return false;
    }
    m_tcp = connector->connect(
        m_address.host, m_address.tcpPort, mode, ConnectTimeoutMs,
        [this] { loseLine(QStringLiteral("the device server closed the connection")); }, &why);
    if (!m_tcp) {
        *error = QStringLiteral("%1: %2. Is the device server on, and does it %3 on TCP port %4?")
                     .arg(m_address.name, why,
                          m_address.modbusTcp ? QStringLiteral("speak Modbus TCP")
                                              : QStringLiteral("carry the serial line's bytes"))
                     .arg(m_address.tcpPort);
        return false;
    }
    m_device = &m_tcp->device();
    return true;
}

bool Line::setBaudRate(int baud)
{
    if (m_serial && !m_serial->setBaudRate(baud))
        return false;
    m_baud = baud;
    return true;
}

QByteArray Line::takeInput()
{
    if (m_serial)
        serial::readWhatArrived(*m_serial);
    return m_device->bytesAvailable() > 0 ? m_device->readAll() : QByteArray();
}

bool Line::send(QByteArrayView bytes)
{
    if (m_device->write(bytes.data(), bytes.size()) != bytes.size())
        return false;
    if (m_serial)
        m_serial->flush();
    else
        m_tcp->flush();
    return true;
}

void Line::loseLine(const QString &reason)
{
    if (isLost())
        return;
    m_lostReason = QStringLiteral("%1: %2").arg(m_address.name, reason);
    m_device->close();
    emit lost(m_lostReason);
}

} // namespace master
