// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldtext/fieldnumber.h"
#include "fieldtext/valuetext.h"

#include <QTest>
#include <limits>

using namespace fieldtext;

// What a field's text holds decides what goes on the wire: a text read too generously sends a
// request the operator never typed, one read too strictly refuses a number the operator did type.
class FieldTextTest : public QObject
{
    Q_OBJECT

private slots:
    void fieldNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<double>("value");
        // clang-format off
        QTest::newRow("whole") << "12" << true << 12.0;
        QTest::newRow("blanks around") << " \t12.5 " << true << 12.5;
        QTest::newRow("signs") << "-0.25" << true << -0.25;
        QTest::newRow("plus sign") << "+3" << true << 3.0;
        QTest::newRow("no digit before the point") << ".5" << true << 0.5;
        QTest::newRow("no digit after the point") << "5." << true << 5.0;
        QTest::newRow("exponent") << "1.5e2" << true << 150.0;
        // 1e-400 lies below the smallest double above zero, about 4.9e-324. Such a text is still a
        // number and is read as zero, unlike the overflow two rows down.
        QTest::newRow("too small for a double is zero") << "1e-400" << true << 0.0;
        // The exponent does not fit an int, but with only zeros before it the value is zero
        // whatever the exponent says.
        QTest::newRow("a long run of zeros") << "0.000e99999999999" << true << 0.0;
        // The largest double is about 1.8e308. The text must be refused, not turned into infinity.
        QTest::newRow("too large for a double") << "1e400" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("blanks only") << "   " << false << 0.0;
        QTest::newRow("a point alone") << "." << false << 0.0;
        QTest::newRow("a sign alone") << "-" << false << 0.0;
        QTest::newRow("an exponent without digits") << "1e" << false << 0.0;
        QTest::newRow("blank inside") << "1 2" << false << 0.0;
        QTest::newRow("thousands separator") << "1,000" << false << 0.0;
        // Must not be read as 1 by stopping at the comma, nor as 15 by skipping it.
        QTest::newRow("decimal comma") << "1,5" << false << 0.0;
        // C's strtod() would read this as 31, and it takes "inf" and "nan" as well; a field
        // accepts none of them.
        QTest::newRow("hex") << "0x1F" << false << 0.0;
        QTest::newRow("inf") << "inf" << false << 0.0;
        QTest::newRow("nan") << "nan" << false << 0.0;
        // These are digits to Unicode, so a check with QChar::isDigit() would let them through.
        QTest::newRow("full-width digits") << QString::fromUtf8("１２") << false << 0.0;
        QTest::newRow("two signs") << "--1" << false << 0.0;
        // clang-format on
    }

    void fieldNumbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, isNumber);
        const auto number = fieldNumber(text);
        QCOMPARE(number.has_value(), isNumber);
        // The 0.0 in the refused rows just fills the column and is not compared.
        if (isNumber)
            QTEST(*number, "value");
    }

    // A station or register byte is the number rounded down; a count is rounded half to even.
    // Either must then fit a byte, or there is nothing to send.
    void requestBytes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("floored"); // -1: no byte
        QTest::addColumn<int>("rounded");
        // clang-format off
        QTest::newRow("whole") << "7" << 7 << 7;
        // 2.5 is as near to 2 as to 3 and goes to the even 2; 3.5 in the next row goes to the even
        // 4. Rounding halves up would give 3 here.
        QTest::newRow("a half, even below") << "2.5" << 2 << 2;
        QTest::newRow("a half, odd below") << "3.5" << 3 << 4;
        QTest::newRow("just under a half") << "2.4999" << 2 << 2;
        QTest::newRow("the largest byte") << "255" << 255 << 255;
        // 255.5 rounds to the even 256, which is past a byte, while its floor 255 still fits. The
        // range is therefore checked after the rounding, not on the typed number.
        QTest::newRow("floors into a byte, rounds out of it") << "255.5" << 255 << -1;
        QTest::newRow("past a byte") << "256" << -1 << -1;
        QTest::newRow("zero") << "0" << 0 << 0;
        // The floor of -0.4 is -1 and does not fit a byte. Rounded it is zero, so a count is
        // accepted although a minus was typed.
        QTest::newRow("a small minus rounds to zero, floors below it") << "-0.4" << -1 << 0;
        QTest::newRow("minus one") << "-1" << -1 << -1;
        QTest::newRow("not a number") << "x" << -1 << -1;
        // clang-format on
    }

    void requestBytes()
    {
        QFETCH(QString, text);
        // The cast gives the value the column's type, which QTEST compares by, and lets -1 stand
        // for an empty optional, as no byte has that value.
        QTEST(floorByte(text) ? int(*floorByte(text)) : -1, "floored");
        QTEST(roundedByte(text) ? int(*roundedByte(text)) : -1, "rounded");
    }

    // The text is scaled divided by ten to the power of decimals, with zeros in front up to
    // minIntegerDigits.
    void decimalTexts_data()
    {
        QTest::addColumn<qlonglong>("scaled");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<int>("minIntegerDigits");
        QTest::addColumn<QString>("text");
        // clang-format off
        QTest::newRow("hundredths, two integer digits") << 2345LL << 2 << 2 << "23.45";
        QTest::newRow("padded with zeros") << 5LL << 2 << 2 << "00.05";
        // The sign does not count as a digit: 200 hundredths become "02.00" and the minus goes in
        // front.
        QTest::newRow("below zero") << -200LL << 2 << 2 << "-02.00";
        QTest::newRow("wider than the minimum") << 123456LL << 2 << 2 << "1234.56";
        QTest::newRow("ten-thousandths") << 10000LL << 4 << 1 << "1.0000";
        QTest::newRow("no decimals") << 42LL << 0 << 1 << "42";
        // The magnitude, 9223372036854775808, is one more than a qlonglong can hold, so the value
        // cannot simply be negated. A double would lose its last digits.
        QTest::newRow("the most negative, no digit lost") << std::numeric_limits<qlonglong>::min() << 2 << 1 << "-92233720368547758.08";
        // clang-format on
    }

    void decimalTexts()
    {
        QFETCH(qlonglong, scaled);
        QFETCH(int, decimals);
        QFETCH(int, minIntegerDigits);
        QTEST(decimalText(scaled, decimals, minIntegerDigits), "text");
    }
};

QTEST_APPLESS_MAIN(FieldTextTest)
#include "tst_fieldtext.moc"
