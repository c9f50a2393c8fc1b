# SPDX-License-Identifier: GPL-3.0-or-later
"""A Modbus RTU slave built from pymodbus, to try the tool against a Modbus implementation that
owes nothing to ours.

Usage: pymodbus_sensor.py

Opens a pseudo-terminal, prints "listening on PATH" and answers on it until it is terminated.
pymodbus's RTU framer cuts the requests out of the byte stream and checks their CRC, its server
decoder and data store answer them, and the framer builds the replies with their CRC; this
script only carries bytes between the line and pymodbus.

The registers are those of the HV7140K: 0 moisture 40.00 %, 1 temperature -2.00 degrees
(two's complement), 2 to 7 parameters 0 to 5, 8 the PT100 resistance. A parameter written at
0x0A00 + 2 x i reads back at register 2 + i.

Prints every chunk read (rx) and every reply (tx) in hex.
Exits 77 when pymodbus cannot be imported.
"""
import os
import sys
import tty

try:
    from pymodbus.datastore import ModbusSequentialDataBlock, ModbusSlaveContext
    from pymodbus.factory import ServerDecoder
    from pymodbus.framer.rtu_framer import ModbusRtuFramer
except ImportError as error:
    print(f"pymodbus missing: {error}", flush=True)
    sys.exit(77)

STATION = 1
PARAMETER_WRITES = 0x0A00
PARAMETER_COUNT = 7
REGISTERS = [4000, 0xFF38, 10000, 0, 10000, 0, 10000, 5000, 10962]


class SensorRegisters(ModbusSequentialDataBlock):
    """The sensor's holding registers, with the parameter write block folded onto them."""

    def __init__(self):
        super().__init__(0, list(REGISTERS))

    @staticmethod
    def _register(address):
        offset = address - PARAMETER_WRITES
        if 0 <= offset < 2 * PARAMETER_COUNT and offset % 2 == 0:
            return 2 + offset // 2
        return address

    def validate(self, address, count=1):
        return super().validate(self._register(address), count)

    def getValues(self, address, count=1):  # pylint: disable=invalid-name
        return super().getValues(self._register(address), count)

    def setValues(self, address, values):  # pylint: disable=invalid-name
        super().setValues(self._register(address), values)


def hex_bytes(data):
    return data.hex(" ").upper()


def serve(master, context):
    framer = ModbusRtuFramer(ServerDecoder())

    def answer(request):
        response = request.execute(context)
        response.unit_id = request.unit_id
        reply = framer.buildPacket(response)
        os.write(master, reply)
        print("tx", hex_bytes(reply), flush=True)

    while True:
        data = os.read(master, 256)
        print("rx", hex_bytes(data), flush=True)
        framer.processIncomingPacket(data, answer, unit=[STATION], single=False)


def main():
    master, slave = os.openpty()
    # The tool sets its own line settings; raw mode keeps the line discipline off the bytes
    # until then. The slave stays open here so that the master reads block instead of failing
    # while the tool has the port closed.
    tty.setraw(slave)
    context = ModbusSlaveContext(hr=SensorRegisters(), zero_mode=True)
    print("listening on", os.ttyname(slave), flush=True)
    serve(master, context)


if __name__ == "__main__":
    main()
