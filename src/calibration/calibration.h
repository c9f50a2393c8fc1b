#pragma once

class Exchange;
class Form;
class MessageBoxes;

// Two-point calibration of the PT100 channel: the sensor's resistance at a low and a high point
// (txtRA, txtRB), and the slope and offset computed from them into txtsetValue(4) and (5).
class Calibration
{
public:
    Calibration(Exchange &exchange, Form &form, MessageBoxes &messages);

    void readLowPoint();
    void readHighPoint();
    void compute();

private:
    Exchange &m_exchange;
    Form &m_form;
    MessageBoxes &m_messages;
};
