#pragma once

#include "calibration/calibration.h"
#include "config/deviceaddress.h"
#include "config/parameters.h"
#include "measure/measurement.h"
#include "modbus/exchange.h"
#include "modbus/form.h"
#include "portsettings.h"
#include "serial/serialcomm.h"

#include <QHash>
#include <QWidget>
#include <array>
#include <memory>

class QComboBox;
class QLabel;

// frmMain, the tool's one window: its controls, their events bound to the handlers, and the
// serial component. Start-up runs before the window is first shown.
class MainWindow : public QWidget, public Form
{
    Q_OBJECT

public:
    explicit MainWindow(MessageBoxes &messages, QWidget *parent = nullptr);

    QString text(Field field) const override;
    void setText(Field field, const QString &text) override;
    void showLight(Light light) override;

    // The control with this name ("cmdSet(4)"), or nullptr.
    template <typename T> T *control(const QString &name) const
    {
        return qobject_cast<T *>(m_controls.value(name));
    }

    SerialComm &comm() { return MSComm1; }
    Exchange &exchange() { return m_exchange; }
    Measurement &measurement() { return m_measurement; }
    const PortSettings &portSettings() const { return *m_portSettings; }

private:
    void setUpWindow();
    void bindEvents();
    QComboBox *list(const char *name) const;

    QHash<QString, QWidget *> m_controls;
    std::array<QWidget *, kFieldCount> m_fields{};
    std::array<QLabel *, 3> m_lamps{};
    SerialComm MSComm1;
    Exchange m_exchange;
    Measurement m_measurement;
    Parameters m_parameters;
    DeviceAddress m_deviceAddress;
    Calibration m_calibration;
    std::unique_ptr<PortSettings> m_portSettings;
};
