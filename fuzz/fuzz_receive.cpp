// The receive path: whatever bytes arrive, in whatever pieces, under whatever pending operation,
// read target and field texts, the receive handler must show them, decode by position without
// reading past them, and leave only well-formed numbers in the fields its decoders write.
//
// Input layout, front to back:
//   PendingOp (byte % 8, codes without a decoder included), ReadTarget (byte % 13 - 2),
//   the text of txtStartID (length byte % 64, then UTF-8),
//   further field texts (count byte % 4, each a field byte % field count, then a text as above),
//   then receive events until the input ends, each a length byte and that many bytes.
#include "bytereader.h"
#include "check.h"
#include "fieldstore.h"
#include "recordingmessages.h"

#include "calibration/calibration.h"
#include "config/deviceaddress.h"
#include "config/parameters.h"
#include "measure/measurement.h"
#include "modbus/exchange.h"
#include "modbus/fieldnumber.h"
#include "serial/serialcomm.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <array>

namespace {

// What a decoder may leave in a field: its text pattern and the range of its number.
struct FieldShape
{
    Field field;
    QRegularExpression pattern;
    double lowest;
    double highest;
};

QRegularExpression anchored(const char *pattern)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(QLatin1String(pattern)));
}

const std::array<FieldShape, 15> &decodedFields()
{
    // Index 0 is unsigned; indexes 1 to 3 turn raw values above 30000 negative.
    static const std::array<FieldShape, 15> shapes = {{
        {txtValue(0), anchored(R"(\d{2,}\.\d\d)"), 0, 655.35},
        {txtValue(1), anchored(R"(-?\d{2,}\.\d\d)"), -355.35, 300},
        {txtValue(2), anchored(R"(-?\d{2,}\.\d\d)"), -355.35, 300},
        {txtValue(3), anchored(R"(-?\d+\.\d\d)"), -355.35, 300},
        {txtsetValue(0), anchored(R"(\d+\.\d{4})"), 0, 6.5535},
        {txtsetValue(1), anchored(R"(\d+)"), 0, 65535},
        {txtsetValue(2), anchored(R"(\d+)"), 0, 65535},
        {txtsetValue(3), anchored(R"(\d+)"), 0, 65535},
        {txtsetValue(4), anchored(R"(\d+)"), 0, 65535},
        {txtsetValue(5), anchored(R"(\d+)"), 0, 65535},
        {txtsetValue(6), anchored(R"(\d+)"), 0, 65535},
        {Field::txtRA, anchored(R"(\d{2,}\.\d\d)"), 0, 655.35},
        {Field::txtRB, anchored(R"(\d{2,}\.\d\d)"), 0, 655.35},
        {txtSetID(0), anchored(R"(\d+)"), 0, 255},
        {Field::txtStationID, anchored(R"(\d+)"), 0, 255},
    }};
    return shapes;
}

const FieldShape *shapeOf(Field field)
{
    for (const FieldShape &shape : decodedFields())
        if (shape.field == field)
            return &shape;
    return nullptr;
}

std::array<QString, kFieldCount> snapshot(const Form &form)
{
    std::array<QString, kFieldCount> texts;
    for (int f = 0; f < kFieldCount; ++f)
        texts[std::size_t(f)] = form.text(Field(f));
    return texts;
}

QString fieldText(ByteReader &input)
{
    return QString::fromUtf8(input.bytes(input.byte() % 64));
}

// The reply text written out independently of the tool's own rendering: " 0F A0" for 0F A0.
QString expectedReplyText(const QByteArray &bytes)
{
    return bytes.isEmpty() ? QString()
                           : QLatin1Char(' ') + QString::fromLatin1(bytes.toHex(' ').toUpper());
}

void checkEvent(const std::array<QString, kFieldCount> &before, const Form &form,
                const QByteArray &event)
{
    require(form.text(Field::txtState) == expectedReplyText(event),
            "txtState shows the bytes of the event");
    for (int f = 0; f < kFieldCount; ++f) {
        const Field field = Field(f);
        const QString text = form.text(field);
        if (field == Field::txtState || text == before[std::size_t(f)])
            continue;
        const FieldShape *shape = shapeOf(field);
        require(shape != nullptr, "a receive event writes only the fields of its decoders");
        require(shape->pattern.match(text).hasMatch(), "a decoded field has its pattern");
        const auto number = fieldNumber(text);
        require(number && *number >= shape->lowest && *number <= shape->highest,
                "a decoded field holds a number in its range");
    }
    const bool addressWritten =
        form.text(txtSetID(0)) != before[std::size_t(txtSetID(0))] ||
        form.text(Field::txtStationID) != before[std::size_t(Field::txtStationID)];
    require(!addressWritten || form.text(txtSetID(0)) == form.text(Field::txtStationID),
            "an address decoder writes txtSetID(0) and txtStationID alike");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // SerialComm and the timer of Measurement are QObjects and want an application object.
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    ByteReader input(data, size);

    FieldStore form;
    RecordingMessages messages;
    SerialComm comm;
    Exchange exchange(comm, form, messages);
    // Their constructors register the decoders and register sinks with the exchange.
    const Measurement measurement(exchange, form, messages);
    const Parameters parameters(exchange, form, messages);
    const DeviceAddress deviceAddress(exchange, form, messages);
    const Calibration calibration(exchange, form, messages);

    exchange.state.PendingOp = qint16(input.byte() % 8);
    exchange.state.ReadTarget = qint16(input.byte() % 13 - 2);
    form.setText(Field::txtStartID, fieldText(input));
    for (int n = input.byte() % 4; n > 0; --n) {
        const Field field = Field(input.byte() % kFieldCount);
        form.setText(field, fieldText(input));
    }
    const ExchangeState sent = exchange.state;

    while (!input.atEnd()) {
        const QByteArray event = input.bytes(input.byte());
        const auto before = snapshot(form);
        form.lastLight = Light::Yellow;
        exchange.handleReply(event);

        checkEvent(before, form, event);
        require(form.lastLight == Light::Green, "a handled reply turns the light green");
        require(exchange.state.PendingOp == sent.PendingOp &&
                    exchange.state.ReadTarget == sent.ReadTarget &&
                    exchange.state.ReplyLength == sent.ReplyLength &&
                    exchange.state.RxEventCount == sent.RxEventCount,
                "receiving leaves the exchange state alone");
        require(messages.shown.isEmpty(), "receiving shows no message");
    }
    return 0;
}
