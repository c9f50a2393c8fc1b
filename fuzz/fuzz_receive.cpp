// SPDX-License-Identifier: GPL-3.0-or-later
// The receive path: whatever bytes arrive, in whatever pieces, after whatever request and with
// whatever field texts, the receive handler must show them, decode by position without reading
// past them, and leave only well-formed numbers in the fields its decoders write.
//
// Input layout, front to back:
//   the newest request (byte % 8): 0 none, 1 measurement, 2 a register read, 3 a parameter
//   write, 5 address change, 6 address query, 4 and 7 none;
//   for a register read its target (byte % 13 - 2): 0..6 a parameter, 7 the low point, 8 the
//   high point, others none; for a write the parameter (the same byte % 7);
//   the text of the start register field (length byte % 64, then UTF-8),
//   further field texts (count byte % 4, each a field byte % field count, then a text as above),
//   then receive events until the input ends, each a length byte and that many bytes.
#include "bytereader.h"
#include "check.h"
#include "fieldstore.h"
#include "recordingmessages.h"

#include "fieldtext/fieldnumber.h"
#include "operations/calibration.h"
#include "operations/deviceaddress.h"
#include "operations/linetalk.h"
#include "operations/measurement.h"
#include "operations/parameters.h"
#include "operations/registerread.h"
#include "ptypair.h"
#include "sensor/registermap.h"
#include "serial/serialline.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <array>

using namespace fieldtext;
using namespace operations;
using namespace serial;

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
        {valueField(0), anchored(R"(\d{2,}\.\d\d)"), 0, 655.35},
        {valueField(1), anchored(R"(-?\d{2,}\.\d\d)"), -355.35, 300},
        {valueField(2), anchored(R"(-?\d{2,}\.\d\d)"), -355.35, 300},
        {valueField(3), anchored(R"(-?\d+\.\d\d)"), -355.35, 300},
        {parameterField(0), anchored(R"(\d+\.\d{4})"), 0, 6.5535},
        {parameterField(1), anchored(R"(\d+)"), 0, 65535},
        {parameterField(2), anchored(R"(\d+)"), 0, 65535},
        {parameterField(3), anchored(R"(\d+)"), 0, 65535},
        {parameterField(4), anchored(R"(\d+)"), 0, 65535},
        {parameterField(5), anchored(R"(\d+)"), 0, 65535},
        {parameterField(6), anchored(R"(\d+)"), 0, 65535},
        {Field::LowReading, anchored(R"(\d{2,}\.\d\d)"), 0, 655.35},
        {Field::HighReading, anchored(R"(\d{2,}\.\d\d)"), 0, 655.35},
        {Field::CurrentAddress, anchored(R"(\d+)"), 0, 255},
        {Field::Station, anchored(R"(\d+)"), 0, 255},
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

std::array<QString, FieldCount> snapshot(const Form &form)
{
    std::array<QString, FieldCount> texts;
    for (int f = 0; f < FieldCount; ++f)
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

void checkEvent(const std::array<QString, FieldCount> &before, const Form &form,
                const QByteArray &event)
{
    require(form.text(Field::Reply) == expectedReplyText(event),
            "the reply field shows the bytes of the event");
    for (int f = 0; f < FieldCount; ++f) {
        const Field field = Field(f);
        const QString text = form.text(field);
        if (field == Field::Reply || field == Field::EventCount || text == before[std::size_t(f)])
            continue;
        const FieldShape *shape = shapeOf(field);
        require(shape != nullptr, "a receive event writes only the fields of its decoders");
        require(shape->pattern.match(text).hasMatch(), "a decoded field has its pattern");
        const auto number = fieldNumber(text);
        require(number && *number >= shape->lowest && *number <= shape->highest,
                "a decoded field holds a number in its range");
    }
    const bool addressWritten =
        form.text(Field::CurrentAddress) != before[std::size_t(Field::CurrentAddress)] ||
        form.text(Field::Station) != before[std::size_t(Field::Station)];
    require(!addressWritten || form.text(Field::CurrentAddress) == form.text(Field::Station),
            "an address decoder writes the current address and the station field alike");
}

// The line the requests go out on: one pseudo-terminal for the whole run, whose far end is
// emptied after every input.
struct Line
{
    PtyPair pty;
    SerialLine line;
};

Line &openLine()
{
    static Line line;
    if (!line.line.isOpen() && !line.line.open(line.pty.slavePath()))
        require(false, "the pseudo-terminal opens");
    return line;
}

struct Operations
{
    explicit Operations(SerialLine &line) : lineTalk(line, form, messages) {}

    FieldStore form;
    RecordingMessages messages;
    LineTalk lineTalk;
    RegisterRead reads{lineTalk, form};
    Measurement measurement{lineTalk, form, messages};
    Parameters parameters{lineTalk, reads, form, messages};
    DeviceAddress deviceAddress{lineTalk, form, messages};
    Calibration calibration{reads, form, messages};
};

void sendNewestRequest(Operations &o, int request, int target)
{
    switch (request) {
    case 1:
        return o.measurement.singleMeasurement();
    case 2:
        if (target >= 0 && target < sensor::ParameterCount)
            return o.parameters.read(target);
        if (target == 7)
            return o.calibration.readLowPoint();
        if (target == 8)
            return o.calibration.readHighPoint();
        return;
    case 3:
        return o.parameters.write((target + 2) % sensor::ParameterCount);
    case 5:
        return o.deviceAddress.change();
    case 6:
        return o.deviceAddress.query();
    default:
        return;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The line and the polling timer are QObjects and want an application object.
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    ByteReader input(data, size);
    Line &line = openLine();
    Operations o(line.line);

    const int request = input.byte() % 8;
    const int target = input.byte() % 13 - 2;
    o.form.setText(Field::StartRegister, fieldText(input));
    for (int n = input.byte() % 4; n > 0; --n) {
        const Field field = Field(input.byte() % FieldCount);
        o.form.setText(field, fieldText(input));
    }
    sendNewestRequest(o, request, target);
    o.messages.shown.clear();

    qint32 events = o.lineTalk.eventCount();
    while (!input.atEnd()) {
        const QByteArray event = input.bytes(input.byte());
        const auto before = snapshot(o.form);
        o.form.lastLight = Light::Yellow;
        o.lineTalk.receive(event);

        checkEvent(before, o.form, event);
        require(o.form.lastLight == Light::Green, "a handled reply turns the light green");
        require(o.lineTalk.eventCount() == ++events, "every receive event counts once");
        require(o.messages.shown.isEmpty(), "receiving shows no message");
    }
    // What was sent goes out and is dropped at the far end.
    QCoreApplication::processEvents();
    line.pty.clearReceived();
    return 0;
}
