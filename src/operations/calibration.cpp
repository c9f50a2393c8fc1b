// SPDX-License-Identifier: GPL-3.0-or-later
#include "calibration.h"

#include <QCoreApplication>

#include "fieldtext/fieldnumber.h"
#include "fieldtext/valuetext.h"
#include "operations/form.h"
#include "operations/messages.h"
#include "operations/registerread.h"
#include "sensor/parameters.h"
#include "sensor/registermap.h"
#include "sensor/twopoint.h"

#include <variant>

namespace operations {

using fieldtext::decimalText;
using fieldtext::fieldNumber;

namespace {

// The window reads the resistance where parameter 6 would be read.
constexpr int kResistanceOffset = sensor::parameterReadOffset(6);
// Stops the build if the offset worked out for parameter 6 and the resistance register ever
// differ.
static_assert(kResistanceOffset == sensor::ResistanceRegister);

} // namespace

Calibration::Calibration(RegisterRead &reads, Form &form, MessageBoxes &messages)
    : m_reads(reads), m_form(form), m_messages(messages)
{}

void Calibration::readLowPoint()
{
    // The callback captures this, so the object has to be alive when the value arrives. The
    // reading is kept in the form, not in a member; compute() takes it from there as text.
    m_reads.read(kResistanceOffset, [this](std::uint16_t value) {
        m_form.setText(Field::LowReading, decimalText(value, 2, 2));
    });
}

void Calibration::readHighPoint()
{
    m_reads.read(kResistanceOffset, [this](std::uint16_t value) {
        m_form.setText(Field::HighReading, decimalText(value, 2, 2));
    });
}

// Works only from the text in the four fields, however it got there, and writes slope and offset
// only after all the checks have passed, so a failure leaves both fields as they were.
void Calibration::compute()
{
    const auto highTrue = fieldNumber(m_form.text(Field::HighTrue));
    const auto lowTrue = fieldNumber(m_form.text(Field::LowTrue));
    const auto highReading = fieldNumber(m_form.text(Field::HighReading));
    const auto lowReading = fieldNumber(m_form.text(Field::LowReading));
    const QString badValue = QCoreApplication::translate("operations", "你输入的值有误!");
    if (!highTrue || !lowTrue || !highReading || !lowReading)
        return m_messages.show({badValue});

    // The order is low before high, first the true values and then the readings, unlike the order
    // in which the fields are read above.
    const auto result =
        sensor::twoPointCorrection({*lowTrue, *highTrue, *lowReading, *highReading});
    // The result holds either a fault or a correction. Readings that do not rise from low to high
    // get the message about a zero divisor, any other fault the one about a bad value.
    if (const auto *fault = std::get_if<sensor::CalibrationFault>(&result))
        return m_messages.show({*fault == sensor::CalibrationFault::ReadingsNotRising
                                    ? QCoreApplication::translate("operations", "除数不能为零")
                                    : badValue});
    const auto &correction = std::get<sensor::Correction>(result);
    // No fault is left here, so std::get finds the correction. The slope is written with QString's
    // default of six significant digits, the offset with up to seven and a capital E where an
    // exponent is needed, as in 1.234E-05.
    m_form.setText(parameterField(int(sensor::Parameter::TempSlope)),
                   QString::number(correction.slope));
    m_form.setText(parameterField(int(sensor::Parameter::TempOffset)),
                   QString::number(double(correction.offset), 'G', 7));
}

} // namespace operations
