// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagnostics/meaningtext.h"
#include "measurementlog.h"
#include "modbus/crc.h"
#include "modbus/request.h"
#include "modbus/rtubytes.h"

#include <QTest>

using namespace diagnostics;
using namespace modbus;

// The meaning of what the line brings, in Chinese.
class TestMeaningText : public QObject
{
    Q_OBJECT

private slots:
    void strayBytesSayWhatTheyAre_data();
    void strayBytesSayWhatTheyAre();
};

void TestMeaningText::strayBytesSayWhatTheyAre_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("meaning");
    // The same six bytes as the request the test passes as the one sent, so the row that returns
    // them is recognised as an echo.
    const QByteArray request = sealed(QByteArray::fromHex("010300000002"));
    // clang-format off
    QTest::newRow("a late exception") << exceptionReply(1, 3, 4) << "异常应答 04 从站设备故障（站1）";
    // 0D 05 is 3333 and 08 BA is 2234, each shown with two decimals.
    QTest::newRow("a late reading") << kMeasured << "水分 33.33 %，温度 22.34 ℃";
    QTest::newRow("the request itself") << request << "所发请求原样返回（转换器回显？）：读 站1 寄存器0–1（水分、温度）";
    // Another station and a single register, so it is a well-formed request but not the one sent.
    QTest::newRow("another master's request") << sealed(QByteArray::fromHex("020300000001")) << "一条请求（另一台主站？）：读 站2 寄存器0（水分）";
    // Bytes that form no frame get an empty meaning, not a guess.
    QTest::newRow("noise") << QByteArray::fromHex("fffe00") << "";
    // clang-format on
}

void TestMeaningText::strayBytesSayWhatTheyAre()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, meaning);
    // The request sent decides between an echo and another master's request.
    QCOMPARE(strayMeaning(bytes, sealedFrame({1, 3, 0, 0, 0, 2})), meaning);
}

QTEST_MAIN(TestMeaningText)
#include "tst_meaningtext.moc"
