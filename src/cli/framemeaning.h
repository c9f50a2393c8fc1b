#pragma once

#include "modbus/request.h"

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace cli {

// What the frames on the sensor's bus mean, told from their bytes and, for a reply, from the
// request before it: "request: read 2 registers from 0, station 1", "reply: moisture 33.33 %,
// temperature 22.34 °C".
class FrameMeaning
{
public:
    // A frame with a good CRC.
    QString describe(QByteArrayView frame);

private:
    QString request(QByteArrayView frame) const;
    QString reply(QByteArrayView frame) const;
    QString readReply(QByteArrayView frame) const;

    std::optional<modbus::RequestFrame> m_request;
};

} // namespace cli
