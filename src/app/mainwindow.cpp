// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow.h"

#include "about/about.h"
#include "controlfactory.h"
#include "controltable.h"
#include "operationbinding.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStyle>
#include <QTextDocument>
#include <QVBoxLayout>

namespace app {

using diagnostics::window::DiagnosticsWindow;
using operations::Field;
using operations::Light;

namespace {

constexpr int kClientWidth = 16008;
constexpr int kClientHeight = 11784;
const QColor kLightGrey(224, 224, 224);
// A window on a small screen may be made this small, and its client area scrolled.
constexpr int kSmallestSide = 200;
// Shows what the operations wrote since the event loop last came round.
QEvent::Type showWrittenEvent()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

// QPlainTextEdit::setPlainText lays the text out once for the document and again for the cursor
// it scrolls into view; replacing the document's text lays it out once. The scroll position falls
// back to the top with the text.
void replacePlainText(QPlainTextEdit *edit, const QString &text)
{
    QTextDocument *document = edit->document();
    if (text.isEmpty() ? document->isEmpty() : document->toPlainText() == text)
        return;
    document->setPlainText(text);
}

} // namespace

MainWindow::MainWindow(operations::MessageBoxes &messages, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_clientScroll(new QScrollArea(this)), m_client(new QWidget), m_station(*this, messages)
{
    setUpWindow();
    const std::vector<QWidget *> controls = createControls(m_client);
    const auto rows = controlTable();
    for (std::size_t i = 0; i < rows.size(); ++i)
        bind(rows[i], controls[i]);
    m_portSettings = std::make_unique<PortSettings>(m_station, *this, messages, *list(Choice::Port),
                                                    *list(Choice::Rate));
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
        menu.addAction(QCoreApplication::translate("app::MainWindow", "通信诊断"),
                       QKeySequence(Qt::Key_F12), this, &MainWindow::openDiagnostics);
        menu.exec(mapToGlobal(at));
    });
}

void MainWindow::openDiagnostics()
{
    if (!m_diagnosticsWindow)
        m_diagnosticsWindow = std::make_unique<DiagnosticsWindow>(
            DiagnosticsWindow::Sources{m_station.diagnostics(), *this, m_station.line(),
                                       m_portSettings->settings(), m_soil},
            this);
    m_diagnosticsWindow->show();
    m_diagnosticsWindow->raise();
    m_diagnosticsWindow->activateWindow();
}

void MainWindow::setUpWindow()
{
    setObjectName(QStringLiteral("frmMain"));
    const about::Maker maker = about::maker();
    setWindowTitle(
        QCoreApplication::translate("app::MainWindow", "HV7140K土壤水分温度传感器工具软件-%1 %2")
            .arg(maker.name, maker.web));
    setWindowIcon(QIcon(QStringLiteral(":/hv7140k-tool.png")));
    // The window was designed in the classic Chinese default, 宋体 at 9 points.
    setFont(QFont(windowFamily(), 9));
    QPalette background = palette();
    background.setColor(QPalette::Window, kLightGrey);
    setPalette(background);
    setAutoFillBackground(true);
    m_client->setObjectName(QStringLiteral("client"));
    m_client->setFixedSize(twipsToPixels(kClientWidth), twipsToPixels(kClientHeight));
    m_client->setAutoFillBackground(true);
    m_clientScroll->setFrameShape(QFrame::NoFrame);
    m_clientScroll->setWidget(m_client);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_clientScroll);
    fitScreen();
}

void MainWindow::fitScreen()
{
    const QSize client = m_client->size();
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) {
        setFixedSize(client);
        return;
    }
    // The window manager's frame is known only once the window is shown; the style's own title
    // bar and frame stand in for it.
    const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    const QMargins frame(border, style()->pixelMetric(QStyle::PM_TitleBarHeight) + border, border,
                         border);
    const QRect available = screen->availableGeometry();
    const QSize room = available.size().shrunkBy(frame);
    if (room.expandedTo(client) == room) {
        setFixedSize(client);
        move(available.center() - rect().center());
        return;
    }
    // Resizable up to the whole client area with its scroll bars, and as large as fits.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    setMinimumSize(client.boundedTo(QSize(kSmallestSide, kSmallestSide)));
    setMaximumSize(client + QSize(bar, bar));
    resize(room.boundedTo(maximumSize()));
    move(available.center() - QRect(QPoint(), size().grownBy(frame)).center());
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
    if (button.action == Action::SaveSettings)
        return m_portSettings->settingsSave();
    runOperation(m_station, button);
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
    if (const auto &written = m_writtenTexts[std::size_t(field)])
        return *written;
    QWidget *w = fieldControl(field);
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->text();
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    return static_cast<QPlainTextEdit *>(w)->toPlainText();
}

void MainWindow::setText(Field field, const QString &text)
{
    // A line edit is the operator's to type into: what is written there is there at once, and
    // what the operator types next replaces it.
    if (auto *edit = qobject_cast<QLineEdit *>(fieldControl(field))) {
        // Polling sends the same request text every tick; setting it again would only repaint.
        if (edit->text() != text)
            edit->setText(text);
        return;
    }
    m_writtenTexts[std::size_t(field)] = text;
    showSoon();
}

void MainWindow::setValuesCurrent(bool current)
{
    for (int i = 0; i < operations::ValueFieldCount; ++i)
        fieldControl(operations::valueField(i))->setEnabled(current);
}

void MainWindow::showLight(Light light)
{
    m_writtenLight = light;
    showSoon();
}

void MainWindow::showSoon()
{
    if (m_showPosted)
        return;
    m_showPosted = true;
    // At the default priority, ahead of the low-priority request to paint the window.
    QCoreApplication::postEvent(this, new QEvent(showWrittenEvent()));
}

bool MainWindow::event(QEvent *event)
{
    if (event->type() != showWrittenEvent())
        return QWidget::event(event);
    showWritten();
    return true;
}

void MainWindow::showWritten()
{
    m_showPosted = false;
    for (std::size_t i = 0; i < m_writtenTexts.size(); ++i) {
        if (auto &written = m_writtenTexts[i]) {
            showText(Field(i), *written);
            written.reset();
        }
    }
    if (m_writtenLight) {
        // The lamps lie on one spot; the one in front is the one shown.
        QLabel *front = lamp(*m_writtenLight);
        if (front->parentWidget()->children().constLast() != front)
            front->raise();
        m_writtenLight.reset();
    }
}

void MainWindow::showText(Field field, const QString &text)
{
    QWidget *w = fieldControl(field);
    if (auto *label = qobject_cast<QLabel *>(w))
        label->setText(text);
    else
        replacePlainText(static_cast<QPlainTextEdit *>(w), text);
}

} // namespace app
