# SPDX-License-Identifier: GPL-3.0-or-later
"""A Modbus master that owes nothing to ours: pymodbus's TCP client with the RTU framer, as a
program talks to a sensor behind a serial device server.

Usage: pymodbus_master.py HOST PORT
Reads the measurement, writes the moisture maximum (parameter 2) and reads the parameters, all
from station 1, and prints what it got. Exits 77 when pymodbus cannot be imported, 1 when the
sensor does not answer.
"""
import sys

try:
    from pymodbus.client import ModbusTcpClient
    from pymodbus.framer.rtu_framer import ModbusRtuFramer
except ImportError as error:
    print(f"pymodbus missing: {error}")
    sys.exit(77)


def main(host, port):
    client = ModbusTcpClient(host, port=int(port), framer=ModbusRtuFramer, timeout=5)
    if not client.connect():
        print("cannot connect to", host, port)
        return 1
    try:
        measured = client.read_holding_registers(0, 2, slave=1)
        written = client.write_register(0x0A04, 9000, slave=1)
        parameters = client.read_holding_registers(2, 7, slave=1)
        for name, response in (("measured", measured), ("written", written),
                               ("parameters", parameters)):
            if response.isError():
                print(name, "failed:", response)
                return 1
        print("measured", *measured.registers)
        print("parameters", *parameters.registers)
        return 0
    finally:
        client.close()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
