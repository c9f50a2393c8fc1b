// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace operations {

class Form;
class MessageBoxes;
class LineTalk;
class RegisterRead;

// The seven configuration parameters: read into their fields and written from them.
class Parameters
{
public:
    Parameters(LineTalk &lineTalk, RegisterRead &reads, Form &form, MessageBoxes &messages);

    void read(int i);
    void write(int i);

private:
    LineTalk &m_lineTalk;
    RegisterRead &m_reads;
    Form &m_form;
    MessageBoxes &m_messages;
};

} // namespace operations
