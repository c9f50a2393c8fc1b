#pragma once

#include "portinfo.h"

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>

namespace serial {

// A serial line at 8 data bits, no parity and 1 stop bit, on the thread that owns it. What
// arrives is held until the armed number of bytes is waiting; then all of it is taken and
// delivered, and again whenever that many are waiting.
class SerialLine : public QObject
{
    Q_OBJECT

public:
    explicit SerialLine(QObject *parent = nullptr);

    // Opens the device at the rate set; false with the reason in errorString() and what the
    // system tells of it in openFailure().
    bool open(const QString &device);
    const OpenFailure &openFailure() const { return m_openFailure; }
    void close();
    bool isOpen() const { return m_port.isOpen(); }
    // The device of the last opening.
    QString device() const { return m_device; }

    // Open or closed; false, with the reason in errorString(), for a rate the line cannot take.
    bool setBaudRate(int rate);
    int baudRate() const { return m_baudRate; }

    // 0 holds everything back.
    void arm(int length) { m_armedLength = length; }
    int armedLength() const { return m_armedLength; }
    // Drops whatever has arrived and not been delivered.
    void discardInput();
    qint64 bytesWaiting() const { return m_port.bytesAvailable(); }
    // What has arrived and not been delivered, left where it is.
    QByteArray waitingInput()
    {
        return m_port.isOpen() ? m_port.peek(bytesWaiting()) : QByteArray();
    }

    // False, with the reason in errorString(), when the line is closed or refuses the bytes.
    bool send(QByteArrayView bytes);

    QString errorString() const { return m_error; }

signals:
    void received(const QByteArray &bytes);
    // A read or write error; the line stays open.
    void lineError(const QString &reason);
    // The device vanished (an adapter pulled, the other end of a pseudo-terminal closed); the
    // line has been closed.
    void deviceLost(const QString &reason);

private:
    void deliverIfArmed();
    void handleError(QSerialPort::SerialPortError error);
    bool reject(const QString &why);
    bool hungUp() const;

    QSerialPort m_port;
    QString m_device;
    int m_baudRate = 9600;
    int m_armedLength = 0;
    QString m_error;
    OpenFailure m_openFailure;
};

} // namespace serial
