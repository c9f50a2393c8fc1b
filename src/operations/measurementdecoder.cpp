// SPDX-License-Identifier: GPL-3.0-or-later
#include "measurementdecoder.h"

#include "fieldtext/fieldnumber.h"
#include "fieldtext/valuetext.h"
#include "operations/form.h"
#include "operations/linetalk.h"
#include "sensor/scales.h"

#include <cmath>

namespace operations {

using fieldtext::decimalText;

namespace {

// Start register 0 and 1 both place the first register in the first value field; register S
// otherwise lands at index (S - 1) x 2.
double baseIndex(const Form &form)
{
    const auto start = fieldtext::fieldNumber(form.text(Field::StartRegister));
    if (!start)
        return 0;
    const double s = std::floor(*start);
    return s == 0 ? 0 : (s - 1) * 2;
}

} // namespace

void decodeMeasurement(QByteArrayView reply, Form &form)
{
    const auto byteCount = replyByte(reply, 2);
    if (!byteCount)
        return;
    const double base = baseIndex(form);
    std::uint8_t high = 0, low = 0;
    int k = 0;
    for (int i = 3; i <= *byteCount + 1; i += 2, ++k) {
        // A register beyond the bytes received repeats the bytes of the one before it.
        high = replyByte(reply, i).value_or(high);
        low = replyByte(reply, i + 1).value_or(low);
        const auto raw = std::uint16_t(high * 256 + low);
        const double index = base + k;
        // The first field shows moisture, unsigned; the others are read like the temperature.
        if (index == 0) {
            form.setText(valueField(0), decimalText(raw, 2, 2));
        } else if (index >= 1 && index < ValueFieldCount) {
            const int field = int(index);
            form.setText(valueField(field),
                         decimalText(sensor::signedHundredths(raw), 2, field == 3 ? 1 : 2));
        }
    }
}

} // namespace operations
