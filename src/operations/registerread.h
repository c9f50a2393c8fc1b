// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <cstdint>
#include <functional>

namespace operations {

class LineTalk;
class Form;

// One-register reads from the station and with the function code of the Modbus fields, at the
// start register plus an offset. The value goes where the newest read points when its reply is
// decoded, even a read that found the port closed: a late reply lands there.
class RegisterRead
{
public:
    using Target = std::function<void(std::uint16_t value)>;

    RegisterRead(LineTalk &lineTalk, const Form &form);

    void read(int offset, Target target);

private:
    LineTalk &m_lineTalk;
    const Form &m_form;
    Target m_target;
};

} // namespace operations
