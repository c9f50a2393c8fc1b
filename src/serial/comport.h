// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QWinEventNotifier>
#include <qt_windows.h>

namespace serial {

// The system's own words for a Windows error, in the system's language.
QString systemErrorText(DWORD error);

// A Windows serial port (COM5) at 8 data bits, no parity and 1 stop bit, without flow control,
// on overlapped I/O whose completions come to the event loop through event handles: no thread
// of its own, and nothing that waits for an alertable state, which Wine never enters for a
// serial port. Its interface is the part of QSerialPort's that the lines use, its errors
// classed as QSerialPort classes them.
class ComPort : public QIODevice
{
    Q_OBJECT

public:
    enum SerialPortError
    {
        NoError = 0,
        DeviceNotFoundError = 1,
        PermissionError = 2,
        OpenError = 3,
        WriteError = 7,
        ReadError = 8,
        ResourceError = 9,
        UnsupportedOperationError = 10,
        UnknownError = 11,
        TimeoutError = 12,
        NotOpenError = 13
    };
    Q_ENUM(SerialPortError)

    explicit ComPort(QObject *parent = nullptr);
    ~ComPort() override;

    // "COM5", or a path of the device namespace, \\.\COM12.
    void setPortName(const QString &name) { m_name = name; }
    QString portName() const { return m_name; }

    // Opened only by this program: Windows lets no other open the port until it is closed.
    bool open(OpenMode mode) override;
    // A wait under way is ended, and its end awaited, before the handle goes.
    void close() override;
    bool isSequential() const override { return true; }

    // Set at once on an open port, else at the next opening.
    bool setBaudRate(qint32 rate);
    qint32 baudRate() const { return m_baudRate; }

    qint64 bytesAvailable() const override;
    // Writes complete before write() returns; nothing waits to be flushed.
    bool flush() { return isOpen(); }
    // What the driver has received and nobody read yet, read now rather than when the event loop
    // next comes round; readyRead() tells of it as of any other arrival.
    void takeArrived();
    // Input beyond this waits in the driver until it is read.
    void setReadBufferSize(qint64 size) { m_readBufferSize = size; }

    SerialPortError error() const { return m_error; }
    void clearError() { m_error = NoError; }
    Qt::HANDLE handle() const { return m_handle; }

signals:
    void errorOccurred(ComPort::SerialPortError error);

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    bool configure();
    void armWait();
    void waitEnded();
    void endWait();
    // False when the driver refused: the error has been told.
    bool readFromDriver(qint64 *got);
    void fail(SerialPortError error, DWORD systemError);

    QString m_name;
    qint32 m_baudRate = 9600;
    HANDLE m_handle = INVALID_HANDLE_VALUE;
    // The wait for received bytes: its overlapped state, its event and what watches that.
    OVERLAPPED m_wait = {};
    DWORD m_events = 0;
    bool m_waiting = false;
    HANDLE m_ioEvent = nullptr;
    QWinEventNotifier m_waitDone;
    QByteArray m_input;
    qint64 m_readBufferSize = 0;
    SerialPortError m_error = NoError;
};

} // namespace serial
