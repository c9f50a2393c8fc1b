// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controltable.h"
#include "diagnostics/window/diagnosticswindow.h"
#include "operations/form.h"
#include "portsettings.h"
#include "station/station.h"

#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace app {

// The tool's one window: its controls as the form of its station, their events bound to the
// station's operations, and the port list bound to its line. Start-up runs before the window is
// first shown. The controls lie on a client area of fixed size; a screen too small for it gets a
// window that fits and scrolls the client area.
//
// What the operations write to the reply, the counters and the lamps reaches the controls once
// the event loop comes round, just before the window is painted: an exchange empties the reply,
// fills it, moves the event count and switches the lamp twice, and only the state the window is
// painted in costs a layout and a paint. The form's texts are those written last, whether shown
// yet or not. Line edits, which the operator types into, take what is written at once.
class MainWindow : public QWidget, public operations::Form
{
    Q_OBJECT

public:
    explicit MainWindow(operations::MessageBoxes &messages, QWidget *parent = nullptr);

    QString text(operations::Field field) const override;
    void setText(operations::Field field, const QString &text) override;
    void showLight(operations::Light light) override;
    // Readings of the past are greyed.
    void setValuesCurrent(bool current) override;

    QWidget *fieldControl(operations::Field field) const { return m_fields[std::size_t(field)]; }
    // Nothing when no button of the table does this.
    QPushButton *button(Button button) const;
    QComboBox *list(Choice choice) const { return m_lists[std::size_t(choice)]; }
    QLabel *lamp(operations::Light light) const { return m_lamps[std::size_t(light)]; }
    QWidget *client() const { return m_client; }
    QScrollArea *clientScroll() const { return m_clientScroll; }

    station::Station &station() { return m_station; }
    const PortSettings &portSettings() const { return *m_portSettings; }

    // 通信诊断, made when first opened; F12 and the context menu open it.
    void openDiagnostics();
    // The soil calibration its service report names, before it is first opened.
    void setSoilInForce(std::optional<diagnostics::SoilInForce> soil) { m_soil = std::move(soil); }
    diagnostics::window::DiagnosticsWindow *diagnosticsWindow() const
    {
        return m_diagnosticsWindow.get();
    }

protected:
    bool event(QEvent *event) override;

private:
    void showSoon();
    void showWritten();
    void showText(operations::Field field, const QString &text);
    void setUpWindow();
    void fitScreen();
    void bind(const ControlRow &row, QWidget *control);
    void run(Button button);
    void offerDiagnostics();

    QScrollArea *m_clientScroll;
    QWidget *m_client;
    std::vector<std::pair<Button, QPushButton *>> m_buttons;
    std::array<QWidget *, operations::FieldCount> m_fields{};
    std::array<QComboBox *, 2> m_lists{};
    std::array<QLabel *, operations::LightCount> m_lamps{};
    // Written by the operations, not shown yet; never a line edit's.
    std::array<std::optional<QString>, operations::FieldCount> m_writtenTexts;
    std::optional<operations::Light> m_writtenLight;
    bool m_showPosted = false;
    station::Station m_station;
    std::unique_ptr<PortSettings> m_portSettings;
    std::unique_ptr<diagnostics::window::DiagnosticsWindow> m_diagnosticsWindow;
    std::optional<diagnostics::SoilInForce> m_soil;
};

} // namespace app
