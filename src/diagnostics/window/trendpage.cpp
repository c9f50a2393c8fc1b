// SPDX-License-Identifier: GPL-3.0-or-later
#include "trendpage.h"

#include "diagnostics/recorder.h"
#include "diagnostics/trafficlog.h"
#include "filechoice.h"
#include "operations/messages.h"
#include "plugins/plugin.h"
#include "trendview.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace diagnostics::window {

using diagnostics::Recorder;

namespace {
// Sets a plot loaded from a plugin above a row of controls for following and recording. News of
// the traffic log is passed on to the plot, which reports back whether it is following, and that
// switches the follow button. Recording is left to the recorder: the page starts and stops it, and
// rewrites its status from the recorder's state after each change. If the plugin can't be loaded,
// a label with the reason takes the plot's place and recording works as before.
QString title()
{
    return QCoreApplication::translate("diagnostics::window::TrendPage", "通信诊断");
}

// The plot from its plugin; nullptr, with why, when the plugin is missing.
TrendView *makePlot(const diagnostics::TrendSeries &series, std::function<void(bool)> following,
                    QWidget *parent, QString *why)
{
    // The callback is handed over only if the factory was loaded; otherwise the reason is left in
    // why for the caller to show.
    auto *factory = plugins::load<TrendViewFactory>(QStringLiteral("hv7140k-plot"), why);
    return factory ? factory->make(series, std::move(following), parent) : nullptr;
}

} // namespace

TrendPage::TrendPage(const diagnostics::TrendSeries &series, const diagnostics::TrafficLog &log,
                     Recorder &recorder, operations::MessageBoxes &messages, QWidget *parent)
    : QWidget(parent), m_recorder(recorder), m_messages(messages),
      m_follow(new QPushButton(
          QCoreApplication::translate("diagnostics::window::TrendPage", "跟随"), this)),
      m_record(new QPushButton(this)), m_recording(new QLabel(this))
{
    QString plotMissing;
    // The callback uses the follow button, which the initialiser list has already created, so the
    // plot may call it at any time from here on. The button is enabled just while the plot isn't
    // following.
    m_plot = makePlot(
        series, [this](bool following) { m_follow->setEnabled(!following); }, this, &plotMissing);
    m_plotWidget = m_plot ? m_plot->widget()
                          : new QLabel(QCoreApplication::translate("diagnostics::window::TrendPage",
                                                                   "趋势图无法显示：%1")
                                           .arg(plotMissing),
                                       this);
    // The plot starts out following, so there is nothing to return to yet. Without a plot nothing
    // enables the button again.
    m_follow->setEnabled(false);
    connect(m_follow, &QPushButton::clicked, this, [this] {
        if (m_plot)
            m_plot->follow();
    });
    connect(&log, &diagnostics::TrafficLog::rowsChanged, this, [this] {
        if (m_plot)
            m_plot->seriesChanged();
    });
    connect(m_record, &QPushButton::clicked, this, &TrendPage::toggleRecording);
    connect(&recorder, &Recorder::recorded, this, &TrendPage::showRecording);
    // The status is brought up to date before the message, so the page already shows the recording
    // as stopped when the news appears.
    connect(&recorder, &Recorder::failed, this, [this](const QString &why) {
        showRecording();
        m_messages.show({QCoreApplication::translate("diagnostics::window::TrendPage",
                                                     "记录已停止，测量照常进行。%1")
                             .arg(why),
                         title(), true});
    });

    // Ignoring the label's width hint lets a long path be cut off instead of forcing the window
    // wider.
    m_recording->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *bar = new QHBoxLayout;
    bar->addWidget(m_follow);
    bar->addWidget(m_record);
    bar->addWidget(m_recording, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_plotWidget, 1);
    showRecording();
}

void TrendPage::toggleRecording()
{
    // The recorder's own state decides, not the button's text, so a recording that ended by itself
    // is started anew by the next click.
    if (m_recorder.isRecording()) {
        m_recorder.stop();
        return showRecording();
    }
    const QString path =
        chooseSavePath(this,
                       QCoreApplication::translate("diagnostics::window::TrendPage",
                                                   "记录测量到CSV文件（已有的记录文件接着写）"),
                       QCoreApplication::translate("diagnostics::window::TrendPage", "测量记录"),
                       QStringLiteral("csv"), SaveMode::Append);
    // An empty path means no file was chosen; the recorder and the status stay as they were.
    if (path.isEmpty())
        return;
    // A returned value is the reason for failure, and an empty one means the recording runs. The
    // status is refreshed in both cases.
    if (const auto failure = m_recorder.start(path))
        m_messages.show(
            {QCoreApplication::translate("diagnostics::window::TrendPage", "无法开始记录。%1")
                 .arg(*failure),
             title(), true});
    showRecording();
}

void TrendPage::showRecording()
{
    const bool recording = m_recorder.isRecording();
    m_record->setText(
        recording ? QCoreApplication::translate("diagnostics::window::TrendPage", "停止记录")
                  : QCoreApplication::translate("diagnostics::window::TrendPage", "记录…"));
    // The path outlives the recording, so an empty one means that there is nothing to report on,
    // while a stopped recording still shows its file and row count.
    if (m_recorder.path().isEmpty())
        return m_recording->setText(
            QCoreApplication::translate("diagnostics::window::TrendPage", "未记录"));
    const QString file = QDir::toNativeSeparators(m_recorder.path());
    const QString how =
        m_recorder.continued()
            ? QCoreApplication::translate("diagnostics::window::TrendPage", "接着原有记录写")
            : QCoreApplication::translate("diagnostics::window::TrendPage", "新文件");
    const QString status =
        (recording ? QCoreApplication::translate("diagnostics::window::TrendPage",
                                                 "正在记录到 %1（%2），已写 %3 行")
                   : QCoreApplication::translate("diagnostics::window::TrendPage",
                                                 "记录已停止：%1（%2），写了 %3 行"))
            .arg(file, how)
            .arg(m_recorder.rows());
    m_recording->setText(status);
    // A long path is cut at the window's edge, whole in the tip.
    m_recording->setToolTip(status);
}

} // namespace diagnostics::window
