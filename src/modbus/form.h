#pragma once

#include <QString>

// The window's fields that the logic reads and writes, named after their controls. Control
// arrays are reached through txtValue(i), txtsetValue(i) and txtSetID(i).
enum class Field
{
    txtStationID,
    txtFunID,
    txtStartID,
    txtDataLength,
    txtTimerSet,
    txtValue0,
    txtValue1,
    txtValue2,
    txtValue3,
    txtsetValue0,
    txtsetValue1,
    txtsetValue2,
    txtsetValue3,
    txtsetValue4,
    txtsetValue5,
    txtsetValue6,
    txtSetID0,
    txtSetID1,
    txtRL,
    txtRA,
    TXTRH,
    txtRB,
    txtCommand,
    txtState,
    lblCounter,
    lblErrCounter,
};
inline constexpr int kFieldCount = int(Field::lblErrCounter) + 1;
inline constexpr int kParameterCount = 7;

constexpr Field txtValue(int i)
{
    return Field(int(Field::txtValue0) + i);
}
constexpr Field txtsetValue(int i)
{
    return Field(int(Field::txtsetValue0) + i);
}
constexpr Field txtSetID(int i)
{
    return Field(int(Field::txtSetID0) + i);
}

// The control name of a field, array elements with their index: "txtsetValue(3)".
QString controlName(Field field);

enum class Light
{
    Green,
    Yellow,
    Red
};

// What the logic sees of the window: field texts and the status light.
class Form
{
public:
    virtual ~Form() = default;
    virtual QString text(Field field) const = 0;
    virtual void setText(Field field, const QString &text) = 0;
    virtual void showLight(Light light) = 0;
};
