// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace operations {

class Form;
class MessageBoxes;
class RegisterRead;

// Two-point calibration of the PT100 channel: the sensor's resistance at a low and a high point,
// and the slope and offset computed from them into the fields of parameters 4 and 5.
class Calibration
{
public:
    Calibration(RegisterRead &reads, Form &form, MessageBoxes &messages);

    void readLowPoint();
    void readHighPoint();
    void compute();

private:
    RegisterRead &m_reads;
    Form &m_form;
    MessageBoxes &m_messages;
};

} // namespace operations
