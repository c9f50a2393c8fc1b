#pragma once

#include <QWidget>

class MessageBoxes;
class QLabel;
class QPushButton;
class Recorder;
class TrafficLog;
class TrendPlot;
class TrendSeries;

// The trend plot with its return to following, and the recording of the measurements.
class TrendPage : public QWidget
{
    Q_OBJECT

public:
    TrendPage(const TrendSeries &series, const TrafficLog &log, Recorder &recorder,
              MessageBoxes &messages, QWidget *parent = nullptr);

    TrendPlot *plot() const { return m_plot; }
    QPushButton *followButton() const { return m_follow; }
    QPushButton *recordButton() const { return m_record; }

private:
    void toggleRecording();
    void showRecording();

    Recorder &m_recorder;
    MessageBoxes &m_messages;
    TrendPlot *m_plot;
    QPushButton *m_follow;
    QPushButton *m_record;
    QLabel *m_recording;
};
