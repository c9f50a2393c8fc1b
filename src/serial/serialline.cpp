// SPDX-License-Identifier: GPL-3.0-or-later
#include "serialline.h"

#include "networkaddress.h"
#include "openfailuretext.h"
#include "portsetup.h"
#include "systemreason.h"
#include "tcpconnector.h"

#include "plugins/plugin.h"

#include <QMetaObject>
#include <cerrno>
#include <utility>

#ifdef Q_OS_UNIX
#include <poll.h>
#endif

namespace serial {

Q_LOGGING_CATEGORY(lcLine, "hv.line", QtInfoMsg)

namespace {
// Unread input beyond this is not buffered by Qt; the line pauses until it is read again.
constexpr qint64 kReadBufferSize = qint64(64) * 1024;
} // namespace

SerialLine::SerialLine(QObject *parent) : QObject(parent)
{
    m_port.setReadBufferSize(kReadBufferSize);
    connect(&m_port, &Port::readyRead, this, &SerialLine::readArrived);
    connect(&m_port, &Port::errorOccurred, this, &SerialLine::handleError);
}

SerialLine::~SerialLine() = default;

QIODevice &SerialLine::input()
{
    if (m_server)
        return m_server->device();
    return m_port;
}

const QIODevice &SerialLine::input() const
{
    if (m_server)
        return m_server->device();
    return m_port;
}

QString SerialLine::portReason() const
{
    return systemReason(m_port.error(), m_port.errorString());
}

bool SerialLine::reject(const QString &why)
{
    m_error = why;
    return false;
}

bool SerialLine::open(const QString &device)
{
    return open(PortDevice{{}, device, {}});
}

bool SerialLine::open(const PortDevice &port)
{
    if (isOpen() || isConnecting())
        close();
    m_device = port.device;
    m_portName = port.name;
    m_link = port.link;
    if (isNetworkAddress(port.device))
        return connectToServer(port);
    setDevice(m_port, port.device);
    setEightNoneOne(m_port, m_baudRate);
    if (!m_port.open(QIODevice::ReadWrite)) {
        OpenFailure failure =
            diagnoseOpenFailure(port.device, m_port.error(), m_port.errorString());
        failure.port = port.name;
        failure.link = port.link;
        m_port.clearError();
        return refuseOpening(failure);
    }
    qCDebug(lcLine) << "opened" << port.device << "at" << m_baudRate << "baud";
    emit opened();
    return true;
}

bool SerialLine::reopen()
{
    if (isOpen() || isConnecting())
        return isOpen();
    const auto port = portAgain(PortDevice{m_portName, m_device, m_link});
    if (const auto *failure = std::get_if<OpenFailure>(&port))
        return refuseOpening(*failure);
    return open(std::get<PortDevice>(port));
}

bool SerialLine::refuseOpening(const OpenFailure &failure)
{
    m_openFailure = failure;
    qCDebug(lcLine) << "cannot open" << failure.device << failure.systemText;
    reject(systemReason(failure.error, failure.systemText));
    emit openRefused();
    return false;
}

bool SerialLine::connectToServer(const PortDevice &port)
{
    OpenFailure failure;
    failure.port = port.name;
    failure.link = port.link;
    failure.device = port.device;
    const auto server = networkAddress(port.device);
    if (!server || server->modbusTcp) {
        // The window's frames are RTU and shown as they go: a Modbus TCP server would be sent
        // other bytes than those shown.
        failure.kind = OpenFailure::Kind::NotAnRtuServer;
        return refuseOpening(failure);
    }
    QString why;
    auto *connector = plugins::load<TcpConnector>(QStringLiteral("hv7140k-tcp"), &why);
    if (!connector) {
        failure.systemText = why;
        return refuseOpening(failure);
    }
    qCDebug(lcLine) << "connecting to" << port.device;
    m_server = connector->connectInBackground(
        server->host, server->port, ConnectTimeoutMs,
        {[this] { serverConnected(); }, [this](const QString &reason) { serverFailed(reason); },
         [this] { serverClosed(); }});
    connect(&m_server->device(), &QIODevice::readyRead, this, &SerialLine::readArrived);
    return false;
}

void SerialLine::serverConnected()
{
    m_serverConnected = true;
    qCDebug(lcLine) << "connected to" << m_device;
    emit opened();
}

void SerialLine::serverFailed(const QString &why)
{
    OpenFailure failure;
    failure.kind = OpenFailure::Kind::ServerSilent;
    failure.port = m_portName;
    failure.link = m_link;
    failure.device = m_device;
    failure.systemText = why.isEmpty() ? tr("等待 %1 秒未连上").arg(ConnectTimeoutMs / 1000) : why;
    m_server.reset();
    refuseOpening(failure);
}

void SerialLine::serverClosed()
{
    // As an adapter pulled out: the port is taken up again once the server answers.
    m_error = adapterGoneText(portText(m_portName, m_device));
    const QString reason = m_error;
    shut();
    emit deviceLost(reason);
}

void SerialLine::close()
{
    const bool wasOpen = isOpen();
    shut();
    if (wasOpen)
        emit closed();
}

void SerialLine::shut()
{
    if (isOpen()) {
        // What the port read and nobody took yet is told before it goes.
        m_discarding = true;
        readArrived();
        m_discarding = false;
        qCDebug(lcLine) << "closed" << m_device;
    }
    if (m_server) {
        // What the connection tells comes from the event loop: it may go while it tells.
        m_server.reset();
        m_serverConnected = false;
    } else if (m_port.isOpen()) {
        m_port.close();
    }
    dropWaiting();
}

void SerialLine::dropWaiting()
{
    if (m_waiting.isEmpty())
        return;
    qCDebug(lcLine) << "dropped untaken" << m_waiting.toHex(' ');
    emit discarded(std::exchange(m_waiting, {}));
}

bool SerialLine::setBaudRate(int rate)
{
    if (rate <= 0)
        return reject(tr("波特率 %1 无效").arg(rate));
    // A device server keeps the rate it is set up for; the rate set only times the exchanges.
    if (!m_server && m_port.isOpen() && !m_port.setBaudRate(rate))
        return reject(portReason());
    m_baudRate = rate;
    return true;
}

void SerialLine::arm(int length)
{
    m_armedLength = length;
    // Bytes held back while nothing was armed raise no further readyRead of their own.
    if (length > 0 && input().bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &SerialLine::readArrived, Qt::QueuedConnection);
}

void SerialLine::readArrived()
{
    if (m_armedLength <= 0 && !m_discarding)
        return;
    QIODevice &device = input();
    const qint64 available = device.bytesAvailable();
    if (available <= 0)
        return;
    // A buffer of just these bytes: the port's own read buffer is far larger, and whoever keeps
    // the bytes would keep all of it.
    QByteArray bytes(available, Qt::Uninitialized);
    bytes.resize(std::max<qint64>(0, device.read(bytes.data(), available)));
    if (bytes.isEmpty())
        return;
    m_waiting += bytes;
    qCDebug(lcLine) << "arrived" << bytes.toHex(' ');
    QByteArray taken;
    if (!m_discarding && m_waiting.size() >= m_armedLength)
        taken = std::exchange(m_waiting, {});
    emit arrived(bytes, taken);
}

void SerialLine::discardInput()
{
    if (isOpen()) {
        m_discarding = true;
        // What the system holds and Qt has not read yet goes too. A socket's wait that finds
        // bytes reads them at once.
        if (m_server)
            input().waitForReadyRead(0);
        else
            readWhatArrived(m_port);
        readArrived();
        m_discarding = false;
    }
    dropWaiting();
}

bool SerialLine::send(QByteArrayView bytes)
{
    if (!isOpen())
        return reject(tr("串口未打开"));
    if (input().write(bytes.data(), bytes.size()) != bytes.size())
        return reject(m_server ? input().errorString() : portReason());
    if (m_server)
        m_server->flush();
    else
        m_port.flush();
    qCDebug(lcLine) << "sent" << bytes.toByteArray().toHex(' ');
    return true;
}

bool SerialLine::hungUp() const
{
#ifdef Q_OS_UNIX
    // A hung-up line reads as end of file, which Qt reports as a plain read error.
    pollfd line{int(m_port.handle()), POLLIN, 0};
    return ::poll(&line, 1, 0) > 0 && (line.revents & (POLLHUP | POLLERR | POLLNVAL));
#else
    return false;
#endif
}

void SerialLine::handleError(Port::SerialPortError error)
{
    // Failures to open are answered by open(); only errors of an open line are signalled. A wait
    // that found nothing is no error of the line.
    if (error == Port::NoError || error == Port::TimeoutError || !m_port.isOpen())
        return;
    m_error = portReason();
    qCDebug(lcLine) << "error" << error << m_port.errorString();
    m_port.clearError();
    if (error == Port::ResourceError || hungUp()) {
        // Closed, or the notifier would fire for ever on the dead descriptor. What the system
        // says then is whatever the last call on the dead descriptor met ("Inappropriate ioctl
        // for device"), which would send a person looking for a fault that is not there.
        m_error = adapterGoneText(portText(m_portName, m_device));
        const QString reason = m_error;
        shut();
        emit deviceLost(reason);
        return;
    }
    emit lineError(m_error);
}

} // namespace serial
