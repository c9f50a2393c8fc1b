// SPDX-License-Identifier: GPL-3.0-or-later
#include "portspage.h"

#include "serial/networkaddress.h"
#include "serial/openfailuretext.h"
#include "serial/portinfo.h"
#include "serial/portnames.h"
#include "serial/serialline.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace diagnostics::window {

using serial::DeviceInfo;

// Sets up an empty table and hooks up the signals; the rows come from refresh(), first run when
// the page is shown. The line is kept by reference, so it must outlive the page.
PortsPage::PortsPage(const serial::SerialLine &line, QWidget *parent)
    : QWidget(parent), m_line(line), m_ports(new QTableWidget(0, 6, this)),
      m_lastFailure(new QLabel(this))
{
    // Six labels for the six columns made above, in the order in which refresh() lists its texts.
    m_ports->setHorizontalHeaderLabels(
        {QCoreApplication::translate("diagnostics::window::PortsPage", "端口"),
         QCoreApplication::translate("diagnostics::window::PortsPage", "设备"),
         QCoreApplication::translate("diagnostics::window::PortsPage", "by-id 名称"),
         QCoreApplication::translate("diagnostics::window::PortsPage", "厂商"),
         QCoreApplication::translate("diagnostics::window::PortsPage", "产品"),
         QCoreApplication::translate("diagnostics::window::PortsPage", "序列号")});
    m_ports->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_ports->verticalHeader()->hide();
    m_ports->horizontalHeader()->setStretchLastSection(true);
    m_lastFailure->setWordWrap(true);
    // Selectable, so that the failure's text can be copied out.
    m_lastFailure->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *again = new QPushButton(
        QCoreApplication::translate("diagnostics::window::PortsPage", "刷新"), this);
    connect(again, &QPushButton::clicked, this, &PortsPage::refresh);
    // A hidden page skips the work, since showEvent() reads everything anew once it is shown.
    const auto refreshShown = [this] {
        if (isVisible())
            refresh();
    };
    connect(&line, &serial::SerialLine::opened, this, refreshShown);
    connect(&line, &serial::SerialLine::closed, this, refreshShown);
    connect(&line, &serial::SerialLine::deviceLost, this, refreshShown);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QCoreApplication::translate("diagnostics::window::PortsPage",
                                               "设置文件夹 %1 中 ports/COMn 链接到的设备：")
                       .arg(serial::settingsFolder()),
                   this));
    layout->addWidget(m_ports, 1);
    layout->addWidget(m_lastFailure);
    layout->addWidget(again, 0, Qt::AlignLeft);
}

// Catches up with whatever changed while the page was hidden.
void PortsPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
}

// Reads the links and the line's state anew each time and rebuilds every row; nothing is kept from
// the refresh before.
void PortsPage::refresh()
{
    const QMap<int, QString> links = serial::linkedPorts();
    // Cuts surplus rows: going from five links to three drops the last two, and setItem() below
    // replaces the items of those that stay.
    m_ports->setRowCount(int(links.size()));
    int row = 0;
    // QMap runs in ascending order of its number keys, so COM2 stands before COM10.
    for (auto it = links.begin(); it != links.end(); ++it, ++row) {
        // A device server is named by its address; the system knows nothing more of it.
        const DeviceInfo info = it.value().isEmpty() || serial::isNetworkAddress(it.value())
                                    ? DeviceInfo{}
                                    : serial::describeDevice(it.value());
        // An empty value is a link whose device is gone: the row stays, with this note in place of
        // the device and the adapter columns blank.
        const QString device = it.value().isEmpty()
                                   ? QCoreApplication::translate("diagnostics::window::PortsPage",
                                                                 "（链接指向不存在的设备）")
                                   : it.value();
        const QString port = QStringLiteral("COM%1").arg(it.key());
        // Compared by the bare name, key 3 giving "COM3", before the in-use mark is added for
        // display.
        const bool inUse = m_line.isOpen() && m_line.portName() == port;
        const QStringList texts = {
            inUse ? QCoreApplication::translate("diagnostics::window::PortsPage", "%1（使用中）")
                        .arg(port)
                  : port,
            device,
            info.byIdName,
            info.vendor,
            info.product,
            info.serialNumber};
        // The items are new on each refresh, so a port no longer in use loses its bold type. The
        // table owns them.
        for (int c = 0; c < int(texts.size()); ++c) {
            auto *item = new QTableWidgetItem(texts[c]);
            QFont font = item->font();
            font.setBold(inUse);
            item->setFont(font);
            m_ports->setItem(row, c, item);
        }
    }
    // Only after the rows are filled, as the widths are measured from their texts.
    m_ports->resizeColumnsToContents();
    const serial::OpenFailure &failure = m_line.openFailure();
    // An empty device name means that no failed opening is recorded.
    m_lastFailure->setText(
        failure.device.isEmpty()
            ? QCoreApplication::translate("diagnostics::window::PortsPage",
                                          "串口打开失败：本次运行中没有发生。")
            : QCoreApplication::translate("diagnostics::window::PortsPage", "上次串口打开失败：%1")
                  .arg(serial::openFailureText(failure)));
}

} // namespace diagnostics::window
