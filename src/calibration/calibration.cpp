/*
 * Turns two resistance readings and their two reference values into the slope and offset of a
 * straight line. Both readings come from the same register; only the read target differs, and it
 * decides which sink, set in the constructor, puts the value into which field. compute() takes its
 * four inputs from the form's text, so typed values serve as well as read ones. It only fills in
 * the two result fields and sends nothing to the sensor.
 */
#include "calibration.h"

#include "config/registerread.h"
#include "modbus/exchange.h"
#include "modbus/fieldnumber.h"
#include "modbus/valuetext.h"

#include <cmath>
#include <limits>

namespace {

// The sensor measures the PT100 in hundredths of an ohm in the register of parameter 6.
constexpr int kResistanceOffset = 8;
// The slope is stored as ten thousand times the ratio, the offset as hundredths of an ohm + 5000.
constexpr double kSlopeScale = 10000;
constexpr float kOffsetZero = 5000;
const QString kBadValue = QStringLiteral("你输入的值有误!");

bool fitsFloat(double v)
{
    return std::fabs(v) <= double(std::numeric_limits<float>::max());
}

} // namespace

Calibration::Calibration(Exchange &exchange, Form &form, MessageBoxes &messages)
    : m_exchange(exchange), m_form(form), m_messages(messages)
{
    // Both sinks capture this object, so it must live as long as the exchange may deliver a value.
    m_exchange.setRegisterSink(kReadTargetRA, [this](std::uint16_t value) {
        m_form.setText(Field::txtRA, decimalText(value, 2, 2));
    });
    m_exchange.setRegisterSink(kReadTargetRB, [this](std::uint16_t value) {
        m_form.setText(Field::txtRB, decimalText(value, 2, 2));
    });
}

void Calibration::readLowPoint()
{
    readRegister(m_exchange, m_form, kResistanceOffset, kReadTargetRA);
}

void Calibration::readHighPoint()
{
    readRegister(m_exchange, m_form, kResistanceOffset, kReadTargetRB);
}

void Calibration::compute()
{
    const auto rh = fieldNumber(m_form.text(Field::TXTRH));
    const auto rl = fieldNumber(m_form.text(Field::txtRL));
    const auto rb = fieldNumber(m_form.text(Field::txtRB));
    const auto ra = fieldNumber(m_form.text(Field::txtRA));
    if (!rh || !rl || !rb || !ra)
        return m_messages.show({kBadValue});
    const double dH = *rh - *rl;
    const double dM = *rb - *ra;
    // Written as a negation so that NaN is turned away along with zero and negative differences.
    if (!(dM > 0))
        return m_messages.show({QStringLiteral("除数不能为零")});

    // With rh 138.5, rl 100, rb 139 and ra 100.5 the ratio is 1, the slope 10000 and the offset
    // -0.5, which is stored as -50 + 5000 = 4950.
    const double ratio = dH / dM;
    const double slope = std::floor(kSlopeScale * ratio);
    const double offset = *rh - *rb * ratio;
    // Checked before the casts below, because converting a value out of range is undefined.
    if (!std::isfinite(slope) || slope < std::numeric_limits<qint32>::min() ||
        slope > std::numeric_limits<qint32>::max() || !std::isfinite(offset) || !fitsFloat(offset))
        return m_messages.show({kBadValue});
    const float offsetOhm = float(offset);
    const float offsetField = std::floor(offsetOhm * 100.0f) + kOffsetZero;
    // A finite offset can still overflow a float when multiplied by 100.
    if (!std::isfinite(offsetField))
        return m_messages.show({kBadValue});

    m_form.setText(txtsetValue(4), QString::number(qint32(slope)));
    m_form.setText(txtsetValue(5), QString::number(double(offsetField), 'G', 7));
}
