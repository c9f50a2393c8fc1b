// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace operations {

// The window's fields that the operations read and write.
enum class Field
{
    Station,
    Function,
    StartRegister,
    RegisterCount,
    PollInterval,
    // Measured values, in the order of the registers read; with the start register at 0 the first
    // is moisture and the second temperature.
    Value0,
    Value1,
    Value2,
    Value3,
    Parameter0,
    Parameter1,
    Parameter2,
    Parameter3,
    Parameter4,
    Parameter5,
    Parameter6,
    CurrentAddress,
    NewAddress,
    // The calibration: true resistances at the low and the high point, and the sensor's readings.
    LowTrue,
    LowReading,
    HighTrue,
    HighReading,
    Request,
    Reply,
    PollCount,
    EventCount,
};
inline constexpr int FieldCount = int(Field::EventCount) + 1;
inline constexpr int ValueFieldCount = 4;

constexpr Field valueField(int i)
{
    return Field(int(Field::Value0) + i);
}
constexpr Field parameterField(int i)
{
    return Field(int(Field::Parameter0) + i);
}

enum class Light
{
    Green,
    Yellow,
    Red
};
inline constexpr int LightCount = 3;

// What the operations see of the window: field texts and the status light.
class Form
{
public:
    virtual ~Form() = default;
    virtual QString text(Field field) const = 0;
    virtual void setText(Field field, const QString &text) = 0;
    virtual void showLight(Light light) = 0;
    // The measured values shown are the sensor's present, or readings of the past that stay
    // shown as such.
    virtual void setValuesCurrent(bool current) = 0;
};

} // namespace operations
