// SPDX-License-Identifier: GPL-3.0-or-later
#include "portsettings.h"

#include <QCoreApplication>

#include "fieldtext/fieldnumber.h"
#include "operations/linetalk.h"
#include "sensor/linesettings.h"
#include "serial/networkaddress.h"
#include "serial/openfailuretext.h"
#include "serial/portinfo.h"
#include "serial/portnames.h"
#include "serial/serialline.h"
#include "serial/systemreason.h"
#include "station/station.h"

#include <QComboBox>
#include <QDir>
#include <cstdio>

namespace app {

using serial::commSettingsPath;
using serial::devicePathForPort;

namespace {
// Start-up compares this many positions of the port list with the saved port.
constexpr int kPortListScan = 25;
} // namespace

PortSettings::PortSettings(station::Station &station, operations::Form &form,
                           operations::MessageBoxes &messages, QComboBox &portList,
                           QComboBox &rateList)
    : m_station(station), m_form(form), m_messages(messages), m_portList(portList),
      m_rateList(rateList)
{
    // The operator learns why the port is not open from the port list's tooltip, also when it
    // went away and came back by itself; which adapter an open port is, where the system has a
    // name for it (Windows); and which device server a port open on the network reaches.
    QObject::connect(&m_station.line(), &serial::SerialLine::opened, &m_portList, [this] {
        const serial::SerialLine &line = m_station.line();
        m_portList.setToolTip(serial::isNetworkAddress(line.device())
                                  ? serial::serverText(line.portName(), line.device())
                                  : serial::adapterName(line.device()));
    });
    QObject::connect(&m_station.line(), &serial::SerialLine::openRefused, &m_portList, [this] {
        m_portList.setToolTip(serial::openFailureText(m_station.line().openFailure()));
    });
    QObject::connect(&m_station.line(), &serial::SerialLine::deviceLost, &m_portList,
                     [this](const QString &reason) { m_portList.setToolTip(reason); });
}

void PortSettings::startUp()
{
    const auto fail = [this] {
        m_messages.show(
            {QCoreApplication::translate("app::PortSettings", "请检查串口端口,串口端口") +
                 QString::number(m_settings.port) +
                 QCoreApplication::translate("app::PortSettings", "无法打开!"),
             QCoreApplication::translate("app::PortSettings", "DWQN系统出错提示")});
        m_station.lineTalk().setPortReady(false);
    };

    if (!serial::loadCommSettings(m_settings))
        return fail();
    m_form.setText(operations::Field::Station, QStringLiteral("1"));

    if (!devicePathForPort(m_settings.port))
        return fail();
    if (m_settings.rate == 0)
        m_settings.rate = qint16(sensor::DefaultBaudRate);
    if (!m_station.line().setBaudRate(m_settings.rate))
        return fail();

    for (int i = 0; i < m_rateList.count(); ++i) {
        if (fieldtext::fieldNumber(m_rateList.itemText(i)) == double(m_settings.rate))
            m_rateList.setCurrentIndex(i);
    }
    const QString saved = QStringLiteral("COM%1").arg(m_settings.port);
    for (int i = 0; i < kPortListScan; ++i) {
        if (m_portList.itemText(i) == saved) {
            m_portList.setCurrentIndex(i);
            portSelection();
            break;
        }
    }
}

bool PortSettings::switchToSelectedPort()
{
    m_station.line().close();
    const int entry = m_portList.currentIndex();
    if (entry < 0) {
        m_messages.show({QCoreApplication::translate("app::PortSettings", "请选择端口")});
        return false;
    }
    m_settings.port = qint16(entry + 1);
    return true;
}

void PortSettings::openPort()
{
    // A port that does not open is found closed by the next request; a terminal learns why
    // from standard error. A device server answers later, and the tooltip tells how.
    const auto port = serial::portDevice(m_settings.port);
    if (port && !m_station.line().open(*port) && !m_station.line().isConnecting())
        std::fprintf(stderr, "hv7140k-tool: %s\n",
                     qPrintable(serial::openFailureText(m_station.line().openFailure())));
    // Until the first request, every byte that arrives is shown.
    m_station.line().arm(1);
    m_station.lineTalk().setPortReady(true);
}

void PortSettings::portSelection()
{
    if (!switchToSelectedPort())
        return;
    // The rate is the one in use, whatever the baud list shows.
    m_station.line().setBaudRate(m_settings.rate);
    openPort();
}

void PortSettings::settingsSave()
{
    if (!switchToSelectedPort())
        return;
    const int rateEntry = m_rateList.currentIndex();
    m_settings.rate = qint16(m_rateList.itemText(rateEntry >= 0 ? rateEntry : 0).toInt());
    m_station.line().setBaudRate(m_settings.rate);
    openPort();

    if (const auto failure = serial::saveCommSettings(m_settings)) {
        m_messages.show(
            {QCoreApplication::translate("app::PortSettings", "串口设置保存失败：%1（%2）")
                 .arg(QDir::toNativeSeparators(commSettingsPath()), serial::systemReason(*failure)),
             QCoreApplication::translate("app::PortSettings", "系统提示")});
        return;
    }
    m_messages.show({QCoreApplication::translate("app::PortSettings", "串口设置保存成功"),
                     QCoreApplication::translate("app::PortSettings", "系统提示")});
}

} // namespace app
