// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sensor/parameters.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace cli {

// A parameter and the register value it is to hold.
struct ParameterValue
{
    sensor::Parameter parameter;
    std::uint16_t value;
};

// Far more than parameterFile writes, whatever the port's name; a larger file is not one.
inline constexpr qint64 LargestParameterFile = qint64{64} * 1024;

// A tested sensor's settings, kept to give other sensors the same: a JSON object with the model,
// when and where they were read, and each parameter's register value by name, a signed
// parameter's as a signed number.
QByteArray parameterFile(const QList<ParameterValue> &values, const QString &port,
                         std::uint8_t station);

// The values such a file holds, each checked against the sensor's documented range. Nothing,
// with what is wrong and where in *error, for a file that is not one or holds a value the
// sensor does not take.
std::optional<QList<ParameterValue>> readParameterFile(const QByteArray &bytes, QString *error);

} // namespace cli
