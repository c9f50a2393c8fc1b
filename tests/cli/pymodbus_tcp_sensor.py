# SPDX-License-Identifier: GPL-3.0-or-later
"""The HV7140K's registers behind pymodbus's Modbus TCP framer, as a device server that speaks
Modbus TCP: a Modbus TCP implementation that owes nothing to ours.

Usage: pymodbus_tcp_sensor.py E2E_FOLDER
E2E_FOLDER holds pymodbus_sensor.py, whose registers this shares.
Listens on a free port of 127.0.0.1, prints "listening on modbus-tcp://127.0.0.1:PORT" and
serves one connection after another; station 1 answers, other unit ids get no reply. Logs
every chunk read (rx) and every reply (tx) in hex.
Exits 77 when pymodbus cannot be imported.
"""
import socket
import sys

# The source folder stays as it is: no __pycache__ beside the imported script.
sys.dont_write_bytecode = True
sys.path.insert(0, sys.argv[1])
import pymodbus_sensor  # pylint: disable=wrong-import-position

try:
    from pymodbus.factory import ServerDecoder
    from pymodbus.framer.socket_framer import ModbusSocketFramer
except ImportError as error:
    print(f"pymodbus missing: {error}", flush=True)
    sys.exit(77)


def serve(connection, context):
    framer = ModbusSocketFramer(ServerDecoder())

    def answer(request):
        response = request.execute(context)
        response.transaction_id = request.transaction_id
        response.unit_id = request.unit_id
        reply = framer.buildPacket(response)
        connection.sendall(reply)
        print("tx", pymodbus_sensor.hex_bytes(reply), flush=True)

    while data := connection.recv(256):
        print("rx", pymodbus_sensor.hex_bytes(data), flush=True)
        framer.processIncomingPacket(data, answer, unit=[pymodbus_sensor.STATION], single=False)


def main():
    context = pymodbus_sensor.ModbusSlaveContext(hr=pymodbus_sensor.SensorRegisters(),
                                                 zero_mode=True)
    with socket.create_server(("127.0.0.1", 0)) as server:
        print(f"listening on modbus-tcp://127.0.0.1:{server.getsockname()[1]}", flush=True)
        while True:
            connection, _ = server.accept()
            with connection:
                serve(connection, context)


if __name__ == "__main__":
    main()
