#pragma once

#include "commsettings.h"

class QComboBox;
class SerialComm;
class Form;
class MessageBoxes;
struct ExchangeState;

// The only owners of the port: start-up, choosing a port entry (Combo1) and "保存设置" (cmdCom).
// Port selection and settings save skip a failing step and go on with the next.
class PortSettings
{
public:
    PortSettings(SerialComm &comm, ExchangeState &state, Form &form, MessageBoxes &messages,
                 QComboBox &portList, QComboBox &baudList);

    void startUp();
    void portSelection();
    void settingsSave();

    const CommSettings &settings() const { return m_settings; }

private:
    QString lineSettings() const;
    void OpenOnComm();
    // Closes the port and switches to the selected entry; false when no entry is selected.
    bool switchToSelectedPort();

    SerialComm &m_comm;
    ExchangeState &m_state;
    Form &m_form;
    MessageBoxes &m_messages;
    QComboBox &m_portList;
    QComboBox &m_baudList;
    CommSettings m_settings;
};
