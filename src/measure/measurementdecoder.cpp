#include "measurementdecoder.h"

#include "modbus/exchange.h"
#include "modbus/fieldnumber.h"
#include "modbus/form.h"
#include "modbus/valuetext.h"

#include <cmath>

namespace {

// Start register 0 and 1 both place the first register in txtValue(0); register S otherwise lands
// at index (S - 1) x 2.
double baseIndex(const Form &form)
{
    const auto start = fieldNumber(form.text(Field::txtStartID));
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
        int value = high * 256 + low;
        const double index = base + k;
        if (index == 0) {
            form.setText(txtValue(0), decimalText(value, 2, 2));
            continue;
        }
        // Temperatures below zero come as two's complement; the sensor never reports above 300.00.
        if (value > 30000)
            value -= 65536;
        if (index >= 1 && index <= 3) {
            const int field = int(index);
            form.setText(txtValue(field), decimalText(value, 2, field == 3 ? 1 : 2));
        }
    }
}
