// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow.h"

#include "buildinfo.h"
#include "controlfactory.h"
#include "controltable.h"

#include <QComboBox>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

namespace app {

using diagnostics::window::DiagnosticsWindow;
using operations::Field;
using operations::Light;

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

MainWindow::MainWindow(operations::MessageBoxes &messages, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_exchange(m_line, *this, messages), m_registerReads(m_exchange, *this),
      m_measurement(m_exchange, *this, messages),
      m_parameters(m_exchange, m_registerReads, *this, messages),
      m_deviceAddress(m_exchange, *this, messages), m_calibration(m_registerReads, *this, messages),
      m_messages(messages)
{
    setUpWindow();
    const std::vector<QWidget *> controls = createControls(this);
    const auto rows = controlTable();
    for (std::size_t i = 0; i < rows.size(); ++i)
        bind(rows[i], controls[i]);
    m_portSettings = std::make_unique<PortSettings>(m_line, m_exchange, *this, messages,
                                                    *list(Choice::Port), *list(Choice::Rate));
    // Choosing an entry from the list, even the one already selected; start-up selects its
    // entry itself and runs port selection there.
    connect(list(Choice::Port), &QComboBox::activated, this,
            [this] { m_portSettings->portSelection(); });
    m_portSettings->startUp();
    offerDiagnostics();
}

void MainWindow::offerDiagnostics()
{
    connect(new QShortcut(QKeySequence(Qt::Key_F12), this), &QShortcut::activated, this,
            &MainWindow::openDiagnostics);
    // Right-clicks on the background and on the frames, the observation frame among them, come
    // here; fields and lists keep their own menus.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("通信诊断"), QKeySequence(Qt::Key_F12), this,
                       &MainWindow::openDiagnostics);
        menu.exec(mapToGlobal(at));
    });
}

void MainWindow::openDiagnostics()
{
    if (!m_diagnosticsWindow)
        m_diagnosticsWindow = std::make_unique<DiagnosticsWindow>(
            DiagnosticsWindow::Sources{m_diagnostics, *this, m_line, m_portSettings->settings(),
                                       m_messages},
            this);
    m_diagnosticsWindow->show();
    m_diagnosticsWindow->raise();
    m_diagnosticsWindow->activateWindow();
}

void MainWindow::setUpWindow()
{
    installFontSubstitutes();
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("HV7140K土壤水分温度传感器工具软件-%1 %2")
                       .arg(QString::fromUtf8(kMakerName), QString::fromUtf8(kMakerWeb)));
    setWindowIcon(QIcon(QStringLiteral(":/hv7140k-tool.png")));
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

void MainWindow::bind(const ControlRow &row, QWidget *control)
{
    if (const auto *field = std::get_if<Field>(&row.binding)) {
        m_fields[std::size_t(*field)] = control;
    } else if (const auto *button = std::get_if<Button>(&row.binding)) {
        auto *pushButton = qobject_cast<QPushButton *>(control);
        Q_ASSERT(pushButton);
        m_buttons.emplace_back(*button, pushButton);
        connect(pushButton, &QPushButton::clicked, this, [this, b = *button] { run(b); });
    } else if (const auto *choice = std::get_if<Choice>(&row.binding)) {
        m_lists[std::size_t(*choice)] = qobject_cast<QComboBox *>(control);
    } else if (const auto *light = std::get_if<Light>(&row.binding)) {
        m_lamps[std::size_t(*light)] = qobject_cast<QLabel *>(control);
    }
}

void MainWindow::run(Button button)
{
    switch (button.action) {
    case Action::MeasureOnce:
        return m_measurement.singleMeasurement();
    case Action::StartPolling:
        return m_measurement.startCyclic();
    case Action::StopPolling:
        return m_measurement.stopCyclic();
    case Action::SaveSettings:
        return m_portSettings->settingsSave();
    case Action::ChangeAddress:
        return m_deviceAddress.change();
    case Action::QueryAddress:
        return m_deviceAddress.query();
    case Action::ReadLowPoint:
        return m_calibration.readLowPoint();
    case Action::ReadHighPoint:
        return m_calibration.readHighPoint();
    case Action::Calibrate:
        return m_calibration.compute();
    case Action::ReadParameter:
        return m_parameters.read(button.index);
    case Action::WriteParameter:
        return m_parameters.write(button.index);
    }
}

QPushButton *MainWindow::button(Button button) const
{
    for (const auto &[bound, pushButton] : m_buttons)
        if (bound == button)
            return pushButton;
    return nullptr;
}

QString MainWindow::text(Field field) const
{
    QWidget *w = fieldControl(field);
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->text();
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    return static_cast<QPlainTextEdit *>(w)->toPlainText();
}

void MainWindow::setText(Field field, const QString &text)
{
    QWidget *w = fieldControl(field);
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
    lamp(light)->raise();
}

} // namespace app
