#include "simline.h"

#include "ptydevice.h"

#include <QSerialPort>

std::unique_ptr<QIODevice> openLine(const SimOptions &options, QString *path, QString *error)
{
    if (options.device.isEmpty()) {
        auto pty = std::make_unique<PtyDevice>();
        if (!pty->create()) {
            *error = pty->errorString();
            return nullptr;
        }
        *path = pty->slavePath();
        return pty;
    }
    auto port = std::make_unique<QSerialPort>(options.device);
    port->setBaudRate(options.baud);
    port->setDataBits(QSerialPort::Data8);
    port->setParity(QSerialPort::NoParity);
    port->setStopBits(QSerialPort::OneStop);
    port->setFlowControl(QSerialPort::NoFlowControl);
    if (!port->open(QIODevice::ReadWrite)) {
        *error = options.device + QStringLiteral(": ") + port->errorString();
        return nullptr;
    }
    *path = options.device;
    return port;
}
