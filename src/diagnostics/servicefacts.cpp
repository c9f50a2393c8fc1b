// SPDX-License-Identifier: GPL-3.0-or-later
#include "servicefacts.h"

#include "fieldtext/fieldnumber.h"
#include "modbus/replycheck.h"
#include "operations/form.h"
#include "serial/commsettings.h"
#include "serial/portinfo.h"
#include "serial/portnames.h"
#include "serial/serialline.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace diagnostics {

using operations::Field;

namespace {

// "/dev/ttyUSB0（usb-FTDI_…，FTDI FT232R，序列号 A1B2）": the device a port leads to, and the
// adapter behind it as far as the system tells.
QString deviceDescription(int port)
{
    // Nothing here means that no device path belongs to the port, which differs from a path whose
    // device is gone.
    const auto path = serial::devicePathForPort(port);
    if (!path)
        return QCoreApplication::translate("diagnostics::Report", "无");
    // The link in the settings folder, followed to the device node it names.
    const QString node = QFileInfo(*path).canonicalFilePath();
    // Qt gives an empty canonical path when the target does not exist, as with a link left behind
    // by an unplugged adapter. The link's own path is shown then, since there is no node to name.
    if (node.isEmpty())
        return QCoreApplication::translate("diagnostics::Report", "%1（不存在）").arg(*path);
    const serial::DeviceInfo info = serial::describeDevice(node);
    QStringList about;
    if (!info.byIdName.isEmpty())
        about << info.byIdName;
    // Trimming drops the joining space when vendor or product is missing, and leaves nothing when
    // both are, so no blank entry gets into the list.
    if (const QString adapter = (info.vendor + QLatin1Char(' ') + info.product).trimmed();
        !adapter.isEmpty())
        about << adapter;
    if (!info.serialNumber.isEmpty())
        about << QCoreApplication::translate("diagnostics::Report", "序列号 %1")
                     .arg(info.serialNumber);
    return about.isEmpty()
               ? node
               : QCoreApplication::translate("diagnostics::Report", "%1（%2）")
                     .arg(node,
                          about.join(QCoreApplication::translate("diagnostics::Report", "，")));
}

// How long the window waits for the reply to the measurement its fields now ask for.
QString replyTimeout(const operations::Form &form, int baud)
{
    // A missing value in any of the three fields ends in a text instead of a timeout, as there is
    // no request to time.
    const auto station = fieldtext::floorByte(form.text(Field::Station));
    const auto start = fieldtext::floorByte(form.text(Field::StartRegister));
    const auto count = fieldtext::floorByte(form.text(Field::RegisterCount));
    if (!station || !start || !count)
        return QCoreApplication::translate("diagnostics::Report", "–（测量的输入有误）");
    // Built just to be timed, not sent: the timeout depends on the request and the baud rate.
    const modbus::RequestFrame request =
        modbus::sealedFrame(modbus::readRegistersHead(*station, *start, *count));
    return QCoreApplication::translate("diagnostics::Report",
                                       "%1 ms（测量读 %2 个寄存器，%3 bit/s）")
        .arg(modbus::replyTimeout(request, baud).count())
        .arg(*count)
        .arg(baud);
}

} // namespace

// Leaves customer, site and technician unset; the report shows them as not filled in unless the
// caller sets them afterwards.
ServiceFacts serviceFacts(const operations::Form &form, const serial::SerialLine &line,
                          const serial::CommSettings &settings)
{
    ServiceFacts facts;
    facts.created = QDateTime::currentDateTime();
    facts.version = QCoreApplication::applicationVersion();
    facts.port = settings.port > 0 ? QStringLiteral("COM%1").arg(settings.port)
                                   : QCoreApplication::translate("diagnostics::Report", "未选择");
    facts.device = deviceDescription(settings.port);
    // Added to whatever the description says, so a device that is present but not open can be told
    // from one in use.
    if (!line.isOpen())
        facts.device += QCoreApplication::translate("diagnostics::Report", "，未打开");
    // Taken from the line, not from the settings, and used for the timeout below as well, so the
    // two entries agree.
    facts.baud = QString::number(line.baudRate());
    facts.station = form.text(Field::Station);
    facts.pollInterval = QStringLiteral("%1 ms").arg(form.text(Field::PollInterval));
    facts.replyTimeout = replyTimeout(form, line.baudRate());
    // The calibration fields are copied as typed. The report parses them itself and says when one
    // is not a number.
    facts.lowTrue = form.text(Field::LowTrue);
    facts.lowReading = form.text(Field::LowReading);
    facts.highTrue = form.text(Field::HighTrue);
    facts.highReading = form.text(Field::HighReading);
    return facts;
}

} // namespace diagnostics
