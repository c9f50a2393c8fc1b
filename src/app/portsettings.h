// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "serial/commsettings.h"

class QComboBox;

namespace operations {
class Form;
class MessageBoxes;
} // namespace operations

namespace station {
class Station;
}

namespace app {

// The only owners of the port: start-up, choosing an entry of the port list and "保存设置".
// Port selection and settings save skip a failing step and go on with the next.
class PortSettings
{
public:
    // The station's line and the talk on it are the port's.
    PortSettings(station::Station &station, operations::Form &form,
                 operations::MessageBoxes &messages, QComboBox &portList, QComboBox &rateList);

    void startUp();
    void portSelection();
    void settingsSave();

    const serial::CommSettings &settings() const { return m_settings; }

private:
    // Closes the port and switches to the selected entry; false when no entry is selected.
    bool switchToSelectedPort();
    void openPort();

    station::Station &m_station;
    operations::Form &m_form;
    operations::MessageBoxes &m_messages;
    QComboBox &m_portList;
    QComboBox &m_rateList;
    serial::CommSettings m_settings;
};

} // namespace app
