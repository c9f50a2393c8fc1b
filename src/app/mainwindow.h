#pragma once

#include "calibration/calibration.h"
#include "config/deviceaddress.h"
#include "config/parameters.h"
#include "controltable.h"
#include "diagnostics/diagnostics.h"
#include "diagnostics/window/diagnosticswindow.h"
#include "measure/measurement.h"
#include "operator/exchange.h"
#include "operator/form.h"
#include "operator/registerread.h"
#include "portsettings.h"
#include "serial/serialline.h"

#include <QWidget>
#include <array>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

// The tool's one window: its controls, their events bound to the operations, and the serial
// line. Start-up runs before the window is first shown.
class MainWindow : public QWidget, public Form
{
    Q_OBJECT

public:
    explicit MainWindow(MessageBoxes &messages, QWidget *parent = nullptr);

    QString text(Field field) const override;
    void setText(Field field, const QString &text) override;
    void showLight(Light light) override;

    QWidget *fieldControl(Field field) const { return m_fields[std::size_t(field)]; }
    // Nothing when no button of the table does this.
    QPushButton *button(Button button) const;
    QComboBox *list(Choice choice) const { return m_lists[std::size_t(choice)]; }
    QLabel *lamp(Light light) const { return m_lamps[std::size_t(light)]; }

    SerialLine &line() { return m_line; }
    Exchange &exchange() { return m_exchange; }
    Measurement &measurement() { return m_measurement; }
    const PortSettings &portSettings() const { return *m_portSettings; }
    Diagnostics &diagnostics() { return m_diagnostics; }

    // 通信诊断, made when first opened; F12 and the context menu open it.
    void openDiagnostics();
    DiagnosticsWindow *diagnosticsWindow() const { return m_diagnosticsWindow.get(); }

private:
    void setUpWindow();
    void bind(const ControlRow &row, QWidget *control);
    void run(Button button);
    void offerDiagnostics();

    std::vector<std::pair<Button, QPushButton *>> m_buttons;
    std::array<QWidget *, FieldCount> m_fields{};
    std::array<QComboBox *, 2> m_lists{};
    std::array<QLabel *, LightCount> m_lamps{};
    SerialLine m_line;
    Exchange m_exchange;
    RegisterRead m_registerReads;
    Measurement m_measurement;
    Parameters m_parameters;
    DeviceAddress m_deviceAddress;
    Calibration m_calibration;
    std::unique_ptr<PortSettings> m_portSettings;
    MessageBoxes &m_messages;
    // Kept from the start, so that opening the window after a fault still shows it.
    Diagnostics m_diagnostics{m_exchange, m_line};
    std::unique_ptr<DiagnosticsWindow> m_diagnosticsWindow;
};
