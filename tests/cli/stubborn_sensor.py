# SPDX-License-Identifier: GPL-3.0-or-later
"""The HV7140K's registers behind pymodbus, as a sensor that takes no write: it echoes every
write, the parameters' and the address's too, as a sensor that has taken it does, and keeps
its registers and its station as they were.

Usage: stubborn_sensor.py E2E_FOLDER
E2E_FOLDER holds pymodbus_sensor.py, whose registers and serving this shares.
Opens a pseudo-terminal, prints "listening on PATH", and logs rx and tx lines in hex.
Exits 77 when pymodbus cannot be imported.
"""
import os
import sys
import tty

# The source folder stays as it is: no __pycache__ beside the imported script.
sys.dont_write_bytecode = True
sys.path.insert(0, sys.argv[1])
import pymodbus_sensor  # pylint: disable=wrong-import-position

ADDRESS_REGISTER = 0x0B00


class StubbornRegisters(pymodbus_sensor.SensorRegisters):
    """Takes a write only as far as its echo: pymodbus builds the echo from what it reads back
    right after writing."""

    def __init__(self):
        super().__init__()
        self.echo = None

    def validate(self, address, count=1):
        return address == ADDRESS_REGISTER or super().validate(address, count)

    def getValues(self, address, count=1):  # pylint: disable=invalid-name
        if self.echo and self.echo[0] == address:
            values, self.echo = self.echo[1], None
            return values
        return super().getValues(address, count)

    def setValues(self, address, values):  # pylint: disable=invalid-name
        self.echo = (address, list(values))


def main():
    master, slave = os.openpty()
    tty.setraw(slave)
    context = pymodbus_sensor.ModbusSlaveContext(hr=StubbornRegisters(), zero_mode=True)
    print("listening on", os.ttyname(slave), flush=True)
    pymodbus_sensor.serve(master, context)


if __name__ == "__main__":
    main()
