# SPDX-License-Identifier: GPL-3.0-or-later
"""An independent Modbus master for the simulated sensor: pymodbus's serial client, or its
Modbus TCP client for a LINE of modbus-tcp://HOST:PORT.

Usage: pymodbus_client.py LINE
Reads the measurements, writes parameter 1 and reads it back, and prints what it saw.
Exits 77 when pymodbus cannot be imported, 1 when the sensor does not answer as expected.
"""
import sys
from urllib.parse import urlsplit

try:
    from pymodbus.client import ModbusSerialClient, ModbusTcpClient
except ImportError as error:
    print(f"pymodbus missing: {error}")
    sys.exit(77)


def main(device):
    if device.startswith("modbus-tcp://"):
        url = urlsplit(device)
        client = ModbusTcpClient(url.hostname, port=url.port, timeout=5)
    else:
        client = ModbusSerialClient(port=device, baudrate=9600, bytesize=8, parity="N",
                                    stopbits=1, timeout=5)
    if not client.connect():
        print("cannot open", device)
        return 1
    try:
        measured = client.read_holding_registers(0, 2, slave=1)
        if measured.isError():
            print("read failed:", measured)
            return 1
        print("measured", *measured.registers)

        written = client.write_register(0x0A02, 1234, slave=1)
        if written.isError() or written.value != 1234:
            print("write failed:", written)
            return 1
        readback = client.read_holding_registers(3, 1, slave=1)
        if readback.isError():
            print("read back failed:", readback)
            return 1
        print("parameter 1", *readback.registers)

        refused = client.read_holding_registers(9, 1, slave=1)
        print("register 9 exception", getattr(refused, "exception_code", None))
        return 0
    finally:
        client.close()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
