#pragma once

#include "operator/commsettings.h"

class Exchange;
class Form;
class MessageBoxes;
class QComboBox;
class SerialLine;

// The only owners of the port: start-up, choosing an entry of the port list and "保存设置".
// Port selection and settings save skip a failing step and go on with the next.
class PortSettings
{
public:
    PortSettings(SerialLine &line, Exchange &exchange, Form &form, MessageBoxes &messages,
                 QComboBox &portList, QComboBox &rateList);

    void startUp();
    void portSelection();
    void settingsSave();

    const CommSettings &settings() const { return m_settings; }

private:
    // Closes the port and switches to the selected entry; false when no entry is selected.
    bool switchToSelectedPort();
    void openPort();

    SerialLine &m_line;
    Exchange &m_exchange;
    Form &m_form;
    MessageBoxes &m_messages;
    QComboBox &m_portList;
    QComboBox &m_rateList;
    CommSettings m_settings;
};
