// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace operations {

class LineTalk;
class Form;
class MessageBoxes;

// Changing the sensor's bus address and asking for it; both replies put the address they carry
// into the current-address field and the station field, so that the next requests go to it.
class DeviceAddress
{
public:
    DeviceAddress(LineTalk &lineTalk, Form &form, MessageBoxes &messages);

    void change();
    void query();

private:
    void showAddress(int address);

    LineTalk &m_lineTalk;
    Form &m_form;
    MessageBoxes &m_messages;
};

} // namespace operations
