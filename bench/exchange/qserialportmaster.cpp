// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for the tool's exchange path: the least a Qt program does to read two registers
// through QSerialPort, one request at a time.
#include "master.h"

#include "modbus/request.h"

#include <QSerialPort>

using namespace modbus;

namespace {

constexpr qsizetype kReplySize = 9; // station, function, byte count, 2 registers, CRC

class QSerialPortMaster : public EventLoopMaster
{
public:
    explicit QSerialPortMaster(const QString &device)
    {
        m_port.setPortName(device);
        m_port.setBaudRate(kBenchBaud);
        if (!m_port.open(QIODevice::ReadWrite))
            qFatal("cannot open %s", qPrintable(device));
        QObject::connect(&m_port, &QSerialPort::readyRead, &m_port, [this] { readReply(); });
    }

    // Keeps the decoded values observable, so that the decoding is not optimised away.
    int moisture = 0;
    int temperature = 0;

protected:
    void send() override
    {
        m_reply.clear();
        const RequestFrame frame = sealedFrame({0x02, 0x03, 0x00, 0x00, 0x00, 0x02});
        m_port.write(reinterpret_cast<const char *>(frame.data()), qint64(frame.size()));
    }

private:
    void readReply()
    {
        m_reply += m_port.readAll();
        if (m_reply.size() < kReplySize)
            return;
        const auto reg = [this](int i) {
            return (std::uint8_t(m_reply[3 + 2 * i]) << 8) | std::uint8_t(m_reply[4 + 2 * i]);
        };
        moisture = reg(0);
        temperature = std::int16_t(reg(1));
        replied();
    }

    QSerialPort m_port;
    QByteArray m_reply;
};

} // namespace

std::unique_ptr<Master> makeQSerialPortMaster(const QString &device)
{
    return std::make_unique<QSerialPortMaster>(device);
}
