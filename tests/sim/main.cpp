/*
 * Runs the test suites in turn under one application object and exits with the sum of their
 * results.
 */
#include "suites.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int failures = 0;
    for (auto suite :
         {runFramerTest, runSensorTest, runSlaveTest, runFaultsTest, runEnvironmentTest,
          runPacedWriterTest, runPortLinkTest, runLineTest, runPymodbusTest})
        failures += suite(argc, argv);
    return failures;
}
