// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QEventLoop>
#include <QString>
#include <memory>

// One way of reading two registers from the peer, transaction after transaction: the tool's own
// exchange path, or one of the floors it is compared with.
class Master
{
public:
    virtual ~Master() = default;
    // n transactions, each sent once the previous reply is complete; answers the replies that
    // came back complete.
    virtual int run(int n) = 0;
    // Message boxes the master raised on the way (the tool's masters only); a run that raises
    // one has measured something other than the exchange.
    virtual int messages() const { return 0; }
};

// A master driven by the Qt event loop: send() writes a request, and the subclass calls
// replied() from the handler that finds the reply complete, which sends the next request at once,
// or, paced, a few milliseconds later, once the event loop has come round as it does between two
// polling ticks: a window then paints the reply before the next request empties it.
class EventLoopMaster : public Master
{
public:
    int run(int n) override;
    void setPaced(bool paced) { m_paced = paced; }

protected:
    virtual void send() = 0;
    void replied();

private:
    QEventLoop m_loop;
    int m_left = 0;
    int m_done = 0;
    bool m_paced = false;
};

// The tool's exchange path: Measurement's single measurement through LineTalk and SerialLine,
// its fields kept either in a FieldStore (headless) or in the real window, shown offscreen.
std::unique_ptr<Master> makeToolMaster(const QString &device, bool withWindow, bool paced = false);
// The floor: QSerialPort, a fixed request, readyRead until the reply is complete, two registers
// taken out; no texts, no fields.
std::unique_ptr<Master> makeQSerialPortMaster(const QString &device);
// libmodbus's modbus_read_registers in a loop.
std::unique_ptr<Master> makeLibmodbusMaster(const QString &device);

// Every master opens the line at this rate; a pseudo-terminal ignores it.
inline constexpr int kBenchBaud = 19200;
