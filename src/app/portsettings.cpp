#include "portsettings.h"

#include "modbus/exchange.h"
#include "modbus/fieldnumber.h"
#include "serial/serialcomm.h"

#include <QComboBox>
#include <QDir>
#include <QFile>

namespace {
constexpr int kPortListScan = 25;
constexpr qint16 kDefaultRate = 9600;
} // namespace

PortSettings::PortSettings(SerialComm &comm, ExchangeState &state, Form &form,
                           MessageBoxes &messages, QComboBox &portList, QComboBox &baudList)
    : m_comm(comm), m_state(state), m_form(form), m_messages(messages), m_portList(portList),
      m_baudList(baudList)
{}

QString PortSettings::lineSettings() const
{
    return QString::number(m_settings.CommRate) + QStringLiteral(",N,8,1");
}

void PortSettings::OpenOnComm()
{
    m_comm.setRThreshold(1);
    m_comm.setInputMode(SerialComm::InputModeBinary);
}

void PortSettings::startUp()
{
    const auto fail = [this] {
        m_messages.show({QStringLiteral("请检查串口端口,串口端口") +
                             QString::number(m_settings.CommNum) + QStringLiteral("无法打开!"),
                         QStringLiteral("DWQN系统出错提示")});
        m_state.PortReady = false;
    };

    QFile file(commSettingsPath());
    if (!file.open(QIODevice::ReadOnly) || !readCommSettings(file, m_settings))
        return fail();
    file.close();
    m_form.setText(Field::txtStationID, QStringLiteral("1"));

    if (!m_comm.setCommPort(m_settings.CommNum))
        return fail();
    m_comm.setInputMode(SerialComm::InputModeBinary);
    m_comm.setInputLen(0);
    m_comm.setInBufferCount(0);
    m_comm.setOutBufferCount(0);
    m_comm.setSThreshold(0);
    m_comm.setRThreshold(1);
    m_comm.setInputMode(SerialComm::InputModeBinary);
    if (m_settings.CommRate == 0)
        m_settings.CommRate = kDefaultRate;
    if (!m_comm.setSettings(lineSettings()))
        return fail();

    for (int i = 0; i < m_baudList.count(); ++i) {
        if (fieldNumber(m_baudList.itemText(i)) == double(m_settings.CommRate))
            m_baudList.setCurrentIndex(i);
    }
    const QString saved = QStringLiteral("COM%1").arg(m_settings.CommNum);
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
    if (m_comm.portOpen())
        m_comm.setPortOpen(false);
    const int entry = m_portList.currentIndex();
    if (entry < 0) {
        m_messages.show({QStringLiteral("请选择端口")});
        return false;
    }
    m_comm.setCommPort(entry + 1);
    m_settings.CommNum = qint16(m_comm.commPort());
    return true;
}

void PortSettings::portSelection()
{
    if (!switchToSelectedPort())
        return;
    // The rate is the one in use, whatever the baud list shows.
    m_comm.setSettings(lineSettings());
    if (m_comm.portOpen())
        return;
    // A port that does not open is found closed by the next request.
    m_comm.setPortOpen(true);
    OpenOnComm();
    m_state.PortReady = true;
}

void PortSettings::settingsSave()
{
    if (!switchToSelectedPort())
        return;
    const int baudEntry = m_baudList.currentIndex();
    m_settings.CommRate = qint16(m_baudList.itemText(baudEntry >= 0 ? baudEntry : 0).toInt());
    m_comm.setSettings(lineSettings());
    if (m_comm.portOpen()) {
        m_messages.show({QStringLiteral("所选的串行端口已被其他设备所使用!"),
                         QStringLiteral("系统信息"), true});
        return;
    }
    m_comm.setPortOpen(true);
    OpenOnComm();
    m_state.PortReady = true;

    if (const auto failure = saveCommSettings(m_settings)) {
        m_messages.show({QStringLiteral("串口设置保存失败：%1（%2）")
                             .arg(QDir::toNativeSeparators(commSettingsPath()), *failure),
                         QStringLiteral("系统提示")});
        return;
    }
    m_messages.show({QStringLiteral("串口设置保存成功"), QStringLiteral("系统提示")});
}
