#include "mainwindow.h"

#include "buildinfo.h"
#include "controlfactory.h"
#include "controltable.h"

#include <QComboBox>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace {

constexpr int kClientWidth = 16008;
constexpr int kClientHeight = 11784;
const QColor kLightGrey(224, 224, 224);

// The window was designed with fonts this platform may lack; these are the nearest it has. One
// CJK serif serves both: the labels set in the Latin titling face hold Chinese names too, and a
// single family spares start-up a second font file and the search for fallback glyphs.
void installFontSubstitutes()
{
    if (!QFont::substitutes(QStringLiteral("宋体")).isEmpty())
        return;
    const QStringList cjkSerif = {QStringLiteral("Noto Serif CJK SC"),
                                  QStringLiteral("Noto Sans CJK SC")};
    QFont::insertSubstitutions(QStringLiteral("宋体"), cjkSerif);
    QFont::insertSubstitutions(QStringLiteral("Perpetua Titling MT"), cjkSerif);
}

} // namespace

MainWindow::MainWindow(MessageBoxes &messages, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_exchange(MSComm1, *this, messages), m_measurement(m_exchange, *this, messages),
      m_parameters(m_exchange, *this, messages), m_deviceAddress(m_exchange, *this, messages),
      m_calibration(m_exchange, *this, messages)
{
    MSComm1.setObjectName(QStringLiteral("MSComm1"));
    setUpWindow();
    m_controls = createControls(this);
    for (int f = 0; f < kFieldCount; ++f) {
        m_fields[f] = m_controls.value(controlName(Field(f)));
        Q_ASSERT(m_fields[f]);
    }
    control<QLabel>(QStringLiteral("Label4"))
        ->setText(QStringLiteral("本产品由%1开发 联系电话： %2 网址：%3")
                      .arg(QString::fromUtf8(kMakerName), QString::fromUtf8(kMakerPhone),
                           QString::fromUtf8(kMakerWeb)));
    m_lamps = {control<QLabel>(QStringLiteral("imgConnected")),
               control<QLabel>(QStringLiteral("ImgYellow")),
               control<QLabel>(QStringLiteral("imgNotConnected"))};
    m_portSettings = std::make_unique<PortSettings>(MSComm1, m_exchange.state, *this, messages,
                                                    *list("Combo1"), *list("Combo2"));
    bindEvents();
    m_portSettings->startUp();
}

void MainWindow::setUpWindow()
{
    installFontSubstitutes();
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("HV7140K土壤水分温度传感器工具软件-%1 %2")
                       .arg(QString::fromUtf8(kMakerName), QString::fromUtf8(kMakerWeb)));
    setWindowIcon(QIcon(QStringLiteral(":/icons/hv7140k.png")));
    // The window was designed in the classic Chinese default, 宋体 at 9 points.
    setFont(QFont(QStringLiteral("宋体"), 9));
    QPalette background = palette();
    background.setColor(QPalette::Window, kLightGrey);
    setPalette(background);
    setAutoFillBackground(true);
    setFixedSize(twipsToPixels(kClientWidth), twipsToPixels(kClientHeight));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QComboBox *MainWindow::list(const char *name) const
{
    return control<QComboBox>(QString::fromLatin1(name));
}

void MainWindow::bindEvents()
{
    const auto onClick = [this](const QString &name, auto handler) {
        connect(control<QPushButton>(name), &QPushButton::clicked, this, handler);
    };
    onClick(QStringLiteral("comDoOnce"), [this] { m_measurement.singleMeasurement(); });
    onClick(QStringLiteral("cmdOneM"), [this] { m_measurement.startCyclic(); });
    onClick(QStringLiteral("cmdStopOnce"), [this] { m_measurement.stopCyclic(); });
    onClick(QStringLiteral("cmdCom"), [this] { m_portSettings->settingsSave(); });
    onClick(QStringLiteral("cmdChangeID"), [this] { m_deviceAddress.change(); });
    onClick(QStringLiteral("cmdReadAdd"), [this] { m_deviceAddress.query(); });
    onClick(QStringLiteral("cmdRead0"), [this] { m_calibration.readLowPoint(); });
    onClick(QStringLiteral("txtRead100"), [this] { m_calibration.readHighPoint(); });
    onClick(QStringLiteral("cmdCatalute"), [this] { m_calibration.compute(); });
    for (int i = 0; i < kParameterCount; ++i) {
        onClick(QStringLiteral("cmdREAD(%1)").arg(i), [this, i] { m_parameters.read(i); });
        onClick(QStringLiteral("cmdSet(%1)").arg(i), [this, i] { m_parameters.write(i); });
    }
    // Choosing an entry from the list, even the one already selected; start-up selects its
    // entry itself and runs port selection there.
    connect(list("Combo1"), &QComboBox::activated, this,
            [this] { m_portSettings->portSelection(); });
}

QString MainWindow::text(Field field) const
{
    QWidget *w = m_fields[std::size_t(field)];
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->text();
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    return static_cast<QPlainTextEdit *>(w)->toPlainText();
}

void MainWindow::setText(Field field, const QString &text)
{
    QWidget *w = m_fields[std::size_t(field)];
    if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        // Polling sends the same request text every tick; setting it again would only repaint.
        if (edit->text() != text)
            edit->setText(text);
    } else if (auto *label = qobject_cast<QLabel *>(w))
        label->setText(text);
    else
        static_cast<QPlainTextEdit *>(w)->setPlainText(text);
}

void MainWindow::showLight(Light light)
{
    m_lamps[std::size_t(light)]->raise();
}
