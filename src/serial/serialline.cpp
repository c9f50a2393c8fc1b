#include "serialline.h"

#include "portsetup.h"

#ifdef Q_OS_UNIX
#include <poll.h>
#endif

namespace serial {

namespace {
// Unread input beyond this is not buffered by Qt; the line pauses until it is read again.
constexpr qint64 kReadBufferSize = 64 * 1024;
} // namespace

SerialLine::SerialLine(QObject *parent) : QObject(parent)
{
    m_port.setReadBufferSize(kReadBufferSize);
    connect(&m_port, &QSerialPort::readyRead, this, &SerialLine::deliverIfArmed);
    connect(&m_port, &QSerialPort::errorOccurred, this, &SerialLine::handleError);
}

bool SerialLine::reject(const QString &why)
{
    m_error = why;
    return false;
}

bool SerialLine::open(const QString &device)
{
    if (m_port.isOpen())
        m_port.close();
    m_device = device;
    m_port.setPortName(device);
    setEightNoneOne(m_port, m_baudRate);
    if (!m_port.open(QIODevice::ReadWrite)) {
        const QString why = m_port.errorString();
        m_openFailure = diagnoseOpenFailure(device, m_port.error(), why);
        m_port.clearError();
        return reject(why);
    }
    return true;
}

void SerialLine::close()
{
    m_port.close();
}

bool SerialLine::setBaudRate(int rate)
{
    if (rate <= 0)
        return reject(tr("invalid baud rate %1").arg(rate));
    if (m_port.isOpen() && !m_port.setBaudRate(rate))
        return reject(m_port.errorString());
    m_baudRate = rate;
    return true;
}

void SerialLine::discardInput()
{
    if (m_port.isOpen())
        m_port.clear(QSerialPort::Input);
}

bool SerialLine::send(QByteArrayView bytes)
{
    if (!m_port.isOpen())
        return reject(tr("the port is not open"));
    if (m_port.write(bytes.data(), bytes.size()) != bytes.size())
        return reject(m_port.errorString());
    return true;
}

void SerialLine::deliverIfArmed()
{
    if (m_armedLength > 0 && m_port.bytesAvailable() >= m_armedLength)
        emit received(m_port.readAll());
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

void SerialLine::handleError(QSerialPort::SerialPortError error)
{
    // Failures to open are answered by open(); only errors of an open line are signalled.
    if (error == QSerialPort::NoError || !m_port.isOpen())
        return;
    m_error = m_port.errorString();
    m_port.clearError();
    if (error == QSerialPort::ResourceError || hungUp()) {
        // Closed, or the notifier would fire for ever on the dead descriptor.
        m_port.close();
        emit deviceLost(m_error);
        return;
    }
    emit lineError(m_error);
}

} // namespace serial
