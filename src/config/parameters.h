#pragma once

class Exchange;
class Form;
class MessageBoxes;

// The seven configuration parameters: read into txtsetValue(i) and written from it.
class Parameters
{
public:
    Parameters(Exchange &exchange, Form &form, MessageBoxes &messages);

    void read(int i);
    void write(int i);

private:
    Exchange &m_exchange;
    Form &m_form;
    MessageBoxes &m_messages;
};
