// SPDX-License-Identifier: GPL-3.0-or-later
// libmodbus as a second floor: a blocking master with no event loop at all.
#include "master.h"

#include <modbus.h>

namespace {

// Wraps one libmodbus RTU context that is opened in the constructor and polled by blocking calls
// in run().
class LibmodbusMaster : public Master
{
public:
    explicit LibmodbusMaster(const QString &device)
        : m_ctx(modbus_new_rtu(qPrintable(device), kBenchBaud, 'N', 8, 1))
    {
        // The order matters: a null context is caught before the later calls use it.
        if (!m_ctx || modbus_set_slave(m_ctx, 2) != 0 || modbus_connect(m_ctx) != 0)
            qFatal("libmodbus cannot open %s", qPrintable(device));
    }
    ~LibmodbusMaster() override
    {
        modbus_close(m_ctx);
        modbus_free(m_ctx);
    }
    // The destructor frees the raw context, so a copy would free it twice.
    LibmodbusMaster(const LibmodbusMaster &) = delete;
    LibmodbusMaster &operator=(const LibmodbusMaster &) = delete;

    int run(int n) override
    {
        int done = 0;
        std::uint16_t registers[2];
        // The call returns the number of registers read, or -1 on failure, so each pass adds 1 or
        // 0.
        for (int i = 0; i < n; ++i)
            done += modbus_read_registers(m_ctx, 0, 2, registers) == 2;
        return done;
    }

private:
    modbus_t *m_ctx;
};

} // namespace

std::unique_ptr<Master> makeLibmodbusMaster(const QString &device)
{
    return std::make_unique<LibmodbusMaster>(device);
}
