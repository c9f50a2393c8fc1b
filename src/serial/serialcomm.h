#pragma once

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>

// The serial component: port number, line settings, open and close, buffers, receive threshold,
// output and input, and one event, onComm, for everything that happens on the line. Runs on the
// thread that owns it; bytes arrive through the event loop.
class SerialComm : public QObject
{
    Q_OBJECT

public:
    enum CommEventKind
    {
        EvNone = 0,
        EvReceive = 2,
        EvLineError = 1000, // a read or write error; the port stays open
        EvDeviceLost = 1001 // the device vanished; the port has been closed
    };
    enum InputModeKind
    {
        InputModeText = 0,
        InputModeBinary = 1
    };

    explicit SerialComm(QObject *parent = nullptr);

    // Each setter answers false, with errorString() telling why, when it rejects the operation.
    bool setCommPort(int port);
    int commPort() const { return m_commPort; }
    bool setSettings(const QString &settings);
    bool setPortOpen(bool open);
    bool portOpen() const { return m_port.isOpen(); }
    void setInBufferCount(int count);
    int inBufferCount() const { return int(m_port.bytesAvailable()); }
    void setOutBufferCount(int count);
    void setInputLen(int length) { m_inputLen = length; }
    bool setInputMode(int mode);
    void setRThreshold(int threshold) { m_rThreshold = threshold; }
    // The component raises no events for sending, whatever the threshold.
    void setSThreshold(int) {}
    bool output(QByteArrayView bytes);
    QByteArray input();
    int commEvent() const { return m_commEvent; }

    int rThreshold() const { return m_rThreshold; }
    // The device the last opening used, with its full path.
    QString deviceName() const { return m_device; }
    QString errorString() const { return m_error; }

signals:
    void onComm();

private:
    void handleReadyRead();
    void handleError(QSerialPort::SerialPortError error);
    void raise(CommEventKind kind);
    bool reject(const QString &why);
    bool deviceGone() const;

    QSerialPort m_port;
    int m_commPort = 1;
    int m_baudRate = 9600;
    int m_inputLen = 0;
    int m_rThreshold = 0;
    int m_commEvent = EvNone;
    QString m_device;
    QString m_error;
};
