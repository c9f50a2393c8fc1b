// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2etest.h"

#include <QTest>

QTEST_MAIN(TestEndToEnd)
