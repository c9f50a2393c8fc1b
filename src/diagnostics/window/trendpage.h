// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace diagnostics {
class Recorder;
class TrafficLog;
class TrendSeries;
} // namespace diagnostics

namespace operations {
class MessageBoxes;
}

namespace diagnostics::window {

class TrendView;

// The trend plot with its return to following, and the recording of the measurements.
class TrendPage : public QWidget
{
    Q_OBJECT

public:
    TrendPage(const diagnostics::TrendSeries &series, const diagnostics::TrafficLog &log,
              diagnostics::Recorder &recorder, operations::MessageBoxes &messages,
              QWidget *parent = nullptr);

    // The plot, or what stands in its place when its plugin is missing.
    QWidget *plot() const { return m_plotWidget; }
    QPushButton *followButton() const { return m_follow; }
    QPushButton *recordButton() const { return m_record; }
    QLabel *recordingStatus() const { return m_recording; }

private:
    void toggleRecording();
    void showRecording();

    diagnostics::Recorder &m_recorder;
    operations::MessageBoxes &m_messages;
    TrendView *m_plot = nullptr;
    QWidget *m_plotWidget = nullptr;
    QPushButton *m_follow;
    QPushButton *m_record;
    QLabel *m_recording;
};

} // namespace diagnostics::window
