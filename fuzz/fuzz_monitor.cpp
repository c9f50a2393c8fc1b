// SPDX-License-Identifier: GPL-3.0-or-later
// The bus monitor: whatever it overhears, in whatever deliveries and pauses, the frames it cuts
// must give back every byte once and in order, and what it says of a frame with a good CRC must
// be built without reading past its bytes.
//
// Input layout, front to back: the rate (byte % 4, the sensor's rates); then deliveries until
// the input ends, each a pause before it (byte, in tenths of a millisecond; 255 also lets the
// line fall silent first), a length byte and that many bytes.
#include "bytereader.h"
#include "check.h"

#include "cli/framemeaning.h"
#include "modbus/crc.h"
#include "modbus/framecutter.h"
#include "modbus/linetiming.h"
#include "sensor/linesettings.h"

using namespace cli;
using namespace modbus;

using namespace std::chrono;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    ByteReader input(data, size);
    const int baud = sensor::BaudRates[input.byte() % sensor::BaudRates.size()];
    const microseconds silence = silentInterval(baud);
    FrameCutter cutter(silence, silence + 20ms, silence + 255ms);
    FrameMeaning meaning;
    auto now = FrameCutter::Clock::now();
    QByteArray heard;
    QByteArray given;
    FrameCutter::Clock::time_point lastAt;
    const auto take = [&](const QList<FrameCutter::Frame> &frames) {
        for (const FrameCutter::Frame &f : frames) {
            require(!f.bytes.isEmpty(), "no empty frame");
            require(f.at >= lastAt, "frames in the order their bytes came");
            lastAt = f.at;
            heard += f.bytes;
            if (crcValid(f.bytes)) {
                const QString text = meaning.describe(f.bytes);
                require(text.startsWith(QLatin1String("request: ")) ||
                            text.startsWith(QLatin1String("reply: ")),
                        "a frame is a request or a reply");
            }
        }
    };
    while (!input.atEnd()) {
        const std::uint8_t pause = input.byte();
        now += microseconds(100 * pause);
        if (pause == 255 && cutter.holding())
            take(cutter.close(cutter.deadline()));
        const QByteArray bytes = input.bytes(input.byte());
        given += bytes;
        take(cutter.receive(bytes, now));
    }
    take(cutter.flush());
    require(!cutter.holding(), "nothing held after the end");
    require(heard == given, "every byte once, in order");
    return 0;
}
