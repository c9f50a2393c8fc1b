// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "modbus/request.h"

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace cli {

// What the frames overheard on the sensor's bus mean, one after another, a reply held against
// the request heard before it, in the English window's words: "request: read station 1
// registers 0–1 (moisture, temperature)", "reply: moisture 33.33 %, temperature 22.34 °C".
class FrameMeaning
{
public:
    // A frame with a good CRC.
    QString describe(QByteArrayView frame);

private:
    std::optional<modbus::RequestFrame> m_request;
};

} // namespace cli
