#include "serialcomm.h"

#include "settingsfolder.h"

#include <QRegularExpression>

#ifdef Q_OS_UNIX
#include <poll.h>
#endif

namespace {
// Unread input beyond this is not buffered by Qt; the line pauses until the tool reads again.
constexpr qint64 kReadBufferSize = 64 * 1024;
constexpr int kHighestPort = 255;
} // namespace

SerialComm::SerialComm(QObject *parent) : QObject(parent)
{
    m_port.setReadBufferSize(kReadBufferSize);
    connect(&m_port, &QSerialPort::readyRead, this, &SerialComm::handleReadyRead);
    connect(&m_port, &QSerialPort::errorOccurred, this, &SerialComm::handleError);
}

bool SerialComm::reject(const QString &why)
{
    m_error = why;
    return false;
}

bool SerialComm::setCommPort(int port)
{
    if (m_port.isOpen())
        return reject(tr("the port number cannot change while the port is open"));
    if (port < 1 || port > kHighestPort)
        return reject(tr("invalid port number %1").arg(port));
    m_commPort = port;
    return true;
}

bool SerialComm::setSettings(const QString &settings)
{
    static const QRegularExpression format(QStringLiteral("^(\\d{1,7}),[Nn],8,1$"));
    const QRegularExpressionMatch match = format.match(settings);
    const int rate = match.hasMatch() ? match.captured(1).toInt() : 0;
    if (rate <= 0)
        return reject(tr("invalid line settings \"%1\"").arg(settings));
    if (m_port.isOpen() && !m_port.setBaudRate(rate))
        return reject(m_port.errorString());
    m_baudRate = rate;
    return true;
}

bool SerialComm::setPortOpen(bool open)
{
    if (!open) {
        m_port.close();
        return true;
    }
    if (m_port.isOpen())
        return true;
    m_device = devicePathForPort(m_commPort);
    m_port.setPortName(m_device);
    m_port.setBaudRate(m_baudRate);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port.open(QIODevice::ReadWrite)) {
        const QString why = m_port.errorString();
        m_port.clearError();
        return reject(why);
    }
    return true;
}

void SerialComm::setInBufferCount(int count)
{
    if (count == 0 && m_port.isOpen())
        m_port.clear(QSerialPort::Input);
}

void SerialComm::setOutBufferCount(int count)
{
    if (count == 0 && m_port.isOpen())
        m_port.clear(QSerialPort::Output);
}

bool SerialComm::setInputMode(int mode)
{
    // Everything the tool exchanges is binary; text mode is not offered.
    if (mode != InputModeBinary)
        return reject(tr("only binary input is supported"));
    return true;
}

bool SerialComm::output(QByteArrayView bytes)
{
    if (!m_port.isOpen())
        return reject(tr("the port is not open"));
    if (m_port.write(bytes.data(), bytes.size()) != bytes.size())
        return reject(m_port.errorString());
    return true;
}

QByteArray SerialComm::input()
{
    if (!m_port.isOpen())
        return {};
    return m_inputLen > 0 ? m_port.read(m_inputLen) : m_port.readAll();
}

void SerialComm::raise(CommEventKind kind)
{
    m_commEvent = kind;
    emit onComm();
}

void SerialComm::handleReadyRead()
{
    if (m_rThreshold > 0 && m_port.bytesAvailable() >= m_rThreshold)
        raise(EvReceive);
}

bool SerialComm::deviceGone() const
{
#ifdef Q_OS_UNIX
    // A hung-up line reads as end of file, which Qt reports as a plain read error.
    pollfd line{int(m_port.handle()), POLLIN, 0};
    return ::poll(&line, 1, 0) > 0 && (line.revents & (POLLHUP | POLLERR | POLLNVAL));
#else
    return false;
#endif
}

void SerialComm::handleError(QSerialPort::SerialPortError error)
{
    // Failures to open are reported by setPortOpen; only errors of an open port are events.
    if (error == QSerialPort::NoError || !m_port.isOpen())
        return;
    m_error = m_port.errorString();
    m_port.clearError();
    if (error == QSerialPort::ResourceError || deviceGone()) {
        // The device is gone (an adapter pulled, the other end of a pseudo-terminal closed):
        // close, or the notifier would fire for ever on the dead descriptor.
        m_port.close();
        raise(EvDeviceLost);
        return;
    }
    raise(EvLineError);
}
