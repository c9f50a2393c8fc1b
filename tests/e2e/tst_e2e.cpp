#include "e2etest.h"

#include <QTest>

QTEST_MAIN(TestEndToEnd)
