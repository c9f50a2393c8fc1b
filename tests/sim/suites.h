#pragma once

// Each suite runs its test object with QTest::qExec and returns the number of failures.
int runFramerTest(int argc, char *argv[]);
int runSensorTest(int argc, char *argv[]);
int runSlaveTest(int argc, char *argv[]);
int runFaultsTest(int argc, char *argv[]);
int runEnvironmentTest(int argc, char *argv[]);
int runPacedWriterTest(int argc, char *argv[]);
int runPortLinkTest(int argc, char *argv[]);
int runLineTest(int argc, char *argv[]);
int runPymodbusTest(int argc, char *argv[]);
