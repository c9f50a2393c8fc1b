// SPDX-License-Identifier: GPL-3.0-or-later
#include "controlfactory.h"
#include "controltable.h"
#include "sensor/registermap.h"
#include "windowfixture.h"

#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <algorithm>

using namespace app;
using namespace operations;

// The real window under the offscreen platform: every control where it was designed, with its
// initial text, and the state it starts in.
class TestWindow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this again before the next data row too, so texts and lamps set in one run do
    // not reach the next. The _data functions run earlier, with fixture still null, and so must
    // not touch it. The window is not shown here; a test that needs it on screen shows it itself.
    void init() { fixture = std::make_unique<WindowFixture>(); }
    void cleanup() { fixture.reset(); }

    void everyControlExists();
    void everyFieldAndButtonIsBound();
    void controlsDoWhatTheirNamesSay_data();
    void controlsDoWhatTheirNamesSay();
    void controlsAtTheirPlaces_data();
    void controlsAtTheirPlaces();
    void windowIsFixedAndTitled();
    void clientAreaIsTheWholeWindowOnAScreenThatHoldsIt();
    void footerNamesTheMaker_data();
    void footerNamesTheMaker();
    void startsGreenStoppedAndEmpty();
    void showsWhatWasWrittenLast();
    void listsHoldTheirEntries();
    void chineseTextHasAFont();

private:
    std::unique_ptr<WindowFixture> fixture;
};

void TestWindow::everyControlExists()
{
    // The names are gathered and reported together, so one run tells the whole list instead of
    // stopping at the first.
    QStringList missing;
    for (const ControlRow &row : controlTable()) {
        const QString name = QString::fromLatin1(row.name);
        // Exactly one is asked for: findChild() would quietly return one of two controls that
        // share a name, and the tests below look controls up that way.
        if (fixture->window->findChildren<QWidget *>(name).size() != 1)
            missing << name;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
}

void TestWindow::everyFieldAndButtonIsBound()
{
    const MainWindow &w = *fixture->window;
    QSet<QWidget *> fields;
    // Counts through the enum by number, which relies on the values of Field running from 0 to
    // FieldCount - 1 without a gap.
    for (int f = 0; f < FieldCount; ++f)
        fields.insert(w.fieldControl(Field(f)));
    // The set keeps a pointer once, so two fields that share a control leave it smaller than
    // FieldCount. One null pointer would still count as an entry, hence the separate check for it.
    QCOMPARE(fields.size(), FieldCount);
    QVERIFY(!fields.contains(nullptr));

    int buttons = 0;
    for (const ControlRow &row : controlTable())
        buttons += row.kind == ControlKind::Button;
    // Nine buttons act without a parameter number, from comDoOnce to cmdCatalute in the table
    // below; the others come in pairs, a cmdREAD and a cmdSet for each parameter. A parameter
    // added to the sensor therefore needs two more buttons in the control table.
    QCOMPARE(buttons, 9 + 2 * sensor::ParameterCount);
    for (const ControlRow &row : controlTable())
        if (row.kind == ControlKind::Button)
            QVERIFY2(std::holds_alternative<Button>(row.binding), row.name);
}

void TestWindow::controlsDoWhatTheirNamesSay_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Binding>("binding");
    // Field, Button, Choice and Light each convert to the variant Binding in the call, so one
    // helper serves the four kinds of row.
    const auto row = [](const char *name, Binding binding) {
        QTest::newRow(name) << QString::fromLatin1(name) << binding;
    };
    row("txtStationID", Field::Station);
    row("txtFunID", Field::Function);
    row("txtStartID", Field::StartRegister);
    row("txtDataLength", Field::RegisterCount);
    row("txtTimerSet", Field::PollInterval);
    row("txtValue(0)", Field::Value0);
    row("txtValue(3)", Field::Value3);
    row("txtsetValue(0)", Field::Parameter0);
    row("txtsetValue(4)", Field::Parameter4);
    row("txtsetValue(6)", Field::Parameter6);
    row("txtSetID(0)", Field::CurrentAddress);
    row("txtSetID(1)", Field::NewAddress);
    row("txtRL", Field::LowTrue);
    row("txtRA", Field::LowReading);
    row("TXTRH", Field::HighTrue);
    row("txtRB", Field::HighReading);
    row("txtCommand", Field::Request);
    row("txtState", Field::Reply);
    row("lblCounter", Field::PollCount);
    row("lblErrCounter", Field::EventCount);
    row("comDoOnce", Button{Action::MeasureOnce});
    row("cmdOneM", Button{Action::StartPolling});
    row("cmdStopOnce", Button{Action::StopPolling});
    row("cmdCom", Button{Action::SaveSettings});
    row("cmdChangeID", Button{Action::ChangeAddress});
    row("cmdReadAdd", Button{Action::QueryAddress});
    row("cmdRead0", Button{Action::ReadLowPoint});
    // A button in spite of its prefix, txt: what a control does is told by its binding, not by its
    // name.
    row("txtRead100", Button{Action::ReadHighPoint});
    row("cmdCatalute", Button{Action::Calibrate});
    // The number in the binding is the parameter's, the same as the index in brackets in the
    // control's name.
    row("cmdREAD(0)", Button{Action::ReadParameter, 0});
    row("cmdREAD(6)", Button{Action::ReadParameter, 6});
    row("cmdSet(0)", Button{Action::WriteParameter, 0});
    row("cmdSet(4)", Button{Action::WriteParameter, 4});
    row("cmdSet(5)", Button{Action::WriteParameter, 5});
    row("Combo1", Choice::Port);
    row("Combo2", Choice::Rate);
    row("imgConnected", Light::Green);
    row("ImgYellow", Light::Yellow);
    row("imgNotConnected", Light::Red);
}

// Goes the opposite way from the control table: it starts from the meaning, asks the window which
// control serves it, and compares that control's name. Two bindings swapped in the table would
// pass everyFieldAndButtonIsBound() but not this.
void TestWindow::controlsDoWhatTheirNamesSay()
{
    QFETCH(QString, name);
    QFETCH(Binding, binding);
    const MainWindow &w = *fixture->window;
    const QObject *control = nullptr;
    if (const auto *field = std::get_if<Field>(&binding))
        control = w.fieldControl(*field);
    else if (const auto *button = std::get_if<Button>(&binding))
        control = w.button(*button);
    else if (const auto *choice = std::get_if<Choice>(&binding))
        control = w.list(*choice);
    else if (const auto *light = std::get_if<Light>(&binding))
        control = w.lamp(*light);
    // Stops here if the window has no control for the binding, or if the binding holds an
    // alternative that none of the branches handles; objectName() below needs a control.
    QVERIFY(control);
    QCOMPARE(control->objectName(), name);
}

void TestWindow::controlsAtTheirPlaces_data()
{
    // The container is the direct parent, and the rectangle is relative to it, as
    // QWidget::geometry() gives it.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("pixels");
    // Names are plain ASCII, but the texts are Chinese and have to be decoded as UTF-8.
    const auto row = [](const char *name, const char *container, const char *text, QRect pixels) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(container)
                            << QString::fromUtf8(text) << pixels;
    };
    // clang-format off
    row("Frame10", "frmMain", "MODBUS设置", QRect(8, 8, 425, 49));
    // In its frame's coordinates: Frame10 stands at 8,8, so this field's corner lies at 64,32 in
    // the client area.
    row("txtStationID", "Frame10", "1", QRect(56, 24, 33, 18));
    row("txtFunID", "Frame10", "3", QRect(152, 24, 33, 18));
    row("txtStartID", "Frame10", "0", QRect(240, 24, 33, 18));
    row("txtDataLength", "Frame10", "2", QRect(336, 24, 33, 18));
    row("lblErrCounter", "Frame6", "0", QRect(80, 16, 57, 17));
    row("txtValue(0)", "PictureShow", "0", QRect(208, 24, 129, 28));
    row("txtValue(3)", "PictureShow", "0", QRect(120, 256, 193, 52));
    row("txtTimerSet", "Frame2", "1000", QRect(160, 224, 41, 18));
    row("comDoOnce", "Frame2", "单次", QRect(40, 256, 96, 40));
    row("cmdCom", "Frame5", "保存设置", QRect(272, 8, 73, 33));
    row("txtSetID(0)", "Frame12", "1", QRect(64, 32, 29, 18));
    row("cmdReadAdd", "Frame12", "读地址", QRect(368, 16, 81, 33));
    row("txtsetValue(0)", "Frame7", "1.0000", QRect(112, 24, 65, 18));
    row("cmdSet(0)", "Frame7", "写入", QRect(456, 16, 81, 33));
    row("cmdSet(1)", "Frame7", "设置", QRect(456, 56, 81, 33));
    row("txtsetValue(6)", "Frame7", "0", QRect(112, 184, 65, 18));
    row("TXTRH", "frame3", "138.5", QRect(144, 128, 49, 18));
    row("txtRead100", "frame3", "读阻值", QRect(336, 152, 73, 25));
    // The text field of parameter 4 and the button of parameter 5 sit in frame3, while the rows
    // above find parameters 0, 1 and 6 in Frame7.
    row("txtsetValue(4)", "frame3", "1", QRect(512, 56, 65, 18));
    row("cmdSet(5)", "frame3", "设置", QRect(696, 104, 65, 25));
    row("Label6", "frame3", "本栏目颇数，请用户不要修改", QRect(840, 72, 153, 57));
    row("txtState", "Frame1", "", QRect(64, 40, 777, 57));
    // A build nobody branded names the project, and gives no telephone number.
    row("Label4", "frmMain", "本产品由hv7140k-tool开发 网址：https://github.com/hv7140k/hv7140k-tool", QRect(8, 728, 825, 17));
    // clang-format on
}

void TestWindow::controlsAtTheirPlaces()
{
    QFETCH(QString, name);
    QFETCH(QString, container);
    QFETCH(QString, text);
    QFETCH(QRect, pixels);
    QWidget *w = fixture->window->findChild<QWidget *>(name);
    QVERIFY(w);
    // frmMain is the object name of the window itself, but the outermost controls are children of
    // the client area that scrolls inside it, so the parent is compared by pointer.
    if (container == QLatin1String("frmMain"))
        QCOMPARE(w->parentWidget(), fixture->window->client());
    else
        QCOMPARE(w->parentWidget()->objectName(), container);
    QCOMPARE(w->geometry(), pixels);
    // Stays empty for a widget of a class not listed below, a combo box for one; a row for such a
    // control would have to expect an empty text.
    QString shown;
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        shown = edit->text();
    else if (auto *label = qobject_cast<QLabel *>(w))
        shown = label->text();
    else if (auto *button = qobject_cast<QPushButton *>(w))
        shown = button->text();
    else if (auto *frame = qobject_cast<QGroupBox *>(w))
        shown = frame->title();
    else if (auto *multi = qobject_cast<QPlainTextEdit *>(w))
        shown = multi->toPlainText();
    QCOMPARE(shown, text);
}

void TestWindow::windowIsFixedAndTitled()
{
    MainWindow &w = *fixture->window;
    QCOMPARE(w.objectName(), QStringLiteral("frmMain"));
    QCOMPARE(w.size(), QSize(1067, 786));
    // Equal limits are what keep the window from being resized; on a screen too small for it they
    // differ, as the small-screen test expects.
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(w.windowTitle(), QStringLiteral("HV7140K土壤水分温度传感器工具软件-hv7140k-tool "
                                             "https://github.com/hv7140k/hv7140k-tool"));
    QVERIFY(!w.windowIcon().isNull());
    auto *centred = w.findChild<QLineEdit *>(QStringLiteral("txtsetValue(5)"));
    // Compares the whole flag set: AlignCenter is horizontal and vertical centring together, so a
    // field centred only sideways fails.
    QCOMPARE(centred->alignment(), Qt::AlignCenter);
    auto *hint = w.findChild<QLabel *>(QStringLiteral("Label2(13)"));
    QCOMPARE(hint->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

void TestWindow::clientAreaIsTheWholeWindowOnAScreenThatHoldsIt()
{
    MainWindow &w = *fixture->window;
    w.show();
    // isVisible() is false for the children of a window not yet shown, so without this wait the
    // scroll bar checks at the end would pass for the wrong reason.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The precondition of the rest: if the test platform's screen were too small, the test fails
    // here and not at a puzzling size below.
    QVERIFY(w.screen()->availableGeometry().contains(w.frameGeometry()));
    QCOMPARE(w.size(), QSize(1067, 786));
    QCOMPARE(w.client()->size(), w.size());
    // No margin or bar shifts the client area, so a control's place in it is also its place in the
    // window.
    QCOMPARE(w.client()->mapTo(&w, QPoint()), QPoint(0, 0));
    QVERIFY(!w.clientScroll()->horizontalScrollBar()->isVisible());
    QVERIFY(!w.clientScroll()->verticalScrollBar()->isVisible());
}

void TestWindow::footerNamesTheMaker_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("footer");
    QTest::newRow("with a telephone number")
        << QStringLiteral("010-12345678")
        << QStringLiteral("本产品由某某科技开发 联系电话： 010-12345678 网址：www.mouke.cn");
    // Without a number its caption goes too, and a single space is left between the maker and the
    // address.
    QTest::newRow("without one") << QString()
                                 << QStringLiteral("本产品由某某科技开发 网址：www.mouke.cn");
}

void TestWindow::footerNamesTheMaker()
{
    QFETCH(QString, phone);
    QFETCH(QString, footer);
    // Held in a variable so that begin() and end() below belong to the same table.
    const auto rows = controlTable();
    const auto footerRow = std::find_if(rows.begin(), rows.end(), [](const ControlRow &row) {
        return QLatin1String(row.name) == QLatin1String("Label4");
    });
    QVERIFY(footerRow != rows.end());
    // An invented maker, handed straight to captionOf(): the wording is tested apart from the
    // maker this build was configured with, which the Label4 row above checks.
    const about::Maker maker{QStringLiteral("某某科技"), phone, QStringLiteral("www.mouke.cn")};
    QCOMPARE(captionOf(*footerRow, maker), footer);
}

void TestWindow::startsGreenStoppedAndEmpty()
{
    fixture->window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture->window.get()));
    QCOMPARE(fixture->light(), Light::Green);
    // The three lamps are examined whether lit or not, since a picture missing from an unlit one
    // would show only later.
    for (const Light lamp : {Light::Green, Light::Yellow, Light::Red}) {
        const QLabel *image = fixture->window->lamp(lamp);
        QVERIFY(image->hasScaledContents());
        QCOMPARE(image->pixmap().size(), QSize(16, 16));
        QCOMPARE(image->toolTip(), QStringLiteral("数据采集通讯状态指示"));
    }
    QCOMPARE(fixture->text(Field::PollCount), QStringLiteral("0"));
    QCOMPARE(fixture->text(Field::EventCount), QStringLiteral("0"));
    QCOMPARE(fixture->text(Field::Request), QString());
    QCOMPARE(fixture->text(Field::Reply), QString());
    // Polling waits for the operator: opening the window does not start it.
    QVERIFY(!fixture->window->station().measurement().pollTimer().isActive());

    // Lighting one lamp puts out the one before: light() follows from green to red to yellow.
    fixture->window->showLight(Light::Red);
    QCOMPARE(fixture->light(), Light::Red);
    fixture->window->showLight(Light::Yellow);
    QCOMPARE(fixture->light(), Light::Yellow);
}

// The window holds back what it writes to its displays and brings them up to date later, once the
// event loop runs. This test pins that down: values in between are skipped, the last one counts,
// and the fixture reads the last one at once.
void TestWindow::showsWhatWasWrittenLast()
{
    MainWindow &w = *fixture->window;
    auto *reply = qobject_cast<QPlainTextEdit *>(w.fieldControl(Field::Reply));
    auto *events = qobject_cast<QLabel *>(w.fieldControl(Field::EventCount));
    // Set up before the first write, so that a reply laid out too early would be counted.
    QSignalSpy replyChanges(reply, &QPlainTextEdit::textChanged);

    // An exchange between two paints: the reply filled and emptied by the next request, the
    // lamp back to the colour shown.
    w.setText(Field::Reply, QStringLiteral(" 01 03 04 0F A0 FF 38 B9 27"));
    w.setText(Field::EventCount, QStringLiteral("5"));
    w.showLight(Light::Green);
    w.setText(Field::Reply, QString());
    w.showLight(Light::Yellow);
    w.showLight(Light::Green);
    w.setText(Field::Station, QStringLiteral("7"));
    // Nothing has let the event loop run yet, so these two read the values as written, whether or
    // not the labels show them.
    QCOMPARE(fixture->text(Field::Reply), QString());
    QCOMPARE(fixture->text(Field::EventCount), QStringLiteral("5"));
    // What the operator types into is written at once.
    QCOMPARE(qobject_cast<QLineEdit *>(w.fieldControl(Field::Station))->text(),
             QStringLiteral("7"));

    // The count reaching its label is the sign that the held-back writes were carried out; only
    // after that does a count of 0 reply changes mean anything.
    QTRY_COMPARE(events->text(), QStringLiteral("5"));
    QCOMPARE(fixture->light(), Light::Green);
    // Never laid out: the reply the window would show is the one it shows.
    QCOMPARE(replyChanges.count(), 0);

    // A lone write does reach the widget, and as one change. It also shows that the spy works, so
    // the 0 above was not a spy that hears nothing.
    w.setText(Field::Reply, QStringLiteral(" 01"));
    QTRY_COMPARE(reply->toPlainText(), QStringLiteral(" 01"));
    QCOMPARE(replyChanges.count(), 1);
}

void TestWindow::listsHoldTheirEntries()
{
    const QComboBox *ports = fixture->window->list(Choice::Port);
    QCOMPARE(ports->count(), 16);
    // Entry n of the list is port n + 1, from COM1 at 0 to COM16 at 15.
    QCOMPARE(ports->itemText(0), QStringLiteral("COM1"));
    QCOMPARE(ports->itemText(15), QStringLiteral("COM16"));
    const QComboBox *rates = fixture->window->list(Choice::Rate);
    QCOMPARE(rates->count(), 4);
    QCOMPARE(rates->itemText(2), QStringLiteral("14400"));
}

void TestWindow::chineseTextHasAFont()
{
    for (const char *name : {"Label6", "lblDanWei(2)", "comDoOnce", "Frame2", "txtValue(0)"}) {
        const QWidget *w = fixture->window->findChild<QWidget *>(QString::fromLatin1(name));
        // One character stands for the Chinese texts: a font that lacks it would draw boxes in
        // their place.
        QVERIFY2(QFontMetrics(w->font()).inFont(QChar(0x6E29)), name); // 温
    }
    // QFontInfo tells the font the system really matched, where QFont would repeat the family
    // asked for. The machine that runs the test needs a font with CJK in its family name.
    const QFontInfo valueFont(
        fixture->window->findChild<QWidget *>(QStringLiteral("txtValue(0)"))->font());
    QVERIFY2(valueFont.family().contains(QStringLiteral("CJK")), qPrintable(valueFont.family()));
}

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
